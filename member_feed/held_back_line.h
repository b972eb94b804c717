// The start of the member feed's failure line while the trading-date check
// holds its list back; the feed logs it with the file's path and the rest of
// the text after it, and the host program tells a held-back list by it.
// Header-only, so its bytes are those of the including code's text
// encoding: GBK in the module, UTF-8 in the host program.
#ifndef TAVRINK_MEMBER_FEED_HELD_BACK_LINE_H_
#define TAVRINK_MEMBER_FEED_HELD_BACK_LINE_H_

inline constexpr char kHeldBackLine[] = "[CDealXyhg::DealTimeCall]校验";

#endif  // TAVRINK_MEMBER_FEED_HELD_BACK_LINE_H_
