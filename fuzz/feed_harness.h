// What the feed fuzz targets share: one input file per process, a
// configuration naming it, and callbacks that check every sent message.
#ifndef TAVRINK_FUZZ_FEED_HARNESS_H_
#define TAVRINK_FUZZ_FEED_HARNESS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fake_host.h"

namespace tavrink_fuzz {

// Writes the input to this process's file and returns its path.
std::string WriteInput(const uint8_t* data, size_t size);

// A configuration with the market enabled and pKey naming path in "qarn".
tavrink_test::FakeConfig& ConfigFor(const char* pKey, const std::string& path);

// Registers callbacks that decode every message (aborting on one that does
// not decode) and count it.
void InstallCallbacks();
long SentCount();
// The first packed value of each message sent since the last take.
std::vector<std::string> TakeSentFirstValues();

}  // namespace tavrink_fuzz

#endif  // TAVRINK_FUZZ_FEED_HARNESS_H_
