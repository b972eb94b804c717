// A gzip file's bytes decompressed, for the repair of a day whose export
// compressed a list's file: every member of the file inflated (RFC 1951,
// 1952), each checked against its length and CRC-32, and the whole held to
// a bound, so that a small file that inflates without end ("a bomb") costs
// no more than the bound.
#ifndef TAVRINK_HOST_REPAIR_GZIP_INFLATE_H_
#define TAVRINK_HOST_REPAIR_GZIP_INFLATE_H_

#include <cstddef>
#include <string>

enum GunzipResult {
  GUNZIP_DONE,
  GUNZIP_TOO_LARGE,  // more than the bound
  GUNZIP_DAMAGED,    // not gzip, cut short, or a length or CRC that differs
};

// Inflates the gzip file strGzip into *pOut, at most nMaxBytes; the reason
// of a failure in *pError ("cut short after 120 bytes", ...).
GunzipResult Gunzip(const std::string& strGzip, size_t nMaxBytes,
                    std::string* pOut, std::string* pError);

#endif  // TAVRINK_HOST_REPAIR_GZIP_INFLATE_H_
