// Reading back what the module sent, for test assertions.
#ifndef TAVRINK_TESTS_SUPPORT_SENT_MESSAGES_H_
#define TAVRINK_TESTS_SUPPORT_SENT_MESSAGES_H_

#include <string>

#include "stand_ins/korvex/decoder.h"
#include "tests/support/fake_host.h"

namespace tavrink_test {

// The sent message, decoded; a message that does not decode fails the
// current test (and decodes as empty).
korvex::DecodedMessage DecodeSent(const SentMessage& sent);

// The record's own identifier: the first packed value, or for a trader,
// whose pack opens with the agency number, the second. strMissing when the
// pack has no such field.
std::string RecordId(const korvex::DecodedMessage& msg,
                     const std::string& strMissing = "?");

}  // namespace tavrink_test

#endif  // TAVRINK_TESTS_SUPPORT_SENT_MESSAGES_H_
