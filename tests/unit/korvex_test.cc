// The stand-in messaging library and its decoder: packs and messages read
// back exactly as written, reference counts and the live-object count, every
// fault of the switch, calls out of order, and the decoder's refusal of
// anything that is not a well-formed buffer.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host_link/messaging.h"
#include "host_link/wire.h"
#include "stand_ins/korvex/decoder.h"
#include "stand_ins/korvex/korvex_control.h"
#include "tests/support/module_fixture.h"

namespace {

// Holds one counted reference for the length of a scope, as a feed does.
template <class T>
class Ref {
 public:
  // New objects start with a count of zero, not one, as CheckCounting below shows. This first
  // reference therefore owns the object, and it must be taken before anything else could add and
  // release one. A null pointer is accepted so that a failed creation under the fault switch can
  // be held in the same way.
  explicit Ref(T* p) : m_p(p) {
    if (m_p != nullptr) m_p->AddReference();
  }
  // Dropping the last reference makes the object free itself, so a raw pointer taken from get()
  // must not outlive this scope.
  ~Ref() {
    if (m_p != nullptr) m_p->ReleaseReference();
  }
  // A copy would hold the same pointer without a reference of its own, and the two destructors
  // would then release twice for one AddReference.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* operator->() const { return m_p; }
  T* get() const { return m_p; }

 private:
  T* m_p;
};

// One field as declared together with the value put into it. The defaults are the declaration the
// tables below mostly use, so a row usually needs just a name and a value.
struct FieldSpec {
  std::string strName;
  std::string strValue;
  char cType = 'S';
  int iWidth = 255;
  int iScale = 4;
};

// The values take 6 + 1 + 4 + 4 = 15 bytes and the names 16 + 18 + 18 + 9 = 61. The hex fixture,
// the length 164 and the offsets in the decoder tests all rest on these numbers, so a change here
// has to be carried through to them.
const std::vector<FieldSpec> kInvestor = {
    {"bond_investor_id", "B00001"},
    {"bond_investor_type", "1"},
    {"bond_investor_name", "张三"},  // GBK bytes d5 c5 c8 fd
    {"agency_no", "A001"},
};

// Packs one record: declares every field, puts the first nValues values.
std::string PackRecord(IF2PackerV2* pPacker,
                       const std::vector<FieldSpec>& vecFields,
                       size_t nValues) {
  // Opening also discards what the packer held from an earlier record, which lets the tests reuse
  // one packer for many records.
  EXPECT_EQ(pPacker->OpenPack(), KORVEX_OK);
  for (const FieldSpec& field : vecFields) {
    EXPECT_EQ(pPacker->DeclareField(field.strName.c_str(), field.cType,
                                    field.iWidth, field.iScale),
              KORVEX_OK);
  }
  // Values go to fields in the order of declaration, so all declarations must come before the
  // first value. nValues must not exceed the number of fields, because it indexes vecFields
  // directly; fewer values leave the remaining fields empty.
  for (size_t i = 0; i < nValues; ++i) {
    EXPECT_EQ(pPacker->PutString(vecFields[i].strValue.c_str()), KORVEX_OK);
  }
  EXPECT_EQ(pPacker->ClosePack(), KORVEX_OK);
  const char* pBuffer = static_cast<const char*>(pPacker->GetPackBuf());
  const int iSize = pPacker->GetPackSize();
  // The ASSERT macros need a function returning void, so this helper records a failure and returns
  // an empty string, which the decoder then refuses in the caller.
  if (pBuffer == nullptr || iSize <= 0) {
    ADD_FAILURE() << "no pack buffer";
    return std::string();
  }
  // The bytes are copied because the buffer stays with the packer and goes away at the next
  // OpenPack. It is deliberately not freed here, since several tests go on to look at it.
  return std::string(pBuffer, static_cast<size_t>(iSize));
}

// Wraps a pack in a message under tag 8, as the feeds do.
std::string Envelope(ESBMessage* pMessage, int iFunctionNo,
                     const std::string& strPack) {
  // BeginMessage drops the fields of the previous message, so one message object can serve a whole
  // table of cases without old tags showing up in the next one.
  EXPECT_EQ(pMessage->BeginMessage(0, iFunctionNo), KORVEX_OK);
  ESBMessageField* pField = pMessage->GetFieldByTag(8);
  if (pField == nullptr) {
    ADD_FAILURE() << "no field for tag 8";
    return std::string();
  }
  EXPECT_EQ(pField->PutBytes(strPack.data(), static_cast<int>(strPack.size())),
            KORVEX_OK);
  int iLength = 0;
  const char* pBuffer =
      static_cast<const char*>(pMessage->GetESBBuffer(&iLength));
  if (pBuffer == nullptr || iLength <= 0) {
    ADD_FAILURE() << "no message buffer";
    return std::string();
  }
  return std::string(pBuffer, static_cast<size_t>(iLength));
}

// Unlike Envelope, this reports no failure: a missing buffer comes back as an empty string and it
// is left to the caller's decode to fail on it.
std::string Serialised(ESBMessage* pMessage) {
  int iLength = -1;
  const char* pBuffer =
      static_cast<const char*>(pMessage->GetESBBuffer(&iLength));
  if (pBuffer == nullptr) return std::string();
  return std::string(pBuffer, static_cast<size_t>(iLength));
}

// Reads a fixture of hex bytes; '#' starts a comment running to the line end.
std::string ReadHexFixture(const std::string& strName) {
  std::ifstream in(std::string(TAVRINK_FIXTURES) + "/korvex/" + strName);
  EXPECT_TRUE(in.good()) << strName;
  std::string strBytes, strLine;
  while (std::getline(in, strLine)) {
    // Without a '#', find returns npos and substr takes the whole line, so lines with and without
    // a comment go through the same code.
    std::istringstream words(strLine.substr(0, strLine.find('#')));
    std::string strWord;
    while (words >> strWord) {
      EXPECT_EQ(strWord.size(), 2u) << strWord;
      // Each word is one byte: "d5" is read in base 16 as 213 and stored as the byte d5. A word
      // that does not start with a hex digit makes stoi throw, which ends the test.
      strBytes.push_back(static_cast<char>(std::stoi(strWord, nullptr, 16)));
    }
  }
  return strBytes;
}

// The exact bytes of one decode attempt in a heap block of their own size,
// so that the sanitizer build catches any read past the end.
bool DecodeExact(const std::string& strBytes, size_t nLength,
                 korvex::DecodedMessage* pMessage, std::string* pError) {
  // nLength must not be larger than strBytes.size(), or the copy itself would read past the end.
  std::vector<char> vecCopy(strBytes.begin(), strBytes.begin() + nLength);
  // The data pointer of an empty vector may be null. Passing "" instead makes a length of 0 be
  // refused for being too short and not for a null pointer, which is tested separately.
  return korvex::DecodeMessage(vecCopy.empty() ? "" : vecCopy.data(), nLength,
                               pMessage, pError);
}

class KorvexTest : public tavrink_test::ModuleTest {};

// A mismatch in the number of fields leaves this helper at once, as the loop would index past the
// shorter list. The calling test itself carries on.
void ExpectFields(const korvex::DecodedPack& stPack,
                  const std::vector<FieldSpec>& vecFields, size_t nValues) {
  ASSERT_EQ(stPack.vecFields.size(), vecFields.size());
  for (size_t i = 0; i < vecFields.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i + 1));
    const korvex::PackField& got = stPack.vecFields[i];
    EXPECT_EQ(got.strName, vecFields[i].strName);
    EXPECT_EQ(got.cType, vecFields[i].cType);
    EXPECT_EQ(got.iWidth, vecFields[i].iWidth);
    EXPECT_EQ(got.iScale, vecFields[i].iScale);
    // Fields from index nValues on were declared but given no value, and must read back as empty
    // strings and not be missing from the pack.
    EXPECT_EQ(got.strValue, i < nValues ? vecFields[i].strValue : "");
  }
}

// ---------------------------------------------------------------------------
// Round trips

TEST_F(KorvexTest, InvestorMessageHasTheDocumentedBytes) {
  Ref<IF2PackerV2> packer(NewPacker(33));
  Ref<ESBMessage> message(NewESBMessage(0));
  ASSERT_NE(packer.get(), nullptr);
  ASSERT_NE(message.get(), nullptr);

  const std::string strPack = PackRecord(packer.get(), kInvestor, 4);
  const std::string strMessage =
      Envelope(message.get(), INVESTOR_FUNCTION_NO, strPack);
  // A byte-for-byte comparison with stored bytes catches a change of layout that the packer and
  // the decoder share, which a round trip alone would let through.
  EXPECT_EQ(strMessage, ReadHexFixture("investor_112237.hex"));

  korvex::DecodedMessage decoded;
  std::string strError;
  ASSERT_TRUE(korvex::DecodeMessage(strMessage.data(), strMessage.size(),
                                    &decoded, &strError))
      << strError;
  EXPECT_EQ(decoded.iKind, 0);
  EXPECT_EQ(decoded.iFunctionNo, INVESTOR_FUNCTION_NO);
  ASSERT_EQ(decoded.vecTags.size(), 1u);
  EXPECT_EQ(decoded.vecTags[0].first, 8);
  // The tag's raw value is kept beside the decoded pack, so the decoder must hand over the pack's
  // bytes unchanged as well as read them.
  EXPECT_EQ(decoded.vecTags[0].second, strPack);
  ASSERT_TRUE(decoded.bHasPack);
  ExpectFields(decoded.stPack, kInvestor, 4);
}

TEST_F(KorvexTest, PacksReadBackAsWritten) {
  std::string strAllBytes;  // every byte value a C string can carry, 255
  for (int c = 1; c <= 255; ++c) strAllBytes.push_back(static_cast<char>(c));
  struct Case {
    const char* pName;
    std::vector<FieldSpec> vecFields;
    size_t nValues;
  };
  // The last row goes to the edges of a declaration: 255 bytes is the longest name accepted (256
  // is refused further down), and the negative width and scale and the zero type byte must come
  // back as they are, because the packer does not judge them.
  const std::vector<Case> vecCases = {
      {"four investor fields", kInvestor, 4},
      {"empty values", {{"agency_no", ""}, {"trader_id", ""}}, 2},
      {"GBK text", {{"trader_name", "债券投资者甲乙"}}, 1},
      {"255-byte value", {{"bond_investor_name", strAllBytes}}, 1},
      {"fields left without a value pack as empty", kInvestor, 1},
      {"no values at all", kInvestor, 0},
      {"no fields", {}, 0},
      {"longest name, other declarations",
       {{std::string(255, 'n'), "v", 'N', -1, 0}, {"x", "", '\0', 0, -4}},
       2},
  };
  // One packer and one message serve all rows, so a field or value left over from the row before
  // would show up as a wrong count in ExpectFields.
  Ref<IF2PackerV2> packer(NewPacker(33));
  Ref<ESBMessage> message(NewESBMessage(0));
  for (const Case& c : vecCases) {
    SCOPED_TRACE(c.pName);
    const std::string strPack =
        PackRecord(packer.get(), c.vecFields, c.nValues);

    korvex::DecodedPack pack;
    std::string strError;
    ASSERT_TRUE(
        korvex::DecodePack(strPack.data(), strPack.size(), &pack, &strError))
        << strError;
    ExpectFields(pack, c.vecFields, c.nValues);

    const std::string strMessage =
        Envelope(message.get(), TRADER_FUNCTION_NO, strPack);
    // The same bytes are decoded a second time from inside a message, which checks that the tag's
    // length bounds the pack exactly, even for the row with no fields.
    korvex::DecodedMessage decoded;
    ASSERT_TRUE(korvex::DecodeMessage(strMessage.data(), strMessage.size(),
                                      &decoded, &strError))
        << strError;
    ASSERT_TRUE(decoded.bHasPack);
    ExpectFields(decoded.stPack, c.vecFields, c.nValues);
  }
}

TEST_F(KorvexTest, MessageKeepsTagsInFirstUseOrderWithTheirLatestValues) {
  Ref<ESBMessage> message(NewESBMessage(0));
  // A negative function number and a negative tag check that these numbers are stored and read
  // back as signed.
  ASSERT_EQ(message->BeginMessage(3, -7), KORVEX_OK);
  // All three pointers are fetched before any is written to and are used afterwards, so a field
  // must keep its address while further fields are added to the message.
  ESBMessageField* pFive = message->GetFieldByTag(5);
  ESBMessageField* pEight = message->GetFieldByTag(8);
  ESBMessageField* pMinus = message->GetFieldByTag(-1);
  ASSERT_NE(pFive, nullptr);
  ASSERT_NE(pEight, nullptr);
  ASSERT_NE(pMinus, nullptr);
  EXPECT_EQ(message->GetFieldByTag(5), pFive);

  Ref<IF2PackerV2> packer(NewPacker(33));
  const std::string strPack = PackRecord(packer.get(), kInvestor, 4);
  // The explicit length keeps the zero byte and the "b" after it; without it the string would end
  // at "a". Field values are counted blocks and not C strings.
  const std::string strBinary("a\0b", 3);
  EXPECT_EQ(pFive->PutBytes("first", 5), KORVEX_OK);
  EXPECT_EQ(pEight->PutBytes(strPack.data(), static_cast<int>(strPack.size())),
            KORVEX_OK);
  EXPECT_EQ(pMinus->PutBytes(strBinary.data(), 3), KORVEX_OK);
  EXPECT_EQ(pFive->PutBytes("xy", 2), KORVEX_OK);  // replaces, not appends

  const std::string strMessage = Serialised(message.get());
  korvex::DecodedMessage decoded;
  std::string strError;
  ASSERT_TRUE(korvex::DecodeMessage(strMessage.data(), strMessage.size(),
                                    &decoded, &strError))
      << strError;
  EXPECT_EQ(decoded.iKind, 3);
  EXPECT_EQ(decoded.iFunctionNo, -7);
  // Tag 5 was written last but comes first, since the order is set by the first GetFieldByTag for
  // a tag and not by its latest PutBytes.
  const std::vector<std::pair<int, std::string>> vecExpected = {
      {5, "xy"}, {8, strPack}, {-1, strBinary}};
  EXPECT_EQ(decoded.vecTags, vecExpected);
  EXPECT_TRUE(decoded.bHasPack);
  ExpectFields(decoded.stPack, kInvestor, 4);
}

// The buffer is cached between calls; a change after a first serialisation
// must show in the next one.
TEST_F(KorvexTest, SerialisedMessageFollowsLaterChanges) {
  Ref<ESBMessage> message(NewESBMessage(0));
  ASSERT_EQ(message->BeginMessage(0, MEMBER_FUNCTION_NO), KORVEX_OK);
  ASSERT_EQ(message->GetFieldByTag(4)->PutBytes("old", 3), KORVEX_OK);
  const std::string strFirst = Serialised(message.get());
  // A second call with nothing changed in between must give the same bytes, so serialising may not
  // alter the message.
  EXPECT_EQ(Serialised(message.get()), strFirst);

  korvex::DecodedMessage decoded;
  std::string strError;
  // The steps build on each other: the second still expects the "new!" put by the first, so
  // reordering them means changing the expected tags too.
  struct Step {
    const char* pName;
    std::function<void()> change;
    int iFunctionNo;
    std::vector<std::pair<int, std::string>> vecTags;
  };
  const std::vector<Step> vecSteps = {
      {"new value",
       [&] { message->GetFieldByTag(4)->PutBytes("new!", 4); },
       MEMBER_FUNCTION_NO,
       {{4, "new!"}}},
      {"new field",
       [&] { message->GetFieldByTag(9); },
       MEMBER_FUNCTION_NO,
       {{4, "new!"}, {9, ""}}},
      {"begin drops the fields",
       [&] { message->BeginMessage(0, INVESTOR_FUNCTION_NO); },
       INVESTOR_FUNCTION_NO,
       {}},
  };
  // The first step changes a value through an existing field, while the second only asks for an
  // unknown tag, which already adds an empty field. Both kinds of change must make the cached
  // buffer stale.
  for (const Step& step : vecSteps) {
    SCOPED_TRACE(step.pName);
    step.change();
    const std::string strNow = Serialised(message.get());
    ASSERT_TRUE(korvex::DecodeMessage(strNow.data(), strNow.size(), &decoded,
                                      &strError))
        << strError;
    EXPECT_EQ(decoded.iFunctionNo, step.iFunctionNo);
    EXPECT_EQ(decoded.vecTags, step.vecTags);
    EXPECT_FALSE(decoded.bHasPack);
  }
}

// Each OpenPack gives up the previous record's buffer: the sanitizer build
// reports it as a leak if it does not, and as a double free if a buffer the
// user already freed is freed again.
TEST_F(KorvexTest, NextPackReleasesTheBufferThePreviousOneLeft) {
  Ref<IF2PackerV2> packer(NewPacker(33));
  EXPECT_EQ(packer->GetPackBuf(), nullptr);
  EXPECT_EQ(packer->GetPackSize(), 0);

  PackRecord(packer.get(), kInvestor, 4);
  // After the next OpenPack this pointer is stale; it may be compared as an address but no longer
  // read.
  void* pFirst = packer->GetPackBuf();
  ASSERT_EQ(packer->OpenPack(), KORVEX_OK);
  EXPECT_EQ(packer->GetPackBuf(), nullptr);
  EXPECT_EQ(packer->GetPackSize(), 0);
  // A record is open and has no buffer yet, so the old address is not the packer's any more and
  // must be refused instead of freed a second time.
  EXPECT_EQ(packer->FreePackBuf(pFirst), KORVEX_ERR_ARGUMENT);

  const std::vector<FieldSpec> vecTrader = {{"trader_id", "T9"}};
  const std::string strSecond = PackRecord(packer.get(), vecTrader, 1);
  korvex::DecodedPack pack;
  std::string strError;
  ASSERT_TRUE(
      korvex::DecodePack(strSecond.data(), strSecond.size(), &pack, &strError))
      << strError;
  ExpectFields(pack, vecTrader, 1);

  // Here the user frees the buffer, the other way for a packer to lose it. The OpenPack at the end
  // must notice that nothing is left to release.
  EXPECT_EQ(packer->FreePackBuf(packer->GetPackBuf()), KORVEX_OK);
  EXPECT_EQ(packer->GetPackBuf(), nullptr);
  EXPECT_EQ(packer->GetPackSize(), 0);
  EXPECT_EQ(packer->OpenPack(), KORVEX_OK);
}

// ---------------------------------------------------------------------------
// Reference counting

template <class T>
void CheckCounting(T*(TAVRINK_CALL* pCreate)(int), int iVersion) {
  // Counts are compared with the value at the start and not with fixed numbers, so objects alive
  // elsewhere do not disturb the check.
  const int iLiveBefore = KorvexLiveObjects();
  T* pObject = pCreate(iVersion);
  ASSERT_NE(pObject, nullptr);
  EXPECT_EQ(KorvexLiveObjects(), iLiveBefore + 1);

  // Nothing held: a release frees nothing and the count stays at zero.
  EXPECT_EQ(pObject->ReleaseReference(), KORVEX_ERR_ORDER);
  // The object must survive the refused release; if it had been freed, the AddReference calls that
  // follow would touch dead memory.
  EXPECT_EQ(KorvexLiveObjects(), iLiveBefore + 1);

  EXPECT_EQ(pObject->AddReference(), 1);
  EXPECT_EQ(pObject->AddReference(), 2);
  EXPECT_EQ(pObject->ReleaseReference(), 1);
  EXPECT_EQ(KorvexLiveObjects(), iLiveBefore + 1);
  // This release destroys the object, so afterwards the global live count is the only thing left
  // to ask.
  EXPECT_EQ(pObject->ReleaseReference(), 0);
  EXPECT_EQ(KorvexLiveObjects(), iLiveBefore);
}

TEST_F(KorvexTest, ObjectsLiveWhileReferencedAndFreeThemselvesAtZero) {
  {
    SCOPED_TRACE("packer");
    CheckCounting<IF2PackerV2>(&NewPacker, 33);
  }
  {
    SCOPED_TRACE("message");
    CheckCounting<ESBMessage>(&NewESBMessage, 0);
  }
}

TEST_F(KorvexTest, LiveCountCoversPackersAndMessagesWithTheirContents) {
  const int iLiveBefore = KorvexLiveObjects();
  {
    Ref<IF2PackerV2> packer(NewPacker(33));
    Ref<ESBMessage> message(NewESBMessage(0));
    Ref<ESBMessage> other(NewESBMessage(0));
    // Objects count as live from their creation, and the two messages are counted separately.
    EXPECT_EQ(KorvexLiveObjects(), iLiveBefore + 3);
    // A closed pack and a filled message are freed with their owners.
    Envelope(message.get(), INVESTOR_FUNCTION_NO,
             PackRecord(packer.get(), kInvestor, 4));
  }
  EXPECT_EQ(KorvexLiveObjects(), iLiveBefore);
}

// ---------------------------------------------------------------------------
// Fault switch

TEST_F(KorvexTest, EachFaultBreaksItsOwnOperationOnly) {
  // Each flag names one result that differs from normal under the fault; a false flag demands the
  // normal result, which is how the test shows that a fault does not spill over to other
  // operations.
  struct Case {
    int iFault;
    bool bNoPacker, bNoMessage, bPackSizeZero, bNoPackBuffer;
    bool bMessageLengthZero, bNoMessageBuffer, bNoField;
  };
  // The two buffer faults are not alike. Without a pack buffer the packer still reports the true
  // size, whereas without a message buffer the length is 0 as well. The two size faults report 0
  // but still return a pointer.
  const std::vector<Case> vecCases = {
      {KORVEX_FAULT_NONE, false, false, false, false, false, false, false},
      {KORVEX_FAULT_NO_PACKER, true, false, false, false, false, false, false},
      {KORVEX_FAULT_NO_MESSAGE, false, true, false, false, false, false, false},
      {KORVEX_FAULT_PACK_SIZE_ZERO, false, false, true, false, false, false,
       false},
      {KORVEX_FAULT_PACK_NO_BUFFER, false, false, false, true, false, false,
       false},
      {KORVEX_FAULT_MESSAGE_LEN_ZERO, false, false, false, false, true, false,
       false},
      {KORVEX_FAULT_MESSAGE_NO_BUFFER, false, false, false, false, true, true,
       false},
      {KORVEX_FAULT_NO_FIELD, false, false, false, false, false, false, true},
  };
  for (const Case& c : vecCases) {
    SCOPED_TRACE("fault " + std::to_string(c.iFault));
    // The switch is global and not tied to an object, so it has to be off while the record and the
    // message below are built.
    KorvexSetFault(KORVEX_FAULT_NONE);
    const int iLiveBefore = KorvexLiveObjects();
    {
      // Objects made before the fault is set are subject to it as well.
      Ref<IF2PackerV2> packer(NewPacker(33));
      Ref<ESBMessage> message(NewESBMessage(0));
      const std::string strPack = PackRecord(packer.get(), kInvestor, 4);
      Envelope(message.get(), INVESTOR_FUNCTION_NO, strPack);

      KorvexSetFault(c.iFault);
      // Creation is tried again with the fault set. Ref takes the null result, so these lines need
      // no special case.
      Ref<IF2PackerV2> newPacker(NewPacker(33));
      Ref<ESBMessage> newMessage(NewESBMessage(0));
      EXPECT_EQ(newPacker.get() == nullptr, c.bNoPacker);
      EXPECT_EQ(newMessage.get() == nullptr, c.bNoMessage);

      EXPECT_EQ(packer->GetPackSize(),
                c.bPackSizeZero ? 0 : static_cast<int>(strPack.size()));
      EXPECT_EQ(packer->GetPackBuf() == nullptr, c.bNoPackBuffer);

      int iLength = -1;
      void* pBuffer = message->GetESBBuffer(&iLength);
      // 164 is a 16-byte message header, 8 bytes of tag and length, and the pack of 140 bytes.
      EXPECT_EQ(iLength, c.bMessageLengthZero ? 0 : 164);
      EXPECT_EQ(pBuffer == nullptr, c.bNoMessageBuffer);
      EXPECT_EQ(message->GetFieldByTag(8) == nullptr, c.bNoField);
      // Tag 77 is new, so without the fault this call adds an empty field to the message. It has
      // to come after the length check, which would otherwise find 8 bytes more than 164.
      EXPECT_EQ(message->GetFieldByTag(77) == nullptr, c.bNoField);

      // The fault gone, the objects work as before.
      KorvexSetFault(KORVEX_FAULT_NONE);
      EXPECT_EQ(packer->GetPackSize(), static_cast<int>(strPack.size()));
      // Envelope begins the message afresh, which also removes tag 77, so the bytes can match the
      // fixture again.
      EXPECT_EQ(Envelope(message.get(), INVESTOR_FUNCTION_NO, strPack),
                ReadHexFixture("investor_112237.hex"));
    }
    EXPECT_EQ(KorvexLiveObjects(), iLiveBefore);
  }
}

// A feed's destructor frees the pack buffer only when GetPackBuf shows it;
// under these faults it cannot, and the packer must free the buffer itself
// (the sanitizer build reports a leak otherwise).
TEST_F(KorvexTest, PackBufferNeverLeaksUnderPackFaults) {
  for (int iFault :
       {KORVEX_FAULT_PACK_NO_BUFFER, KORVEX_FAULT_PACK_SIZE_ZERO}) {
    SCOPED_TRACE("fault " + std::to_string(iFault));
    KorvexSetFault(KORVEX_FAULT_NONE);
    const int iLiveBefore = KorvexLiveObjects();
    // A plain pointer is used instead of Ref because the result of the last release is checked
    // below.
    IF2PackerV2* pPacker = NewPacker(33);
    ASSERT_NE(pPacker, nullptr);
    pPacker->AddReference();
    PackRecord(pPacker, kInvestor, 4);
    KorvexSetFault(iFault);
    void* pBuffer = pPacker->GetPackBuf();
    // With the size fault the pointer is still shown and the buffer is freed here, so the packer
    // must not free it again. With the buffer fault this branch is skipped and the release has to
    // free it.
    if (pBuffer != nullptr) {
      EXPECT_EQ(pPacker->FreePackBuf(pBuffer), KORVEX_OK);
    }
    // The fault is still set at this point, so the packer's own clean-up may not depend on what
    // GetPackBuf reports.
    EXPECT_EQ(pPacker->ReleaseReference(), 0);
    EXPECT_EQ(KorvexLiveObjects(), iLiveBefore);
  }
}

// ---------------------------------------------------------------------------
// Calls out of order and bad arguments

TEST_F(KorvexTest, PackerRefusesCallsOutOfOrderAndBadArguments) {
  // Static storage lets the lambdas below name this array without capturing it.
  static char szForeign[16];
  struct Case {
    const char* pName;
    // The results of the set-up calls are ignored; just the value returned by the last call is
    // compared.
    std::function<int(IF2PackerV2*)> call;  // set-up, then the call checked
    int iResult;
  };
  // KORVEX_ERR_ORDER means that the call does not fit the state of the record, KORVEX_ERR_NO_FIELD
  // that the record is open but no declared field is left for the value. Freeing null is tried on
  // a packer without a buffer, where GetPackBuf is null too, so a bare comparison of the two
  // pointers would wrongly accept it.
  const std::vector<Case> vecCases = {
      {"value before open", [](IF2PackerV2* p) { return p->PutString("v"); },
       KORVEX_ERR_ORDER},
      {"declaration before open",
       [](IF2PackerV2* p) { return p->DeclareField("f", 'S', 255, 4); },
       KORVEX_ERR_ORDER},
      {"close before open", [](IF2PackerV2* p) { return p->ClosePack(); },
       KORVEX_ERR_ORDER},
      {"close twice",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->ClosePack();
         return p->ClosePack();
       },
       KORVEX_ERR_ORDER},
      {"value after close",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->DeclareField("f", 'S', 255, 4);
         p->ClosePack();
         return p->PutString("v");
       },
       KORVEX_ERR_ORDER},
      {"declaration after a value",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->DeclareField("f", 'S', 255, 4);
         p->PutString("v");
         return p->DeclareField("g", 'S', 255, 4);
       },
       KORVEX_ERR_ORDER},
      {"more values than fields",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->DeclareField("f", 'S', 255, 4);
         p->PutString("v");
         return p->PutString("w");
       },
       KORVEX_ERR_NO_FIELD},
      {"value without any field",
       [](IF2PackerV2* p) {
         p->OpenPack();
         return p->PutString("v");
       },
       KORVEX_ERR_NO_FIELD},
      {"null name",
       [](IF2PackerV2* p) {
         p->OpenPack();
         return p->DeclareField(nullptr, 'S', 255, 4);
       },
       KORVEX_ERR_ARGUMENT},
      {"empty name",
       [](IF2PackerV2* p) {
         p->OpenPack();
         return p->DeclareField("", 'S', 255, 4);
       },
       KORVEX_ERR_ARGUMENT},
      {"name of 256 bytes",
       [](IF2PackerV2* p) {
         p->OpenPack();
         return p->DeclareField(std::string(256, 'n').c_str(), 'S', 255, 4);
       },
       KORVEX_ERR_ARGUMENT},
      {"null value",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->DeclareField("f", 'S', 255, 4);
         return p->PutString(nullptr);
       },
       KORVEX_ERR_ARGUMENT},
      {"free null", [](IF2PackerV2* p) { return p->FreePackBuf(nullptr); },
       KORVEX_ERR_ARGUMENT},
      {"free a buffer not the packer's",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->ClosePack();
         return p->FreePackBuf(szForeign);
       },
       KORVEX_ERR_ARGUMENT},
      {"free twice",
       [](IF2PackerV2* p) {
         p->OpenPack();
         p->ClosePack();
         void* pBuffer = p->GetPackBuf();
         p->FreePackBuf(pBuffer);
         return p->FreePackBuf(pBuffer);
       },
       KORVEX_ERR_ARGUMENT},
  };
  for (const Case& c : vecCases) {
    SCOPED_TRACE(c.pName);
    // Several cases leave their record open, so the PackRecord below also shows that OpenPack
    // accepts a packer in the middle of a record and starts over.
    Ref<IF2PackerV2> packer(NewPacker(33));
    EXPECT_EQ(c.call(packer.get()), c.iResult);
    // The refused call left the packer sound: the next record packs fully.
    const std::string strPack = PackRecord(packer.get(), kInvestor, 4);
    korvex::DecodedPack pack;
    std::string strError;
    ASSERT_TRUE(
        korvex::DecodePack(strPack.data(), strPack.size(), &pack, &strError))
        << strError;
    ExpectFields(pack, kInvestor, 4);
  }
}

TEST_F(KorvexTest, MessageRefusesCallsOutOfOrderAndBadArguments) {
  Ref<ESBMessage> message(NewESBMessage(0));
  // A start value other than 0 proves that the failing call writes the length itself.
  int iLength = 99;
  EXPECT_EQ(message->GetESBBuffer(&iLength), nullptr);
  EXPECT_EQ(iLength, 0);
  EXPECT_EQ(message->GetFieldByTag(8), nullptr);

  ASSERT_EQ(message->BeginMessage(0, MEMBER_FUNCTION_NO), KORVEX_OK);
  // The message has been begun by now, so the missing length pointer is the one reason left for
  // the refusal.
  EXPECT_EQ(message->GetESBBuffer(nullptr), nullptr);
  ESBMessageField* pField = message->GetFieldByTag(3);
  ASSERT_NE(pField, nullptr);
  ASSERT_EQ(pField->PutBytes("keep", 4), KORVEX_OK);
  EXPECT_EQ(pField->PutBytes("abc", -1), KORVEX_ERR_ARGUMENT);
  EXPECT_EQ(pField->PutBytes(nullptr, 3), KORVEX_ERR_ARGUMENT);

  korvex::DecodedMessage decoded;
  std::string strError;
  // The refused calls left the value alone.
  std::string strMessage = Serialised(message.get());
  ASSERT_TRUE(korvex::DecodeMessage(strMessage.data(), strMessage.size(),
                                    &decoded, &strError))
      << strError;
  std::vector<std::pair<int, std::string>> vecExpected = {{3, "keep"}};
  EXPECT_EQ(decoded.vecTags, vecExpected);

  // A null block of length 0 is an empty value.
  EXPECT_EQ(pField->PutBytes(nullptr, 0), KORVEX_OK);
  strMessage = Serialised(message.get());
  ASSERT_TRUE(korvex::DecodeMessage(strMessage.data(), strMessage.size(),
                                    &decoded, &strError))
      << strError;
  vecExpected = {{3, ""}};
  EXPECT_EQ(decoded.vecTags, vecExpected);
}

// ---------------------------------------------------------------------------
// Decoder

TEST_F(KorvexTest, EveryTruncationOfAValidBufferIsRefused) {
  const std::string strMessage = ReadHexFixture("investor_112237.hex");
  ASSERT_EQ(strMessage.size(), 164u);
  // The pack starts after the 16-byte header and the 8 bytes of tag and length.
  const std::string strPack = strMessage.substr(24);
  korvex::DecodedMessage decoded;
  std::string strError;
  ASSERT_TRUE(DecodeExact(strMessage, strMessage.size(), &decoded, &strError))
      << strError;
  for (size_t n = 0; n < strMessage.size(); ++n) {
    // Cleared in each round, since a reason left from the round before would satisfy the check for
    // a non-empty text.
    strError.clear();
    EXPECT_FALSE(DecodeExact(strMessage, n, &decoded, &strError)) << n;
    EXPECT_FALSE(strError.empty()) << n;
  }
  // In a cut message the tag's length of 140 already exceeds what is left, so the bounds checks
  // inside the pack need cuts of their own.
  for (size_t n = 0; n < strPack.size(); ++n) {
    std::vector<char> vecCopy(strPack.begin(), strPack.begin() + n);
    korvex::DecodedPack pack;
    strError.clear();
    EXPECT_FALSE(korvex::DecodePack(vecCopy.empty() ? "" : vecCopy.data(), n,
                                    &pack, &strError))
        << n;
    EXPECT_FALSE(strError.empty()) << n;
  }
}

// Little-endian pieces for hand-made buffers.
std::string U16(unsigned v) { return std::string{char(v), char(v >> 8)}; }
// The conversion to char keeps the low eight bits of each shifted value, and zero bytes stay in
// the string: 141 becomes 8d 00 00 00.
std::string U32(unsigned v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// Builds what ESBMessage cannot, such as the same tag twice, because GetFieldByTag returns the
// existing field for a known tag. The count in the header is taken from the list, so it agrees
// with the fields that follow.
std::string RawMessage(const std::vector<std::pair<int, std::string>>& tags) {
  std::string s = "KXMG" + U16(1) + U16(static_cast<unsigned>(tags.size())) +
                  U32(0) + U32(INVESTOR_FUNCTION_NO);
  for (const auto& tag : tags) {
    s += U32(static_cast<unsigned>(tag.first)) +
         U32(static_cast<unsigned>(tag.second.size())) + tag.second;
  }
  return s;
}

TEST_F(KorvexTest, DecoderRefusesMalformedBuffers) {
  const std::string strValid = ReadHexFixture("investor_112237.hex");
  const size_t kPack = 24;             // the pack's offset in the message
  // 109 is the 8-byte pack header plus four declarations, each with 10 bytes besides its name
  // (name length 1, type 1, width 4, scale 4): 8 + 40 + 61.
  const size_t kValues = kPack + 109;  // its first value length
  // Overwrites bytes in a copy without changing its length, so the other offsets still hold and a
  // case carries just the damage it names.
  auto Set = [&](size_t nOffset, const std::string& strBytes) {
    std::string s = strValid;
    s.replace(nOffset, strBytes.size(), strBytes);
    return s;
  };
  struct Case {
    const char* pName;
    std::string strBytes;
    const char* pReason;  // a piece of the reason given
  };
  // The tag length 141 appears twice. Alone it claims one byte more than the 140 present; with a
  // byte appended the message adds up again and the fault moves into the pack. 0xFFFFFFFF catches
  // a bounds check done by adding in 32 bits, where 24 + 0xFFFFFFFF wraps to 23. The name length
  // ff claims 255 bytes where 131 are left.
  const std::vector<Case> vecCases = {
      {"wrong magic", Set(0, "KXPK"), "magic"},
      {"unknown version", Set(4, U16(2)), "version 2"},
      {"field count past the end", Set(6, U16(0xFFFF)), "field count 65535"},
      {"field count one too many", Set(6, U16(2)), "field 2"},
      {"tag length one past the end", Set(20, U32(141)), "length 141"},
      {"tag length far past the end", Set(20, U32(0xFFFFFFFF)), "exceeds"},
      {"trailing byte", strValid + '\0',
       "trailing data after the end of the message"},
      {"not a pack under tag 8", Set(kPack, "KXMG"), "pack under tag 8"},
      {"pack version", Set(kPack + 4, U16(9)), "version 9"},
      {"pack field count past the end", Set(kPack + 6, U16(200)),
       "field count 200"},
      {"empty field name", Set(kPack + 8, std::string(1, '\0')), "empty name"},
      {"name past the end", Set(kPack + 8, "\xff"), "declaration truncated"},
      {"value length past the end", Set(kValues, U32(1000)), "length 1000"},
      {"trailing byte inside the pack", Set(20, U32(141)) + '\0',
       "trailing data after the end of the pack"},
      {"tag twice", RawMessage({{5, "a"}, {5, "b"}}), "tag 5 appears"},
      {"empty tag 8", RawMessage({{8, ""}}), "pack under tag 8"},
  };
  for (const Case& c : vecCases) {
    SCOPED_TRACE(c.pName);
    korvex::DecodedMessage decoded;
    std::string strError;
    // A good decode first fills the result, so that the checks after the refusal can tell a
    // cleared result from one that was empty all along.
    ASSERT_TRUE(korvex::DecodeMessage(strValid.data(), strValid.size(),
                                      &decoded, &strError));
    EXPECT_FALSE(
        DecodeExact(c.strBytes, c.strBytes.size(), &decoded, &strError));
    // Matching a piece of the reason makes sure that the buffer was refused for the damage meant
    // and not for some other one.
    EXPECT_NE(strError.find(c.pReason), std::string::npos) << strError;
    // Nothing of the earlier, good decode is left to be mistaken for this one.
    EXPECT_TRUE(decoded.vecTags.empty());
    EXPECT_FALSE(decoded.bHasPack);
    EXPECT_TRUE(decoded.stPack.vecFields.empty());
  }

  korvex::DecodedMessage decoded;
  korvex::DecodedPack pack;
  std::string strError;
  // The lengths given with the null pointers are not zero, so the refusal cannot come from an
  // empty buffer being too short. The last call has a valid buffer and lacks only the place for
  // the result.
  EXPECT_FALSE(korvex::DecodeMessage(nullptr, 16, &decoded, &strError));
  EXPECT_FALSE(korvex::DecodePack(nullptr, 8, &pack, &strError));
  EXPECT_FALSE(korvex::DecodeMessage(strValid.data(), strValid.size(), nullptr,
                                     &strError));
}

TEST_F(KorvexTest, DecoderTakesAMessageWithoutAPack) {
  // An empty value is fine under tag 9, whereas the same under tag 8 is refused above, because
  // only tag 8 has to hold a pack.
  const std::string strMessage = RawMessage({{1, "x"}, {9, std::string()}});
  korvex::DecodedMessage decoded;
  std::string strError;
  ASSERT_TRUE(korvex::DecodeMessage(strMessage.data(), strMessage.size(),
                                    &decoded, &strError))
      << strError;
  EXPECT_EQ(decoded.iFunctionNo, INVESTOR_FUNCTION_NO);
  EXPECT_EQ(decoded.vecTags.size(), 2u);
  EXPECT_FALSE(decoded.bHasPack);
}

}  // namespace
