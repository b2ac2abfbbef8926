// The extension module python3 imports as `korvix`.
#include <dlfcn.h>
#include <pybind11/pybind11.h>

#include <filesystem>

#include "python/korvix_bindings.h"

namespace {

// The module's own folder: a build folder holds portable.txt beside it, as it does
// beside korvix-cli, and an installed module finds the installed Resources.
std::string ModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || !info.dli_fname) return ".";
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

}  // namespace

PYBIND11_MODULE(korvix, module) {
  korvix::TProgramFolders::TInputs inputs = korvix::TProgramFolders::EnvironmentInputs();
  inputs.ExecutableFolder = ModuleFolder();
  korvix::DefineKorvixModule(module, korvix::TProgramFolders(inputs));
}
