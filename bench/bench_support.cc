#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// ---- Heap accounting --------------------------------------------------------
// Each block carries its size in a header in front of it; aligned blocks
// keep the header one alignment unit in front, so that the user's pointer
// keeps the alignment asked for.

namespace {

size_t g_nHeapLive = 0;
size_t g_nHeapPeak = 0;
size_t g_nNewCalls = 0;
const size_t kHeader = alignof(std::max_align_t);

void Count(size_t n) {
  ++g_nNewCalls;
  g_nHeapLive += n;
  if (g_nHeapLive > g_nHeapPeak) g_nHeapPeak = g_nHeapLive;
}

void* CountedAlloc(size_t n) {
  char* p = static_cast<char*>(malloc(n + kHeader));
  if (p == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(p) = n;
  Count(n);
  return p + kHeader;
}

void CountedFree(void* pUser) {
  if (pUser == nullptr) return;
  char* p = static_cast<char*>(pUser) - kHeader;
  g_nHeapLive -= *reinterpret_cast<size_t*>(p);
  free(p);
}

size_t AlignedOffset(std::align_val_t a) {
  return std::max(static_cast<size_t>(a), kHeader);
}

void* CountedAlignedAlloc(size_t n, std::align_val_t a) {
  const size_t nOffset = AlignedOffset(a);
  // aligned_alloc wants a multiple of the alignment.
  const size_t nTotal = (n + nOffset + nOffset - 1) / nOffset * nOffset;
  char* p = static_cast<char*>(aligned_alloc(nOffset, nTotal));
  if (p == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(p) = n;
  Count(n);
  return p + nOffset;
}

void CountedAlignedFree(void* pUser, std::align_val_t a) {
  if (pUser == nullptr) return;
  char* p = static_cast<char*>(pUser) - AlignedOffset(a);
  g_nHeapLive -= *reinterpret_cast<size_t*>(p);
  free(p);
}

void* OrThrow(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t n) { return OrThrow(CountedAlloc(n)); }
void* operator new[](size_t n) { return OrThrow(CountedAlloc(n)); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}

void* operator new(size_t n, std::align_val_t a) {
  return OrThrow(CountedAlignedAlloc(n, a));
}
void* operator new[](size_t n, std::align_val_t a) {
  return OrThrow(CountedAlignedAlloc(n, a));
}
void* operator new(size_t n, std::align_val_t a,
                   const std::nothrow_t&) noexcept {
  return CountedAlignedAlloc(n, a);
}
void* operator new[](size_t n, std::align_val_t a,
                     const std::nothrow_t&) noexcept {
  return CountedAlignedAlloc(n, a);
}
void operator delete(void* p, std::align_val_t a) noexcept {
  CountedAlignedFree(p, a);
}
void operator delete[](void* p, std::align_val_t a) noexcept {
  CountedAlignedFree(p, a);
}
void operator delete(void* p, size_t, std::align_val_t a) noexcept {
  CountedAlignedFree(p, a);
}
void operator delete[](void* p, size_t, std::align_val_t a) noexcept {
  CountedAlignedFree(p, a);
}
void operator delete(void* p, std::align_val_t a,
                     const std::nothrow_t&) noexcept {
  CountedAlignedFree(p, a);
}
void operator delete[](void* p, std::align_val_t a,
                       const std::nothrow_t&) noexcept {
  CountedAlignedFree(p, a);
}

namespace tavrink_bench {

size_t HeapLive() { return g_nHeapLive; }
size_t HeapPeak() { return g_nHeapPeak; }
void ResetHeapPeak() { g_nHeapPeak = g_nHeapLive; }
size_t HeapNewCalls() { return g_nNewCalls; }

// ---- Timing
// -------------------------------------------------------------------

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double NsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

// ---- Generated files --------------------------------------------------------

namespace {

FILE* OpenOrExit(const std::string& path) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) {
    perror(path.c_str());
    exit(1);
  }
  return f;
}

// Writes out in blocks of about a MiB; returns the bytes written.
class CBlockWriter {
 public:
  explicit CBlockWriter(const std::string& path) : m_f(OpenOrExit(path)) {
    m_out.reserve(kBlock + 4096);
  }
  void Append(const char* p, size_t n) {
    m_out.append(p, n);
    if (m_out.size() >= kBlock) Flush();
  }
  void Append(const std::string& s) { Append(s.data(), s.size()); }
  size_t Close() {
    Flush();
    if (fclose(m_f) != 0) {
      perror("fclose");
      exit(1);
    }
    return m_nTotal;
  }

 private:
  static const size_t kBlock = 1 << 20;
  void Flush() {
    if (fwrite(m_out.data(), 1, m_out.size(), m_f) != m_out.size()) {
      perror("fwrite");
      exit(1);
    }
    m_nTotal += m_out.size();
    m_out.clear();
  }
  FILE* m_f;
  std::string m_out;
  size_t m_nTotal = 0;
};

unsigned NextRandom(unsigned* pSeed) {
  *pSeed = *pSeed * 1103515245u + 12345u;
  return *pSeed >> 16;
}

}  // namespace

size_t WriteInvestorFile(const std::string& path, int nLines, bool bCrLf) {
  CBlockWriter out(path);
  unsigned seed = 12345;
  char line[256];
  for (int i = 0; i < nLines; ++i) {
    const int nPad = static_cast<int>(NextRandom(&seed) % 24);
    // "投资者" in GBK, then a Latin tail.
    const int n = snprintf(
        line, sizeof(line),
        "I%09d\tA%05d\t\xCD\xB6\xD7\xCA\xD5\xDF Investment %.*s%06d\t%02d%s", i,
        i % 100000, nPad, "Co Ltd Holdings Partners", i % 997, i % 13,
        bCrLf ? "\r\n" : "\n");
    out.Append(line, static_cast<size_t>(n));
  }
  return out.Close();
}

size_t WriteTraderFile(const std::string& path, int nLines) {
  CBlockWriter out(path);
  unsigned seed = 54321;
  char line[256];
  for (int i = 0; i < nLines; ++i) {
    const int nPad = static_cast<int>(NextRandom(&seed) % 12);
    // "交易员" in GBK, then a Latin tail.
    const int n =
        snprintf(line, sizeof(line),
                 "T%07d\t\xBD\xBB\xD2\xD7\xD4\xB1 Trader "
                 "%.*s%06d\tA%05d\n",
                 i % 10000000, nPad, "Desk Room Floor", i % 9973, i % 100000);
    out.Append(line, static_cast<size_t>(n));
  }
  return out.Close();
}

size_t WriteMemberFile(const std::string& path, int nMembers) {
  static const char* const kSyllables[] = {
      "中", "国", "工", "商", "农", "业", "建", "设", "交", "通", "招",
      "兴", "光", "大", "华", "夏", "民", "生", "浦", "发", "平", "安",
      "北", "京", "上", "海", "广", "州", "深", "圳", "证", "券", "信",
      "托", "基", "金", "保", "险", "投", "资", "管", "理", "财", "富"};
  const size_t nSyllables = sizeof(kSyllables) / sizeof(kSyllables[0]);
  CBlockWriter out(path);
  out.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MemberList>\n");
  unsigned seed = 12345;
  for (int i = 0; i < nMembers; ++i) {
    // A permutation of 0..nMembers-1 spread over six digits.
    const unsigned id =
        100000u +
        static_cast<unsigned>((static_cast<unsigned long long>(i) * 7919u) %
                              static_cast<unsigned>(nMembers));
    std::string shortName, name;
    const unsigned nShort = 2 + NextRandom(&seed) % 5;
    for (unsigned k = 0; k < nShort; ++k)
      shortName += kSyllables[NextRandom(&seed) % nSyllables];
    name = shortName;
    const unsigned nMore = 4 + NextRandom(&seed) % 12;
    for (unsigned k = 0; k < nMore; ++k)
      name += kSyllables[NextRandom(&seed) % nSyllables];
    name += "股份有限公司";
    char szId[16];
    snprintf(szId, sizeof(szId), "%06u", id);
    out.Append("  <Member>\n    <MemberID>" + std::string(szId) +
               "</MemberID>\n    <MemberShortName>" + shortName +
               "</MemberShortName>\n    <MemberName>" + name +
               "</MemberName>\n  </Member>\n");
  }
  out.Append("</MemberList>\n");
  return out.Close();
}

// ---- Output -----------------------------------------------------------------

std::string Thousands(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string Fixed(double d, int nDecimals) {
  char sz[64];
  snprintf(sz, sizeof(sz), "%.*f", nDecimals, d);
  return sz;
}

std::string Size(double dBytes) {
  if (dBytes < 1024.0 * 1024.0) return Fixed(dBytes / 1024.0, 0) + " KiB";
  return Fixed(dBytes / (1024.0 * 1024.0), 1) + " MiB";
}

void CSummary::Add(int iGroup, const std::string& strBenchmark,
                   const std::string& strSize, const std::string& strMeasured,
                   const std::string& strAgainst, double dRatio, double dGoal) {
  std::string strGoal;
  if (dGoal > 0) {
    // The goal as written: "3", "1.5", "1.25".
    std::string strBound = Fixed(dGoal, 2);
    while (strBound.back() == '0') strBound.pop_back();
    if (strBound.back() == '.') strBound.pop_back();
    strGoal = "≤ " + strBound + (dRatio <= dGoal ? ", met" : ", MISSED");
  }
  m_vecRows.push_back({iGroup, "| " + strBenchmark + " | " + strSize + " | " +
                                   strMeasured + " | " + strAgainst + " | " +
                                   Fixed(dRatio, 2) + " | " + strGoal + " |"});
}

bool CSummary::Write() const {
  if (m_strPath.empty()) return true;
  std::vector<Row> rows = m_vecRows;
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.iGroup < b.iGroup;
  });
  FILE* f = fopen(m_strPath.c_str(), "a");
  if (f == nullptr) {
    perror(m_strPath.c_str());
    return false;
  }
  for (const Row& row : rows) fprintf(f, "%s\n", row.strLine.c_str());
  return fclose(f) == 0;
}

}  // namespace tavrink_bench
