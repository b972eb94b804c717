// What a configured data file is on disk, and its bytes, for check.
#ifndef TAVRINK_HOST_DAY_FILES_FILE_FACTS_H_
#define TAVRINK_HOST_DAY_FILES_FILE_FACTS_H_

#include <cstdint>
#include <string>

struct FileFacts {
  bool bExists = false;
  bool bRead = false;    // its bytes are in strBytes
  std::string strError;  // why not read: a folder, cannot be opened, ...
  bool bFolder = false;  // a folder stands under the path: it has no size
  uint64_t nSize = 0;
  std::string strModified;  // local time, "YYYY-MM-DDTHH:MM:SS"
  // Seconds from its time to now by this machine's clock, when looked at.
  // The file's time is set by the machine that wrote it: at most a warning
  // rests on this.
  int64_t nAgeSeconds = 0;
  std::string strBytes;
};

// Looks at the file at strPath and reads it whole.
FileFacts ReadFileFacts(const std::string& strPath);
// Looks at the file only: whether it exists, its size and time; bRead
// stays false.
FileFacts StatFileFacts(const std::string& strPath);

// True when the file at strPath holds exactly strBytes, read a piece at a
// time (no second copy of a large file in memory).
bool FileHoldsBytes(const std::string& strPath, const std::string& strBytes);

// True when the files at strPathA and strPathB both open and hold the same
// bytes, read a piece at a time.
bool FilesHoldSameBytes(const std::string& strPathA,
                        const std::string& strPathB);

// The bytes of the file at strPath, whole, into *pBytes (the INI file, a
// captured message); false when it cannot be opened or read.
bool ReadWholeFile(const std::string& strPath, std::string* pBytes);

#endif  // TAVRINK_HOST_DAY_FILES_FILE_FACTS_H_
