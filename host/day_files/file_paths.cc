#include "host/day_files/file_paths.h"

#include <filesystem>
#include <system_error>

#include "platform/host_platform.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

const char kSeparator = static_cast<char>(fs::path::preferred_separator);

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// True when strPath ends in a separator of its own, not in the second byte
// of a two-byte character.
bool EndsWithSeparator(const std::string& strPath) {
  return !strPath.empty() && LastSeparatorOf(strPath) == strPath.size() - 1;
}

// The folder part of a path, separator rule as in IsAbsolutePath; empty
// when the path is a bare name.
std::string FolderPart(const std::string& strPath) {
  const size_t nPos = LastSeparatorOf(strPath);
  if (nPos == std::string::npos) return std::string();
  return strPath.substr(0, nPos + 1);
}

// strFolder without the separators at its end.
void DropTrailingSeparators(std::string* pFolder) {
  while (EndsWithSeparator(*pFolder)) pFolder->pop_back();
}

// The folder above the one that holds strFile, with a separator at its end;
// empty when strFile names no such folder.
std::string FolderAbove(const std::string& strFile) {
  std::string strFolder = FolderPart(strFile);
  DropTrailingSeparators(&strFolder);
  return FolderPart(strFolder);
}

}  // namespace

size_t LastSeparatorOf(const std::string& strPath) {
  size_t nLast = std::string::npos;
  for (size_t i = 0; i < strPath.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(strPath[i]);
    if (PlatformIsPathLeadByte(c)) {
      ++i;  // its second byte is part of the character, whatever it is
      continue;
    }
    if (IsSeparator(strPath[i])) nLast = i;
  }
  return nLast;
}

bool IsAbsolutePath(const std::string& strPath) {
  if (strPath.empty()) return false;
  if (IsSeparator(strPath[0])) return true;
  const char c = strPath[0];
  const bool bLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return bLetter && strPath.size() >= 2 && strPath[1] == ':';
}

std::string ResolveAgainstFolder(const std::string& strFolder,
                                 const std::string& strPath) {
  if (strPath.empty() || IsAbsolutePath(strPath) || strFolder.empty())
    return strPath;
  std::string strResult = strFolder;
  if (!EndsWithSeparator(strResult)) strResult.push_back(kSeparator);
  // A slash is never the second byte of a GBK character, so the rewrite
  // cannot touch a character of a name.
  for (char c : strPath) strResult.push_back(c == '/' ? kSeparator : c);
  return strResult;
}

// Not std::filesystem: its narrow paths are not the ANSI code page's bytes
// on Windows, and a folder named in Chinese would come out garbled.
std::string AbsolutePathOf(const std::string& strPath) {
  if (strPath.empty() || IsAbsolutePath(strPath)) return strPath;
  const std::string strCurrent = PlatformCurrentFolder();
  if (strCurrent.empty()) return strPath;
  std::string strRest = strPath;
  while (strRest.size() >= 2 && strRest[0] == '.' && IsSeparator(strRest[1]))
    strRest.erase(0, 2);
  return ResolveAgainstFolder(strCurrent, strRest);
}

std::string FolderOf(const std::string& strFile) {
  std::string strFolder = FolderPart(AbsolutePathOf(strFile));
  while (strFolder.size() > 1 && EndsWithSeparator(strFolder) &&
         !(strFolder.size() == 3 && strFolder[1] == ':'))
    strFolder.pop_back();
  return strFolder;
}

std::string DefaultModulePath(const char* pArgv0) {
  const std::string strName = TAVRINK_MODULE_FILE_NAME;
  const std::string vecFolders[] = {
      FolderPart(PlatformExecutablePath()),
      pArgv0 != nullptr ? FolderPart(pArgv0) : std::string()};
  for (const std::string& strFolder : vecFolders) {
    if (strFolder.empty()) continue;
    const std::string strBeside = strFolder + strName;
    if (PlatformPathExists(strBeside.c_str())) return strBeside;
  }
  return std::string(".") + kSeparator + strName;
}

std::string AsLoadablePath(const std::string& strPath) {
  if (strPath.empty() || LastSeparatorOf(strPath) != std::string::npos)
    return strPath;
  return std::string(".") + kSeparator + strPath;
}

std::string LogLibraryBeside(const std::string& strModulePath) {
  return FolderPart(AsLoadablePath(strModulePath)) +
         TAVRINK_LOG_LIBRARY_FILE_NAME;
}

std::string ExampleConfigFor(const std::string& strProgramPath,
                             const std::string& strFallback) {
  const std::string strExample =
      std::string("examples") + kSeparator + "tavrink.ini";
  const std::string strPackage = FolderAbove(strProgramPath);
  if (!strPackage.empty()) {
    const std::string strBeside = strPackage + strExample;
    if (PlatformPathExists(strBeside.c_str())) return strBeside;
    if (strFallback.empty() || !PlatformPathExists(strFallback.c_str()))
      return strBeside;
  }
  return strFallback.empty() ? strExample : strFallback;
}

std::string DefaultConfigPath() {
  return ExampleConfigFor(PlatformExecutablePath(),
                          TAVRINK_BUILD_EXAMPLE_CONFIG);
}
