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

bool StartsWith(std::span<const uint8_t> bytes, const char* magic) {
  const size_t size = std::strlen(magic);
  return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
}

}  // namespace

TPatchFormat PatchFormatOf(std::span<const uint8_t> patch) {
  if (StartsWith(patch, "PATCH")) return TPatchFormat::IPS;
  if (StartsWith(patch, "BPS1")) return TPatchFormat::BPS;
  return TPatchFormat::Unknown;
}

void ApplyPatchFile(const std::string& PatchFileName, const std::string& InputFileName,
                    const std::string& OutputFileName, TBPSSourceCheck check) {
  // No patch of a file this program can patch is twice the largest such file, and no
  // input larger than that file can be patched: a larger file (or a device that never
  // ends) is refused while it is read, before it fills the memory.
  const std::vector<uint8_t> patch = ReadWholeFile(PatchFileName, 2 * kMaxPatchedFileSize);
  const std::vector<uint8_t> input = ReadWholeFile(InputFileName, kMaxPatchedFileSize);
  std::vector<uint8_t> output;
  switch (PatchFormatOf(patch)) {
    case TPatchFormat::IPS:
      try {
        output = ApplyIPS(patch, input);
      } catch (const EIPSFormatError& error) {
        throw EIPSFormatError(Quoted(PatchFileName) + error.what());
      }
      break;
    case TPatchFormat::BPS:
      // EBPSWrongSourceError passes unchanged: it is about the input, not the patch.
      try {
        output = ApplyBPS(patch, input, check);
      } catch (const EBPSFormatError& error) {
        throw EBPSFormatError(Quoted(PatchFileName) + error.what());
      }
      break;
    case TPatchFormat::Unknown:
      throw EIPSFormatError(Quoted(PatchFileName) +
                            "This is neither an IPS nor a BPS patch: it starts with neither "
                            "\"PATCH\" nor \"BPS1\".");
  }
  WriteFileAtomic(OutputFileName, output);
}

void CreateBPSFile(const std::string& PatchFileName, const std::string& UnpatchedFileName,
                   const std::string& ModifiedFileName, const std::string& Metadata) {
  if (PatchFileName.empty()) throw EFileError("No patch file name was given.");
  for (const std::string* rom : {&UnpatchedFileName, &ModifiedFileName}) {
    if (SameFile(PatchFileName, *rom)) {
      throw EFileError(Quoted(PatchFileName) + "The patch file is the ROM \"" + *rom +
                       "\" itself; choose another name for the patch.");
    }
  }
  const std::vector<uint8_t> unpatched = ReadWholeFile(UnpatchedFileName);
  const std::vector<uint8_t> modified = ReadWholeFile(ModifiedFileName);
  std::vector<uint8_t> patch;
  try {
    patch = CreateBPS(unpatched, modified, Metadata);
  } catch (const ERangeError& error) {
    throw ERangeError(Quoted(ModifiedFileName) + error.what());
  } catch (const std::bad_alloc&) {
    throw EKorvixError(Quoted(ModifiedFileName) +
                       "There is not enough memory to compare the files.");
  }
  WriteFileAtomic(PatchFileName, patch);
}

}  // namespace korvix
