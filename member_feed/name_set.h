// The member reader's table of one start tag's attribute names, to find a
// name given twice in time linear in the names, whatever a file's writer
// chooses them to be.
//  - Names are hashed with SipHash-1-3 under a key drawn for each table from
//    what a file's writer cannot know (the moment and the addresses of the
//    parse), so no file can be made of names that crowd into the same
//    slots.
//  - Clear() costs what the last tag put in, not the largest table the
//    parse has made: a parse of many elements pays for its attributes only.
//  - The names are not copied: each must stay where it is while the table
//    holds it.
//  - A slot allocation that fails throws std::bad_alloc; the table stays
//    whole and can be cleared or destroyed.
#ifndef TAVRINK_MEMBER_FEED_NAME_SET_H_
#define TAVRINK_MEMBER_FEED_NAME_SET_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// SipHash-1-3 of the n bytes at p under the key (k0, k1): a keyed hash whose
// collisions cannot be found without the key.
uint64_t SipHash13(uint64_t k0, uint64_t k1, const char* p, size_t n);

class NameSet {
 public:
  // pSeed: any address of the parse, one of the key's sources.
  explicit NameSet(const void* pSeed);

  // Empties the set; a no-op when it is empty.
  void Clear();
  // Adds the name; false when it is in the set already.
  bool Insert(std::string_view name);

  // Test hook: the slots that every table of this process has looked at,
  // written or cleared so far. It grows linearly with the names inserted,
  // however they are spread over the tags.
  static uint64_t Work();

 private:
  struct Slot {
    const char* pName;  // null: free
    uint32_t nName;
    uint32_t nHash;  // the hash's low 32 bits, which place the name
  };
  static const size_t kFirstSlots = 16;

  // Doubles the table (kept at most half full).
  void Grow();

  uint64_t m_k0;
  uint64_t m_k1;
  std::vector<Slot> m_vecSlots;
  size_t m_nUsed = 0;
};

#endif  // TAVRINK_MEMBER_FEED_NAME_SET_H_
