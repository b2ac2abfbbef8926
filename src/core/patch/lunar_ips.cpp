#include "patch/lunar_ips.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "patch/ips_writer.h"
#include "patch/patch_size_limit.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

// A failure with the file it concerns, so that the report can name it.
struct TPatchFailure {
  std::string FileName;
  std::string Reason;
};

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(NativePath(a), NativePath(b), error) && !error;
}

// Read only as far as the largest file a patch can make, so that a larger file (or a
// device that never ends) is refused before it fills the memory, and the failure names it.
std::vector<uint8_t> ReadInput(const std::string& path) {
  try {
    return ReadWholeFile(path, kMaxPatchedFileSize);
  } catch (const EKorvixError& error) {
    throw TPatchFailure{path, error.what()};
  } catch (const std::bad_alloc&) {
    throw TPatchFailure{path, "There is not enough memory to read the file."};
  }
}

void MakePatch(const std::string& patchPath, const std::string& unpatchedPath,
               const std::string& modifiedPath) {
  // The patch must never take the place of a ROM it is made from.
  for (const std::string* rom : {&unpatchedPath, &modifiedPath}) {
    if (SameFile(patchPath, *rom)) {
      throw TPatchFailure{patchPath, "The patch file is the ROM \"" + *rom +
                                         "\" itself; choose another name for the patch."};
    }
  }
  const std::vector<uint8_t> unpatched = ReadInput(unpatchedPath);
  const std::vector<uint8_t> modified = ReadInput(modifiedPath);
  // A failure to compare the files is put down to the larger one.
  const std::string& larger = unpatched.size() >= modified.size() ? unpatchedPath : modifiedPath;
  std::vector<uint8_t> patch;
  try {
    patch = CreateIPS(unpatched, modified);
  } catch (const ERangeError& error) {
    throw TPatchFailure{modifiedPath, error.what()};  // what the modified file asks for
  } catch (const std::bad_alloc&) {
    throw TPatchFailure{larger, "There is not enough memory to compare the files."};
  }
  try {
    WriteFileAtomic(patchPath, patch);
  } catch (const EKorvixError& error) {
    throw TPatchFailure{patchPath, error.what()};
  }
}

}  // namespace

uint32_t LunarVersion() {
  return kPatchWriterVersion;
}

std::string FormatPatchWriterVersion(uint32_t version) {
  std::string text = std::to_string(version / 100);
  // The hundredths keep their leading zero but drop a trailing one: 105 leaves 5 and gives "1.05",
  // 150 leaves 50 and gives "1.5".
  const uint32_t cents = version % 100;
  if (cents != 0) {
    text += '.';
    text += char('0' + cents / 10);
    if (cents % 10 != 0) text += char('0' + cents % 10);
  }
  return text;
}

uint32_t LunarIPSCreate(TWindowHandle window, const std::string& patchFileName,
                        const std::string& unpatchedFileName, const std::string& modifiedFileName,
                        uint32_t /*Flags*/, const TPatchFailureReporter& report) {
  try {
    if (patchFileName.empty()) throw TPatchFailure{patchFileName, "No patch file name was given."};
    MakePatch(patchFileName, unpatchedFileName, modifiedFileName);
    return 1;
  } catch (const TPatchFailure& failure) {
    if (report) report(window, failure.FileName, failure.Reason);
    return 0;
  } catch (const std::bad_alloc&) {
    if (report) report(window, patchFileName, "There is not enough memory to write the patch.");
    return 0;
  }
}

}  // namespace korvix
