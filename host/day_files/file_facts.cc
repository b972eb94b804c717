#include "host/day_files/file_facts.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "platform/platform.h"

namespace {
const uint64_t kMaxReadBytes = 1ull << 30;
}  // namespace

FileFacts StatFileFacts(const std::string& strPath) {
  FileFacts facts;
  struct stat stInfo;
  if (strPath.empty() || stat(strPath.c_str(), &stInfo) != 0) {
    facts.strError = "no such file";
    return facts;
  }
  facts.bExists = true;
  facts.bFolder = (stInfo.st_mode & S_IFMT) == S_IFDIR;
  facts.nSize = facts.bFolder ? 0 : static_cast<uint64_t>(stInfo.st_size);
  const time_t tModified = stInfo.st_mtime;
  facts.nAgeSeconds = static_cast<int64_t>(std::time(nullptr) - tModified);
  // The program is single-threaded: the static result of localtime serves.
  if (const std::tm* pLocal = std::localtime(&tModified)) {
    char szTime[32];
    if (std::strftime(szTime, sizeof(szTime), "%Y-%m-%dT%H:%M:%S", pLocal) > 0)
      facts.strModified = szTime;
  }
  if ((stInfo.st_mode & S_IFMT) == S_IFDIR)
    facts.strError = "a folder, not a file";
  return facts;
}

FileFacts ReadFileFacts(const std::string& strPath) {
  FileFacts facts = StatFileFacts(strPath);
  // A folder has bExists true but strError set, so it stops here before being opened.
  if (!facts.bExists || !facts.strError.empty()) return facts;
  // A day's file is some megabytes; one past this bound is no day's file,
  // and holding it would not fit a 32-bit program.
  if (facts.nSize > kMaxReadBytes) {
    facts.strError = "larger than 1 GiB: not read";
    return facts;
  }
  FILE* pFile = PlatformOpenBinary(strPath.c_str());
  if (pFile == nullptr) {
    facts.strError = "cannot be opened";
    return facts;
  }
  bool bFailed = false;
  try {
    facts.strBytes.reserve(static_cast<size_t>(facts.nSize));
    char buffer[65536];
    size_t n;
    while (!bFailed && (n = fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
      facts.strBytes.append(buffer, n);
      // The size was taken before opening, so the bound is tested again on what has arrived. The
      // string can pass it by at most one 64 KiB piece.
      bFailed = facts.strBytes.size() > kMaxReadBytes;  // grew while read
    }
  } catch (const std::bad_alloc&) {
    // Caught here so that the file is still closed below.
    bFailed = true;
  }
  // ferror needs the open file, so it is asked before fclose.
  bFailed = bFailed || ferror(pFile) != 0;
  fclose(pFile);
  if (bFailed) {
    facts.strError = "cannot be read whole";
    facts.strBytes.clear();
    return facts;
  }
  facts.bRead = true;
  return facts;
}

bool FileHoldsBytes(const std::string& strPath, const std::string& strBytes) {
  FILE* pFile = PlatformOpenBinary(strPath.c_str());
  if (pFile == nullptr) return false;
  char buffer[65536];
  size_t nAt = 0, n;
  bool bSame = true;
  while (bSame && (n = fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
    // The length test goes first and ends the loop as soon as the file proves longer than
    // strBytes.
    bSame =
        nAt + n <= strBytes.size() && strBytes.compare(nAt, n, buffer, n) == 0;
    nAt += n;
  }
  // A file that is only the beginning of strBytes matches piece by piece; the total tells them
  // apart, as 65536 bytes read against 70000 expected.
  bSame = bSame && ferror(pFile) == 0 && nAt == strBytes.size();
  fclose(pFile);
  return bSame;
}

bool FilesHoldSameBytes(const std::string& strPathA,
                        const std::string& strPathB) {
  FILE* pA = PlatformOpenBinary(strPathA.c_str());
  FILE* pB = pA != nullptr ? PlatformOpenBinary(strPathB.c_str()) : nullptr;
  bool bSame = pB != nullptr;
  std::vector<char> vecA(65536), vecB(65536);
  while (bSame) {
    const size_t nA = fread(vecA.data(), 1, vecA.size(), pA);
    const size_t nB = fread(vecB.data(), 1, vecB.size(), pB);
    bSame = nA == nB && memcmp(vecA.data(), vecB.data(), nA) == 0;
    if (nA < vecA.size()) break;
  }
  bSame = bSame && ferror(pA) == 0 && ferror(pB) == 0;
  if (pB != nullptr) fclose(pB);
  if (pA != nullptr) fclose(pA);
  return bSame;
}

bool ReadWholeFile(const std::string& strPath, std::string* pBytes) {
  FILE* pFile = PlatformOpenBinary(strPath.c_str());
  if (pFile == nullptr) return false;
  char buffer[8192];
  size_t n;
  // Cleared only once the file is open: a failed open leaves *pBytes as it was, a failed read
  // leaves the part that arrived.
  pBytes->clear();
  while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
    pBytes->append(buffer, n);
  const bool bOk = ferror(pFile) == 0;
  fclose(pFile);
  return bOk;
}
