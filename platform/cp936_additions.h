// What the Windows converter writes for code page 936 (GBK) beyond the
// characters of the system's GBK converter (iconv "GBK"): the user-defined
// areas, which Windows maps to the private use area, and the substitutes it
// writes for characters without a code of their own (best fit: U+00A2 as the
// full-width cent sign, U+00AA as 'a', a compatibility ideograph as its
// unified form). Recorded from WideCharToMultiByte (flags 0) over the whole
// BMP; the POSIX side lays these over the GBK table so that both platforms
// write the same bytes, and the Windows tests check the record against the
// converter itself.
#ifndef TAVRINK_PLATFORM_CP936_ADDITIONS_H_
#define TAVRINK_PLATFORM_CP936_ADDITIONS_H_

#include <cstddef>
#include <cstdint>

// wCount consecutive code points from wFirst on become the consecutive codes
// from wCode on, in the GBK table's form (below 0x100 one byte, else lead
// byte * 256 + trail byte).
struct Cp936Run {
  uint16_t wFirst;
  uint16_t wCount;
  uint16_t wCode;
};

// In ascending order of code points, none twice.
extern const Cp936Run kCp936Additions[];
extern const size_t kCp936AdditionRuns;

#endif  // TAVRINK_PLATFORM_CP936_ADDITIONS_H_
