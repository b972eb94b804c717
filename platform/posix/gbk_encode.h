// Unicode to GBK for the POSIX side of the platform seam.
#ifndef TAVRINK_PLATFORM_POSIX_GBK_ENCODE_H_
#define TAVRINK_PLATFORM_POSIX_GBK_ENCODE_H_

#include <cstdint>

// The GBK code of every code point of the BMP (0x10000 entries): 0 when
// GBK has no such character (the surrogates and U+FFFD among them), a value
// below 0x100 for a one-byte character (ASCII maps to itself), else lead
// byte * 256 + trail byte (a lead byte is 0x81 or more, so the two kinds
// never meet). GBK has nothing above U+FFFF. The mapping is the system
// converter's (iconv "GBK") with what the Windows converter writes for code
// page 936 beyond it laid over it (platform/cp936_additions.h), built once on
// the first call (thread-safe), so that converting costs one look-up per
// character and gives the bytes Windows gives.
const uint16_t* GbkCodeTable();

#endif  // TAVRINK_PLATFORM_POSIX_GBK_ENCODE_H_
