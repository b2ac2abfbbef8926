#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "patch/bps_reader.h"

namespace korvix {

// The patch formats Korvix reads, told apart by their first bytes.
enum class TPatchFormat { Unknown, IPS, BPS };

// "PATCH" starts an IPS patch, "BPS1" a BPS patch.
TPatchFormat PatchFormatOf(std::span<const uint8_t> patch);

// Applies the patch in the file patchFileName to the file inputFileName and writes the
// result to outputFileName in one step; on any failure no output file is written and an
// existing one is left as it was. Errors name the file concerned: EFileError for a file
// that cannot be read or written, EIPSFormatError or EBPSFormatError for a patch of
// neither format or a broken one, EBPSWrongSourceError (unless `check` forces it) for a
// BPS patch made for another file.
void ApplyPatchFile(const std::string& patchFileName, const std::string& inputFileName,
                    const std::string& outputFileName,
                    TBPSSourceCheck check = TBPSSourceCheck::Verify);

// Makes the BPS patch that turns unpatchedFileName into modifiedFileName (CreateBPS with
// the smaller of its writers) and writes it to patchFileName in one step. Throws
// EKorvixError naming the file concerned when a file cannot be read, the patch would
// overwrite one of the two files it is made from, the files are too large, or the patch
// cannot be written; an earlier patch file is then left as it was.
void CreateBPSFile(const std::string& patchFileName, const std::string& unpatchedFileName,
                   const std::string& modifiedFileName, const std::string& metadata = {});

}  // namespace korvix
