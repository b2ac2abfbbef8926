#include "session/backup_writer.h"

#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

void WriteArchive(const std::string& path, const std::string& shownPath,
                  const std::vector<uint8_t>& data, const std::string& entryName) {
  int error = 0;
  std::unique_ptr<zip_t, TZipDiscard> archive(
      zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, error);
    const std::string reason = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    Fail(shownPath, reason);
  }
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
}

}  // namespace

std::string TBackupWriter::DateTimeText(std::time_t When) {
  std::tm local{};
  localtime_r(&When, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y %H-%M-%S", &local);
  return text;
}

std::string TBackupWriter::BackupName(std::time_t When) {
  return "MsPac " + DateTimeText(When) + ".zip";
}

std::string TBackupWriter::MakeBackup(const std::string& ROMFileName,
                                      const std::string& BackupFolder, std::time_t Now) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(BackupFolder, error);
  if (!fs::is_directory(BackupFolder, error)) {
    throw EFileError("Cannot create the backup folder \"" + BackupFolder + "\"");
  }
  std::string path;
  for (int bump = 0; bump <= kMaxNameBumps; ++bump) {
    const std::string candidate = (fs::path(BackupFolder) / BackupName(Now + bump)).string();
    if (!fs::exists(candidate, error)) {
      path = candidate;
      break;
    }
  }
  if (path.empty())
    Fail((fs::path(BackupFolder) / BackupName(Now)).string(), "every name is taken");

  const std::vector<uint8_t> data = ReadWholeFile(ROMFileName);
  const std::string entryName = fs::path(ROMFileName).filename().string();
  WriteFileAtomicWith(
      path, [&](const std::string& tempPath) { WriteArchive(tempPath, path, data, entryName); });
  return path;
}

}  // namespace korvix
