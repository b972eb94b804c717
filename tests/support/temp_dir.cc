#include "tests/support/temp_dir.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace tavrink_test {

TempDir::TempDir(const std::string& strName) {
  namespace fs = std::filesystem;
  // A random suffix keeps test processes that run at once apart.
  std::random_device rd;
  const fs::path p = fs::temp_directory_path() /
                     ("tavrink_test_" + strName + "_" + std::to_string(rd()));
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
  m_strPath = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_strPath, ec);
}

}  // namespace tavrink_test
