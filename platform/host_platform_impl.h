// What each platform's implementation supplies to the host program's code
// that the platforms share (platform/gbk_display.cc). Not for use outside
// platform/.
#ifndef TAVRINK_PLATFORM_HOST_PLATFORM_IMPL_H_
#define TAVRINK_PLATFORM_HOST_PLATFORM_IMPL_H_

#include <cstddef>
#include <string>

// Appends the UTF-8 form of the one GBK character p[0..n) (n is 1 or 2) to
// *pOut; false, with nothing appended, when it is not valid GBK.
bool PlatformAppendGbkChar(const char* p, size_t n, std::string* pOut);

#endif  // TAVRINK_PLATFORM_HOST_PLATFORM_IMPL_H_
