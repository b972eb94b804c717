// What the stand-in's files share inside the library: the fault in force,
// the live-object count and the object factories. Not exported.
#ifndef TAVRINK_STAND_INS_KORVEX_KORVEX_INTERNAL_H_
#define TAVRINK_STAND_INS_KORVEX_KORVEX_INTERNAL_H_

#include <climits>

#include "host_link/messaging.h"
#include "stand_ins/korvex/korvex_control.h"

namespace korvex {

// The KorvexFault in force.
int CurrentFault();

// Every packer and message calls these once from its constructor and once
// from its destructor.
void CountCreated();
void CountFreed();

// The reference count of one packer or message: 0 at creation. A release
// without a reference held frees nothing, so that the object stays alive for
// whoever owns it and the count never goes below zero.
class CRefCount {
 public:
  // The new count, or KORVEX_ERR_LIMIT.
  int Add() { return m_iCount == INT_MAX ? KORVEX_ERR_LIMIT : ++m_iCount; }
  // The new count (0: the object must free itself), or KORVEX_ERR_ORDER.
  int Release() { return m_iCount <= 0 ? KORVEX_ERR_ORDER : --m_iCount; }

 private:
  int m_iCount = 0;
};

// New objects with a reference count of 0, or null when out of memory.
IF2PackerV2* CreatePacker();
ESBMessage* CreateMessage();

}  // namespace korvex

#endif  // TAVRINK_STAND_INS_KORVEX_KORVEX_INTERNAL_H_
