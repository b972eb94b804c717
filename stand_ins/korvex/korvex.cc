// PLACEHOLDER until the stand-in lands.
#include "common/messaging.h"
#include "stand_ins/korvex/korvex_control.h"
extern "C" {
IF2PackerV2* TAVRINK_CALL NewPacker(int) { return nullptr; }
ESBMessage* TAVRINK_CALL NewESBMessage(int) { return nullptr; }
void TAVRINK_CALL KorvexSetFault(int) {}
int TAVRINK_CALL KorvexLiveObjects(void) { return 0; }
}
