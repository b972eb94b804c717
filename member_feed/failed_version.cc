#include "member_feed/failed_version.h"

CFailedVersion::CFailedVersion()
    : m_stStamp{0, 0}, m_bStamped(false), m_pText(nullptr), m_nFailedAt(0) {}

const char* CFailedVersion::Recall(const char* pPath) {
  PlatformFileStamp stNow;
  const bool bStamped = PlatformGetFileStamp(pPath, &stNow);
  if (m_pText != nullptr && bStamped && stNow == m_stStamp) {
    // The clock only moves forward; a negative span would mean a clock
    // that did not, and is taken as time to try again.
    const int64_t nSince = PlatformMonotonicMillis() - m_nFailedAt;
    if (nSince >= 0 && nSince < kFailedVersionRetryMillis) return m_pText;
  }
  m_pText = nullptr;
  m_stStamp = stNow;
  m_bStamped = bStamped;
  return nullptr;
}

void CFailedVersion::Remember(const char* pPath, const char* pText) {
  PlatformFileStamp stNow;
  if (!m_bStamped || !PlatformGetFileStamp(pPath, &stNow) || stNow != m_stStamp)
    return;
  m_pText = pText;
  m_nFailedAt = PlatformMonotonicMillis();
}
