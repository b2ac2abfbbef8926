#include "patch/patch_file.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "patch/bps_writer.h"
#include "patch/ips_reader.h"
#include "patch/patch_size_limit.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

std::string Quoted(const std::string& path) {
  return "\"" + path + "\": ";
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(NativePath(a), NativePath(b), error) && !error;
}

// The length is tested first, so a patch shorter than the magic, even an empty one, is never read
// past its end.
bool StartsWith(std::span<const uint8_t> bytes, const char* magic) {
  const size_t size = std::strlen(magic);
  return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
}

// The files a patch is made from or applied to, read only as far as the limit: a larger
// file (or a device that never ends) is refused while it is read, before it fills the
// memory, and the error names it.
std::vector<uint8_t> ReadPatchedFile(const std::string& path) {
  try {
    return ReadWholeFile(path, kMaxPatchedFileSize);
  } catch (const std::bad_alloc&) {
    throw EKorvixError(Quoted(path) + "There is not enough memory to read the file.");
  }
}

// The larger of two files, which a failure to compare them is put down to.
const std::string& LargerFile(const std::string& a, size_t aSize, const std::string& b,
                              size_t bSize) {
  return aSize >= bSize ? a : b;
}

void RefuseSameFile(const std::string& written, const std::string& writtenRole,
                    const std::string& read, const std::string& readRole) {
  if (SameFile(written, read)) {
    throw EFileError(Quoted(written) + "The " + writtenRole + " is the " + readRole + " \"" + read +
                     "\" itself; choose another name for the " + writtenRole + ".");
  }
}

}  // namespace

TPatchFormat PatchFormatOf(std::span<const uint8_t> patch) {
  if (StartsWith(patch, "PATCH")) return TPatchFormat::IPS;
  if (StartsWith(patch, "BPS1")) return TPatchFormat::BPS;
  return TPatchFormat::Unknown;
}

void ApplyPatchFile(const std::string& patchFileName, const std::string& inputFileName,
                    const std::string& outputFileName, TBPSSourceCheck check) {
  // Replacing either file the patch is applied from would lose it: the patch, or the
  // unpatched file the next patch needs.
  RefuseSameFile(outputFileName, "output", patchFileName, "patch");
  RefuseSameFile(outputFileName, "output", inputFileName, "file being patched");
  // No patch of a file this program can patch is twice the largest such file, and no
  // input larger than that file can be patched: a larger file (or a device that never
  // ends) is refused while it is read, before it fills the memory.
  const std::vector<uint8_t> patch = ReadWholeFile(patchFileName, 2 * kMaxPatchedFileSize);
  const std::vector<uint8_t> input = ReadPatchedFile(inputFileName);
  std::vector<uint8_t> output;
  switch (PatchFormatOf(patch)) {
    case TPatchFormat::IPS:
      try {
        output = ApplyIPS(patch, input);
      } catch (const EIPSFormatError& error) {
        throw EIPSFormatError(Quoted(patchFileName) + error.what());
      }
      break;
    case TPatchFormat::BPS:
      // EBPSWrongSourceError passes unchanged: it is about the input, not the patch.
      try {
        output = ApplyBPS(patch, input, check);
      } catch (const EBPSShortSourceError& error) {
        throw EBPSShortSourceError(Quoted(inputFileName) + error.what());
      } catch (const EBPSDamagedPatchError& error) {
        throw EBPSDamagedPatchError(Quoted(patchFileName) + error.what());
      } catch (const EBPSFormatError& error) {
        throw EBPSFormatError(Quoted(patchFileName) + error.what());
      }
      break;
    case TPatchFormat::Unknown:
      throw EIPSFormatError(Quoted(patchFileName) +
                            "This is neither an IPS nor a BPS patch: it starts with neither "
                            "\"PATCH\" nor \"BPS1\".");
  }
  WriteFileAtomic(outputFileName, output);
}

void CreateBPSFile(const std::string& patchFileName, const std::string& unpatchedFileName,
                   const std::string& modifiedFileName, const std::string& metadata) {
  if (patchFileName.empty()) throw EFileError("No patch file name was given.");
  for (const std::string* rom : {&unpatchedFileName, &modifiedFileName}) {
    if (SameFile(patchFileName, *rom)) {
      throw EFileError(Quoted(patchFileName) + "The patch file is the ROM \"" + *rom +
                       "\" itself; choose another name for the patch.");
    }
  }
  const std::vector<uint8_t> unpatched = ReadPatchedFile(unpatchedFileName);
  const std::vector<uint8_t> modified = ReadPatchedFile(modifiedFileName);
  std::vector<uint8_t> patch;
  try {
    patch = CreateBPS(unpatched, modified, metadata);
  } catch (const ERangeError& error) {
    throw ERangeError(
        Quoted(LargerFile(unpatchedFileName, unpatched.size(), modifiedFileName, modified.size())) +
        error.what());
  } catch (const std::bad_alloc&) {
    throw EKorvixError(
        Quoted(LargerFile(unpatchedFileName, unpatched.size(), modifiedFileName, modified.size())) +
        "There is not enough memory to compare the files.");
  }
  WriteFileAtomic(patchFileName, patch);
}

}  // namespace korvix
