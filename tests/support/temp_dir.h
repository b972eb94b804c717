#ifndef TAVRINK_TESTS_SUPPORT_TEMP_DIR_H_
#define TAVRINK_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>

namespace tavrink_test {

// A fresh, empty folder for one test under the system's temporary folder,
// removed with everything in it when the object goes out of scope, whether
// the test passed or not. Test processes that run at once get folders of
// their own.
class TempDir {
 public:
  explicit TempDir(const std::string& strName);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_strPath; }
  // A name inside the folder.
  std::string Path(const std::string& strName) const {
    return m_strPath + "/" + strName;
  }

 private:
  std::string m_strPath;
};

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_TEMP_DIR_H_
