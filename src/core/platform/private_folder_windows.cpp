/*
 * Makes a folder with a random number in its name under the temporary path, trying again when the
 * name is taken.
 */
#include <windows.h>

#include <random>

#include "platform/private_folder.h"
#include "platform/utf16_text.h"
#include "platform/windows_error.h"
#include "rom/errors.h"

namespace korvix {

std::string TPrivateFolder::Make(const std::string& prefix) {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  // GetTempPathW's path ends in a backslash, as the fallback does, so the prefix follows directly.
  const std::string base = length ? Utf8FromWide(std::wstring(buffer, length)) : std::string(".\\");
  std::random_device device;
  DWORD error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string folder = base + prefix + "-" + std::to_string(device() % 100000000u);
    if (CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr)) return folder;
    error = GetLastError();
    // Only a name already taken is worth another number; other errors would recur, so they are
    // thrown at once.
    if (error != ERROR_ALREADY_EXISTS) {
      throw EFileError(folder + ": the folder cannot be created (" + WindowsErrorText(error) +
                       ").");
    }
  }
  throw EFileError(base + prefix + ": the folder cannot be created (" + WindowsErrorText(error) +
                   ").");
}

}  // namespace korvix
