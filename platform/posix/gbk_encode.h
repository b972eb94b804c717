// Unicode to GBK for the POSIX side of the platform seam.
#ifndef TAVRINK_PLATFORM_POSIX_GBK_ENCODE_H_
#define TAVRINK_PLATFORM_POSIX_GBK_ENCODE_H_

#include <cstddef>
#include <cstdint>

// Writes the GBK bytes of code point cp into pOut (room for 2 bytes) and
// returns their count, 1 or 2; 0 when GBK has no such character (every code
// point above U+FFFF, the surrogates, U+FFFD). The mapping is the system
// converter's (iconv "GBK"), read once into a table on first use, so that a
// conversion costs a table look-up per character.
size_t EncodeGbk(uint32_t cp, char* pOut);

#endif  // TAVRINK_PLATFORM_POSIX_GBK_ENCODE_H_
