// Loading the member file against the parser's own cost, on member files of
// 1,000, 10,000 and 100,000 members, each measured in this one run on the
// same warm file:
//   - the feed's PrepareXyhgLend (records, identifier order, two UTF-8 to
//     GBK conversions per member) against a reference: the bare parse of
//     the file by the module's XML reader and the same element walk over
//     the member texts, without records (goal: at most 1.2 for a day's full
//     member list); and, for information, against TinyXML's bare parse and
//     the same walk;
//   - the feed's peak heap against the file size, and against the
//     reference's peak (heap bytes live at the peak, counted by a replaced
//     operator new, through which the parser allocates too);
//   - the reader on a file of many attributes against a plain file of the
//     same size (see BM_ManyAttributes).
//
// Usage: tavrink_member_load_bench [--dir D] [Google Benchmark's options]
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "host_link/host_api.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_xml.h"

namespace {

using namespace tavrink_bench;

const int kRuns = 7;  // side-by-side pairs per size
// The size the time goal is set for: a day's full member list. On smaller
// files the feed's fixed costs (its own read, the nesting scan) weigh more,
// and the ratio is shown for the growth only.
const int kFullList = 100000;

// The file of the benchmark running, made anew when its size changes.
struct MemberFile {
  int nMembers = 0;
  size_t nBytes = 0;
  std::string strPath = TempPath("members.xml");
  ~MemberFile() { remove(strPath.c_str()); }
};

const MemberFile& FileFor(const benchmark::State& state) {
  static MemberFile file;
  const int nMembers = static_cast<int>(state.range(0));
  if (file.nMembers != nMembers) {
    file.nBytes = WriteMemberFile(file.strPath, nMembers);
    file.nMembers = nMembers;
  }
  return file;
}

// A reference: a bare parse and walk of the file, touching every text the
// feed reads, true when it read the file.
struct Reference {
  const char* pName;      // as the table names it
  const char* pPeakName;  // its heap peak, as the table names it
  bool (*pLoadAndWalk)(const std::string& path);
  double dGoal;  // for the time at the full list; 0 none
};

bool ReaderLoadAndWalk(const std::string& path) {
  CMemberXmlDocument doc;
  if (!doc.LoadFile(path.c_str())) return false;
  const CMemberXmlElement* pRoot = doc.RootElement();
  if (pRoot == nullptr) return false;
  size_t nBytes = 0;
  for (const CMemberXmlElement* pMember = pRoot->FirstChildElement("Member");
       pMember != nullptr; pMember = pMember->NextSiblingElement()) {
    for (const char* pName : {"MemberID", "MemberShortName", "MemberName"}) {
      const CMemberXmlElement* pChild = pMember->FirstChildElement(pName);
      const char* pText = pChild ? pChild->GetText() : nullptr;
      if (pText) nBytes += strlen(pText);
    }
  }
  benchmark::DoNotOptimize(nBytes);
  return nBytes > 0;
}

// TinyXML, for comparison with the module's reader.
bool TinyXmlLoadAndWalk(const std::string& path) {
  TiXmlDocument doc(path.c_str());
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  const bool bLoaded = doc.LoadFile(f, TIXML_ENCODING_UTF8);
  fclose(f);
  const TiXmlElement* pRoot = doc.RootElement();
  if (!bLoaded || pRoot == nullptr) return false;
  size_t nBytes = 0;
  for (const TiXmlElement* pMember = pRoot->FirstChildElement("Member");
       pMember != nullptr; pMember = pMember->NextSiblingElement()) {
    for (const char* pName : {"MemberID", "MemberShortName", "MemberName"}) {
      const TiXmlElement* pChild = pMember->FirstChildElement(pName);
      const char* pText = pChild ? pChild->GetText() : nullptr;
      if (pText) nBytes += strlen(pText);
    }
  }
  benchmark::DoNotOptimize(nBytes);
  return nBytes > 0;
}

const Reference kReader = {"reader LoadFile + walk", "reader's peak",
                           &ReaderLoadAndWalk, 1.2};
const Reference kTinyXml = {"TinyXML LoadFile + walk", "TinyXML's peak",
                            &TinyXmlLoadAndWalk, 0};

// One load through a new feed: its seconds, negative when it failed.
// Making the feed and freeing its records are not part of it. *pPeak and
// *pnRecords, when given, get the load's peak heap and the heap the records
// keep.
double LoadSeconds(const std::string& path, size_t* pPeak, size_t* pnRecords) {
  PathConfig config(path);
  CDealXyhg* pFeed = new CDealXyhg(&config);
  // Warms the one-time GBK table, so that no load is charged with it.
  char szWarm[XYHG_TEXT_BUFFER];
  pFeed->Utf8ToAnsi("\xe4\xb8\xad", szWarm);
  const size_t nBase = HeapLive();
  ResetHeapPeak();
  const Clock::time_point t0 = Clock::now();
  const bool bLoaded = pFeed->PrepareXyhgLend() == 0;
  const double d = std::chrono::duration<double>(Clock::now() - t0).count();
  if (pPeak != nullptr) *pPeak = HeapPeak() - nBase;
  if (pnRecords != nullptr) *pnRecords = HeapLive() - nBase;
  delete pFeed;
  return bLoaded ? d : -1;
}

void BM_LoadTime(benchmark::State& state, Reference reference) {
  const MemberFile& file = FileFor(state);
  const Seconds s = TimeSideBySide(
      state, [&] { return LoadSeconds(file.strPath, nullptr, nullptr); },
      [&] { return reference.pLoadAndWalk(file.strPath); });
  SetRow(state, "PrepareXyhgLend", s.dMeasured * 1e3, reference.pName,
         s.dAgainst * 1e3, kMs,
         file.nMembers >= kFullList ? reference.dGoal : 0);
}

// The feed's peak against the file size (pReference null) or against the
// reference's peak. The records it keeps are a counter.
void BM_LoadHeap(benchmark::State& state, const Reference* pReference) {
  const MemberFile& file = FileFor(state);
  size_t nPeak = 0, nRecords = 0, nAgainst = file.nBytes;
  for (auto _ : state) {
    if (pReference != nullptr) {
      const size_t nBase = HeapLive();
      ResetHeapPeak();
      if (!pReference->pLoadAndWalk(file.strPath))
        Fail("the reference did not read the member file");
      nAgainst = HeapPeak() - nBase;
    }
    if (LoadSeconds(file.strPath, &nPeak, &nRecords) < 0)
      Fail("PrepareXyhgLend failed");
  }
  state.counters["records kept / file"] =
      static_cast<double>(nRecords) / file.nBytes;
  SetRow(state, "peak heap", nPeak,
         pReference != nullptr ? pReference->pPeakName : "file", nAgainst,
         kBytes);
}

// The reader on a crafted file beside a plain one of the same size: one
// element with N attributes, then N / 10 members, against a member file
// padded to the same bytes. Both are linear in their size, so the ratio
// stays flat as N grows (goal: at most 8, the name table's hashing and its
// cache misses, and at most twice its value at the smallest size); a
// reader whose work grew with the attributes times the elements would show
// it growing a hundredfold.
struct CraftedPair {
  long nAttributes = 0;
  std::string strCrafted = TempPath("many-attributes.xml");
  std::string strPlain = TempPath("same-size.xml");
  ~CraftedPair() {
    remove(strCrafted.c_str());
    remove(strPlain.c_str());
  }
};

size_t WriteBytes(const std::string& path, const std::string& s,
                  const char* pMode) {
  FILE* f = fopen(path.c_str(), pMode);
  if (f == nullptr || fwrite(s.data(), 1, s.size(), f) != s.size())
    Fail("cannot write " + path);
  fclose(f);
  return s.size();
}

const CraftedPair& PairFor(const benchmark::State& state) {
  static CraftedPair pair;
  const long n = static_cast<long>(state.range(0));
  if (pair.nAttributes == n) return pair;
  std::string s = "<MemberList";
  for (long i = 0; i < n; ++i) s += " a" + std::to_string(i) + "=''";
  s += ">\n";
  for (long i = 0; i < n / 10; ++i)
    s += "<Member><MemberID>" + std::to_string(i) + "</MemberID></Member>\n";
  s += "</MemberList>\n";
  const size_t nCrafted = WriteBytes(pair.strCrafted, s, "wb");
  // As many members as fit, then a comment up to the same size.
  const size_t nPerMember = WriteMemberFile(pair.strPlain, 1000) / 1000 + 1;
  int nMembers = static_cast<int>(nCrafted / nPerMember);
  size_t nPlain;
  while ((nPlain = WriteMemberFile(pair.strPlain, nMembers)) + 8 > nCrafted)
    nMembers -= nMembers / 100 + 1;
  WriteBytes(pair.strPlain,
             "<!--" + std::string(nCrafted - nPlain - 8, 'x') + "-->\n", "ab");
  pair.nAttributes = n;
  return pair;
}

bool ReaderLoads(const std::string& path) {
  CMemberXmlDocument doc;
  return doc.LoadFile(path.c_str()) && doc.RootElement() != nullptr;
}

void BM_ManyAttributes(benchmark::State& state) {
  const CraftedPair& pair = PairFor(state);
  const Seconds s = TimeSideBySide(
      state, [&] { return ReaderLoads(pair.strCrafted); },
      [&] { return ReaderLoads(pair.strPlain); });
  SetRow(state, "reader LoadFile, crafted", s.dMeasured * 1e3,
         "same size, plain", s.dAgainst * 1e3, kMs, 8, 2);
}

Benchmark* Register(Benchmark* p) {
  return Sizes(p, "members", 1000)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Reference* pReference : {&kReader, &kTinyXml})
    SideBySide(Register(benchmark::RegisterBenchmark("member load", BM_LoadTime,
                                                     *pReference)),
               kRuns);
  Once(Register(benchmark::RegisterBenchmark(
      "member load", BM_LoadHeap, static_cast<const Reference*>(nullptr))));
  for (const Reference* pReference : {&kReader, &kTinyXml})
    Once(Register(
        benchmark::RegisterBenchmark("member load", BM_LoadHeap, pReference)));
  SideBySide(
      Sizes(benchmark::RegisterBenchmark("many attributes", BM_ManyAttributes),
            "attributes", 10000)
          ->Unit(benchmark::kMillisecond),
      kRuns);
  return RunBenchmarks(argc, argv, nullptr);
}
