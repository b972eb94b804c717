#include "host/pass/module_pass.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "host/pass/exit_codes.h"
#include "host/pass/host_module.h"
#include "host/records/record_view.h"
#include "member_feed/held_back_line.h"
#include "platform/platform.h"
#include "roster_feed/roster_quiet.h"
#include "stand_ins/korvex/decoder.h"

namespace {

const size_t kFailuresKept = 20;

// The callbacks are plain functions: they reach the pass under way here.
PassResult* g_pPass = nullptr;

int TAVRINK_CALL OnSend(const char* buffer, int length, int, int, int) {
  if (g_pPass == nullptr) return 0;
  korvex::DecodedMessage message;
  std::string strError;
  const size_t nLength = length > 0 ? static_cast<size_t>(length) : 0;
  const ListFact* pList = nullptr;
  if (buffer != nullptr &&
      korvex::DecodeMessage(buffer, nLength, &message, &strError) &&
      message.bHasPack)
    pList = ListFactOfFunction(message.iFunctionNo);
  const std::vector<korvex::PackField>* pFields =
      pList != nullptr ? &message.stPack.vecFields : nullptr;
  bool bExpected = pFields != nullptr &&
                   pFields->size() == static_cast<size_t>(pList->nFields);
  for (int i = 0; bExpected && i < pList->nFields; ++i)
    bExpected = (*pFields)[i].strName == pList->pFields[i].pName;
  if (!bExpected) {
    ++g_pPass->nUnexpected;
    return 0;
  }
  SentRecord record;
  for (const korvex::PackField& field : message.stPack.vecFields)
    record.push_back(field.strValue);
  g_pPass->vecSent[pList->eKind].push_back(std::move(record));
  return 0;
}

int TAVRINK_CALL OnLog(const char* text, int level, int) {
  if (g_pPass == nullptr) return 0;
  ++g_pPass->mapLogLines[level];
  if (level < 8) return 0;
  const std::string strLine = ShowGbk(text != nullptr ? text : "").strUtf8;
  if (strLine.find(kHeldBackLine) != std::string::npos)
    g_pPass->bHeldBack = true;
  for (auto& stFailure : g_pPass->vecFailures) {
    if (stFailure.first != strLine) continue;
    ++stFailure.second;
    return 0;
  }
  if (g_pPass->vecFailures.size() < kFailuresKept)
    g_pPass->vecFailures.emplace_back(strLine, 1);
  return 0;
}

// Sleeps until kRosterQuietMillis have passed since nLoadedAt on the
// module's own clock, the monotonic one of this process.
void WaitQuietTime(int64_t nLoadedAt, PassResult* pResult) {
  const int64_t nFrom = PlatformMonotonicMillis();
  for (int64_t nNow = nFrom; nNow - nLoadedAt < kRosterQuietMillis;
       nNow = PlatformMonotonicMillis())
    std::this_thread::sleep_for(std::chrono::milliseconds(
        std::min<int64_t>(50, kRosterQuietMillis - (nNow - nLoadedAt))));
  pResult->bQuietWait = true;
  pResult->nQuietWaitMillis = PlatformMonotonicMillis() - nFrom;
}

}  // namespace

int RunModulePass(const std::string& strModule, IHostConfig* pConfig,
                  uint64_t nMaxTicks, uint64_t nQuietTick, PassResult* pResult,
                  std::string* pError) {
  CHostModule module;
  const int iLoad = module.Load(strModule, pError);
  if (iLoad != EXIT_DONE) return iLoad;
  g_pPass = pResult;
  module.CallbackRegister(1, reinterpret_cast<void*>(&OnSend));
  module.CallbackRegister(2, reinterpret_cast<void*>(&OnLog));
  // An exception must not take the program down with the pass: it is what
  // check reports.
  const char* pExport = "InitHQScan";
  try {
    pResult->iInitResult = module.InitHQScan(0, 0, 0, pConfig);
    pExport = "TimeCall";
    int64_t nLoadedAt = 0;
    while (pResult->nTicks < nMaxTicks) {
      if (nQuietTick >= 2 && pResult->nTicks + 1 == nQuietTick)
        WaitQuietTime(nLoadedAt, pResult);
      ++pResult->nTicks;
      const int iCall = module.TimeCall(0);
      if (pResult->nTicks == 1) nLoadedAt = PlatformMonotonicMillis();
      if (iCall == 1) {
        pResult->bComplete = true;
        break;
      }
    }
    pExport = "ReleaseHQScan";
    module.ReleaseHQScan();
  } catch (const std::exception& e) {
    pResult->strException = std::string(pExport) + " threw: " + e.what();
  } catch (...) {
    pResult->strException = std::string(pExport) + " threw an exception";
  }
  g_pPass = nullptr;
  return EXIT_DONE;
}

SentRecord::SentRecord(std::initializer_list<std::string> values) {
  for (const std::string& strValue : values) push_back(strValue);
}

void SentRecord::push_back(const std::string& strValue) {
  const size_t n = strValue.size();
  if (n < 0xFF) {
    m_strBlock.push_back(static_cast<char>(n));
  } else {
    m_strBlock.push_back(static_cast<char>(0xFF));
    for (int k = 0; k < 4; ++k)
      m_strBlock.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
  }
  m_strBlock += strValue;
}

namespace {

// The value at *pAt of a record's block: its start and length; *pAt moves
// past it.
void NextValue(std::string_view strBlock, size_t* pAt, size_t* pStart,
               size_t* pLength) {
  size_t at = *pAt;
  size_t n = static_cast<unsigned char>(strBlock[at++]);
  if (n == 0xFF) {
    n = 0;
    for (int k = 0; k < 4; ++k)
      n |= static_cast<size_t>(static_cast<unsigned char>(strBlock[at++]))
           << (8 * k);
  }
  *pStart = at;
  *pLength = n;
  *pAt = at + n;
}

std::string_view ValueOfBlock(std::string_view strBlock, size_t i) {
  size_t at = 0, start = 0, length = 0;
  for (size_t k = 0; k <= i; ++k) NextValue(strBlock, &at, &start, &length);
  return strBlock.substr(start, length);
}

const size_t kChunkBytes = 1 << 20;

}  // namespace

size_t SentRecord::size() const {
  size_t n = 0, at = 0, start = 0, length = 0;
  for (; at < m_strBlock.size(); ++n)
    NextValue(m_strBlock, &at, &start, &length);
  return n;
}

std::string SentRecord::operator[](size_t i) const {
  return std::string(Value(i));
}

std::string_view SentRecord::Value(size_t i) const {
  return ValueOfBlock(m_strBlock, i);
}

std::vector<std::string> SentRecord::Values() const {
  std::vector<std::string> vecValues;
  size_t at = 0, start = 0, length = 0;
  while (at < m_strBlock.size()) {
    NextValue(m_strBlock, &at, &start, &length);
    vecValues.push_back(m_strBlock.substr(start, length));
  }
  return vecValues;
}

SentList::SentList(std::initializer_list<SentRecord> records) {
  for (const SentRecord& record : records) push_back(record);
}

void SentList::push_back(const SentRecord& record) {
  const std::string& strBlock = record.m_strBlock;
  const size_t nNeed = 4 + strBlock.size();
  if (m_vecChunks.empty() ||
      m_vecChunks.back().capacity() - m_vecChunks.back().size() < nNeed) {
    m_vecChunks.emplace_back();
    m_vecChunks.back().reserve(std::max(kChunkBytes, nNeed));
  }
  std::string& strChunk = m_vecChunks.back();
  m_vecAt.push_back((static_cast<uint64_t>(m_vecChunks.size() - 1) << 32) |
                    strChunk.size());
  const size_t n = strBlock.size();
  for (int k = 0; k < 4; ++k)
    strChunk.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
  strChunk += strBlock;
}

std::string_view SentList::Block(size_t i) const {
  const std::string& strChunk = m_vecChunks[m_vecAt[i] >> 32];
  const size_t at = static_cast<size_t>(m_vecAt[i] & 0xFFFFFFFFu);
  size_t n = 0;
  for (int k = 0; k < 4; ++k)
    n |= static_cast<size_t>(static_cast<unsigned char>(strChunk[at + k]))
         << (8 * k);
  return std::string_view(strChunk).substr(at + 4, n);
}

SentRecord SentList::operator[](size_t i) const {
  SentRecord record;
  record.m_strBlock = std::string(Block(i));
  return record;
}

std::string_view SentList::Value(size_t i, size_t iField) const {
  return ValueOfBlock(Block(i), iField);
}

void SentList::clear() {
  std::vector<std::string>().swap(m_vecChunks);
  std::vector<uint64_t>().swap(m_vecAt);
}
