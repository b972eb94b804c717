// The version of the member file whose last load failed (it did not parse,
// or the parse ran out of memory), so that the host's timer thread does not
// parse the same bytes again at every call: a large file costs a fraction
// of a second per parse.
#ifndef TAVRINK_MEMBER_FEED_FAILED_VERSION_H_
#define TAVRINK_MEMBER_FEED_FAILED_VERSION_H_

#include <cstdint>

#include "platform/platform.h"

// File times may be coarse (seconds on some file systems): a file rewritten
// within the same tick with the same size keeps its stamp, so an unchanged
// stamp is trusted for this long only before the file is parsed again.
const int64_t kFailedVersionRetryMillis = 10000;

class CFailedVersion {
 public:
  CFailedVersion();

  // Before a load of the file at pPath. When the file still has the size
  // and modification time of the version whose failure is remembered, and
  // less than kFailedVersionRetryMillis have passed since that failure:
  // the failure's log text, with which the load is to be answered without
  // reading the file. Otherwise null: the failure is forgotten and the
  // file's stamp is taken for Remember.
  const char* Recall(const char* pPath);

  // After a load that failed on the file's content (not well-formed, no
  // root element, unreadable) or for want of memory: remembers pText for
  // the version stamped by the last Recall, when the file at pPath still
  // has that stamp. A file that was missing, or changed while it was read,
  // is not remembered: those are loaded again at the next call.
  void Remember(const char* pPath, const char* pText);

 private:
  PlatformFileStamp m_stStamp;
  bool m_bStamped;      // m_stStamp is that of an existing file
  const char* m_pText;  // the remembered failure's log text; null: none
  int64_t m_nFailedAt;  // PlatformMonotonicMillis at the failure
};

#endif  // TAVRINK_MEMBER_FEED_FAILED_VERSION_H_
