// The set-up and release that every feed shares: its packer and bus message
// (counted references) and its file path.
#ifndef TAVRINK_COMMON_FEED_SETUP_H_
#define TAVRINK_COMMON_FEED_SETUP_H_

#include "host_link/messaging.h"

// A feed's Init: creates the packer (NewPacker(33)) and the bus message
// (NewESBMessage(0)) that are still missing, each with one AddReference;
// then, for a configured path, resolves its date templates in place and
// checks that something exists under it. pTag opens every line, as the
// feed's own lines do ("[CDealXyhg::Init]", "[DealJyxx::Init]"). Results:
// 0 ready (also with an empty path, logged at level 2), -1 no packer, -2 no
// bus message (level 8), -3 templates not resolved (level 8), -4 nothing
// under the path (level 4). Stops at the first failure; what was created
// before it stays with the feed.
int SetUpFeedMessaging(const char* pTag, IF2PackerV2*& pPacker,
                       ESBMessage*& pMessage, char* pFilePath);

// A feed's release: frees the packer's last pack buffer, releases both
// references and forgets them.
void ReleaseFeedMessaging(IF2PackerV2*& pPacker, ESBMessage*& pMessage);

#endif  // TAVRINK_COMMON_FEED_SETUP_H_
