// What the stand-in's files share inside the library: the fault in force,
// the live-object count and the object factories. Not exported.
#ifndef TAVRINK_STAND_INS_KORVEX_KORVEX_INTERNAL_H_
#define TAVRINK_STAND_INS_KORVEX_KORVEX_INTERNAL_H_

#include "common/messaging.h"

namespace korvex {

// The KorvexFault in force.
int CurrentFault();

// Every packer and message calls these once from its constructor and once
// from its destructor.
void CountCreated();
void CountFreed();

// New objects with a reference count of 0, or null when out of memory.
IF2PackerV2* CreatePacker();
ESBMessage* CreateMessage();

}  // namespace korvex

#endif  // TAVRINK_STAND_INS_KORVEX_KORVEX_INTERNAL_H_
