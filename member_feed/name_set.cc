/*
 * Keeps names in an open-addressed table probed slot by slot: Insert hashes a name under the
 * table's own key, starts at the slot its low bits pick and stops at the same name or at a free
 * slot. It grows the table before probing, so free slots remain and each probe ends. Slots touched
 * by all tables go into one shared counter, which Work returns.
 */
#include "member_feed/name_set.h"

#include <cstring>

#include "platform/platform.h"

namespace {

uint64_t g_nNameWork = 0;

inline uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

}  // namespace

uint64_t SipHash13(uint64_t k0, uint64_t k1, const char* p, size_t n) {
  uint64_t v0 = k0 ^ 0x736f6d6570736575ULL, v1 = k1 ^ 0x646f72616e646f6dULL;
  uint64_t v2 = k0 ^ 0x6c7967656e657261ULL, v3 = k1 ^ 0x7465646279746573ULL;
  auto round = [&] {
    v0 += v1;
    v1 = Rotl(v1, 13) ^ v0;
    v0 = Rotl(v0, 32);
    v2 += v3;
    v3 = Rotl(v3, 16) ^ v2;
    v0 += v3;
    v3 = Rotl(v3, 21) ^ v0;
    v2 += v1;
    v1 = Rotl(v1, 17) ^ v2;
    v2 = Rotl(v2, 32);
  };
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  const size_t nWhole = n & ~static_cast<size_t>(7);
  for (size_t i = 0; i < nWhole; i += 8) {
    uint64_t m = 0;
    for (int j = 7; j >= 0; --j) m = (m << 8) | u[i + j];
    v3 ^= m;
    round();
    v0 ^= m;
  }
  // The last word carries the length's low byte on top and the 0 to 7 left-over bytes below: for n
  // = 10, bytes 8 and 9 fill bits 0 to 15 and the 10 sits in bits 56 to 63.
  uint64_t m = static_cast<uint64_t>(n) << 56;
  for (size_t j = n - nWhole; j > 0; --j)
    m |= static_cast<uint64_t>(u[nWhole + j - 1]) << (8 * (j - 1));
  v3 ^= m;
  round();
  v0 ^= m;
  v2 ^= 0xFF;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

NameSet::NameSet(const void* pSeed) {
  static uint64_t nTables = 0;
  // The running count gives two tables different seeds even when they are made in the same
  // millisecond at the same address.
  const uint64_t nSeed[] = {
      static_cast<uint64_t>(PlatformMonotonicMillis()),
      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pSeed)),
      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&nTables)), ++nTables};
  const char* pBytes = reinterpret_cast<const char*>(nSeed);
  m_k0 = SipHash13(0x0706050403020100ULL, 0x0F0E0D0C0B0A0908ULL, pBytes,
                   sizeof(nSeed));
  m_k1 = SipHash13(m_k0, ~m_k0, pBytes, sizeof(nSeed));
}

void NameSet::Clear() {
  if (m_nUsed == 0) return;
  m_vecSlots.assign(kFirstSlots, Slot{nullptr, 0, 0});
  g_nNameWork += kFirstSlots;
  m_nUsed = 0;
}

bool NameSet::Insert(std::string_view name) {
  // A table without slots gets its first 16 here; the ninth name (18 > 16) takes it to 32.
  if ((m_nUsed + 1) * 2 > m_vecSlots.size()) Grow();
  const uint64_t nHash = SipHash13(m_k0, m_k1, name.data(), name.size());
  const uint32_t nShort = static_cast<uint32_t>(nHash);
  const size_t nMask = m_vecSlots.size() - 1;
  for (size_t i = nShort & nMask;; i = (i + 1) & nMask) {
    ++g_nNameWork;
    Slot& slot = m_vecSlots[i];
    if (slot.pName == nullptr) {
      slot = Slot{name.data(), static_cast<uint32_t>(name.size()), nShort};
      ++m_nUsed;
      return true;
    }
    if (slot.nHash == nShort && slot.nName == name.size() &&
        memcmp(slot.pName, name.data(), name.size()) == 0)
      return false;
  }
}

uint64_t NameSet::Work() { return g_nNameWork; }

void NameSet::Grow() {
  std::vector<Slot> vecOld;
  vecOld.swap(m_vecSlots);
  const size_t nSlots =
      vecOld.size() < kFirstSlots ? kFirstSlots : 2 * vecOld.size();
  m_vecSlots.assign(nSlots, Slot{nullptr, 0, 0});
  g_nNameWork += nSlots;
  m_nUsed = 0;
  // The names are distinct and keep their hashes: each goes to the first
  // free slot from its hash on, without hashing or comparing again.
  const size_t nMask = nSlots - 1;
  for (const Slot& slot : vecOld) {
    ++g_nNameWork;
    if (slot.pName == nullptr) continue;
    // The wider mask moves names: hash 19 started at slot 3 of 16 and now starts at slot 19 of 32.
    size_t i = slot.nHash & nMask;
    for (; m_vecSlots[i].pName != nullptr; i = (i + 1) & nMask) ++g_nNameWork;
    ++g_nNameWork;
    m_vecSlots[i] = slot;
    ++m_nUsed;
  }
}
