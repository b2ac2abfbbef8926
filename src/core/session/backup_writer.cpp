#include "session/backup_writer.h"

#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

// How far a clashing name may move on before the save gives up: an hour of backups
// made within one second of each other is far beyond any real use.
constexpr int kMaxNameBumps = 3600;
constexpr int kNormalDeflate = 6;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw EFileError("Cannot write backup \"" + path + "\": " + reason);
}

// True when deflate makes the data smaller; the ZIP entry keeps raw deflate data,
// without the two header and four check bytes that zlib's own wrapper adds.
bool DeflateIsSmaller(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<Bytef> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), kNormalDeflate) !=
      Z_OK) {
    return false;
  }
  return size - 6 < data.size();
}

struct TZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct TZipSourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

[[noreturn]] void FailWith(const std::string& shownPath, zip_error_t* error) {
  const std::string reason = zip_error_strerror(error);
  zip_error_fini(error);
  Fail(shownPath, reason);
}

// The archive is built in memory and written like every other file, in one step: a
// temporary file of the ZIP library's own would be left behind when the program is
// stopped while it writes.
std::vector<uint8_t> BuildArchive(const std::string& shownPath, const std::vector<uint8_t>& data,
                                  const std::string& entryName) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  std::unique_ptr<zip_source_t, TZipSourceFree> buffer(
      zip_source_buffer_create(nullptr, 0, 0, &zipError));
  if (!buffer) FailWith(shownPath, &zipError);
  std::unique_ptr<zip_t, TZipDiscard> archive(
      zip_open_from_source(buffer.get(), ZIP_CREATE | ZIP_TRUNCATE, &zipError));
  if (!archive) FailWith(shownPath, &zipError);
  zip_source_keep(buffer.get());  // the archive holds a reference of its own from here on
  zip_error_fini(&zipError);
  zip_source_t* source = zip_source_buffer(archive.get(), data.data(), data.size(), 0);
  if (!source) Fail(shownPath, zip_strerror(archive.get()));
  const zip_int64_t index =
      zip_file_add(archive.get(), entryName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    Fail(shownPath, zip_strerror(archive.get()));
  }
  const bool deflate = DeflateIsSmaller(data);
  if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                               deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                               deflate ? kNormalDeflate : 0) != 0) {
    Fail(shownPath, zip_strerror(archive.get()));
  }
  const std::string comment =
      "ZIP Created By Korvix on: " + TBackupWriter::DateTimeText(std::time(nullptr));
  if (zip_set_archive_comment(archive.get(), comment.c_str(),
                              static_cast<zip_uint16_t>(comment.size())) != 0) {
    Fail(shownPath, zip_strerror(archive.get()));
  }
  if (zip_close(archive.get()) != 0) Fail(shownPath, zip_strerror(archive.get()));
  archive.release();  // zip_close freed it

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      zip_source_open(buffer.get()) != 0) {
    Fail(shownPath, zip_error_strerror(zip_source_error(buffer.get())));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    Fail(shownPath, zip_error_strerror(zip_source_error(buffer.get())));
  }
  return bytes;
}

}  // namespace

std::string TBackupWriter::DateTimeText(std::time_t when) {
  const std::tm local = LocalTime(when);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y %H-%M-%S", &local);
  return text;
}

std::string TBackupWriter::BackupName(std::time_t when) {
  return "MsPac " + DateTimeText(when) + ".zip";
}

std::string TBackupWriter::MakeBackup(const std::string& romFileName,
                                      const std::string& backupFolder, std::time_t now) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(NativePath(backupFolder), error);
  if (!fs::is_directory(NativePath(backupFolder), error)) {
    throw EFileError("Cannot create the backup folder \"" + backupFolder + "\"");
  }
  std::string path;
  for (int bump = 0; bump <= kMaxNameBumps; ++bump) {
    const std::string candidate = Utf8Path(NativePath(backupFolder) / BackupName(now + bump));
    if (!fs::exists(NativePath(candidate), error)) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) {
    Fail(Utf8Path(NativePath(backupFolder) / BackupName(now)), "every name is taken");
  }

  const std::vector<uint8_t> data = ReadWholeFile(romFileName);
  const std::string entryName = Utf8Path(NativePath(romFileName).filename());
  try {
    WriteFileAtomic(path, BuildArchive(path, data, entryName));
  } catch (const std::bad_alloc&) {
    Fail(path, "There is not enough memory to build the archive.");
  }
  return path;
}

}  // namespace korvix
