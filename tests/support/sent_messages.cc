/*
 * Decodes the bytes the module sent and picks the record's identifier out of the pack, so that a
 * test can name a record without knowing its layout.
 */
#include "tests/support/sent_messages.h"

#include <gtest/gtest.h>

#include "host_link/wire.h"

namespace tavrink_test {

korvex::DecodedMessage DecodeSent(const SentMessage& sent) {
  korvex::DecodedMessage msg;
  std::string strError;
  EXPECT_TRUE(korvex::DecodeMessage(sent.strBytes.data(), sent.strBytes.size(),
                                    &msg, &strError))
      << strError;
  return msg;
}

std::string RecordId(const korvex::DecodedMessage& msg,
                     const std::string& strMissing) {
  // The trader's own identifier follows its agency number.
  const size_t iId = msg.iFunctionNo == TRADER_FUNCTION_NO ? 1 : 0;
  // The size check guards the index: a trader pack holding one value gives strMissing.
  return msg.stPack.vecFields.size() > iId ? msg.stPack.vecFields[iId].strValue
                                           : strMissing;
}

}  // namespace tavrink_test
