/*
 * Gives a test a folder of its own on disk, made by the constructor and deleted with the object,
 * so paths from File and Write are good only while it lives.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace korvix::testing {

// A private folder under the system's temporary folder for the files one test
// writes; removed with its content when the test ends.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("korvix-rom-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TScratchFolder() {
    // The error_code overload reports a failed removal instead of throwing, which inside a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same folder while the other object still used it.
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = File(name);
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace korvix::testing
