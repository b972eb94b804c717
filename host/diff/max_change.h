// The limits of --max-change [LIST:][KIND=]PCT as set: how much of the
// day before's records a list may add, remove or change. change_limits.h
// judges two days by them.
#ifndef TAVRINK_HOST_DIFF_MAX_CHANGE_H_
#define TAVRINK_HOST_DIFF_MAX_CHANGE_H_

#include <string>
#include <vector>

#include "host/records/list_facts.h"
#include "host/records/setting_from.h"

// What a limit counts: every kind of change together (a bare PCT: the
// records added, removed and changed, and the list's shrinking), or one.
enum LimitKind { LIMIT_TOTAL, LIMIT_ADDED, LIMIT_REMOVED, LIMIT_CHANGED };
const int kLimitKindCount = 4;

// "total", "added", "removed", "changed": the names of the policy file's
// keys.
const char* LimitKindName(LimitKind eKind);

// The limits set, each for every list or for one, each with its source.
// Each kind of change of a list is judged by one limit, the most specific
// that is set: the list's own for the kind, else the list's total, else
// every list's for the kind, else every list's total. Of two settings of
// one scope and kind, the one from the stronger source wins (or of the same
// source the later one).
struct ChangeLimits {
  static constexpr int kEveryList = kListCount;

  struct Entry {
    bool bSet = false;
    double dPercent = 0;
    SettingFrom eFrom = FROM_DEFAULT;
  };
  // By scope (a ListKind, or kEveryList) and kind.
  Entry entries[kListCount + 1][kLimitKindCount];

  // Applies "[LIST:][KIND=]PCT" from eSource; false, with the reason in
  // *pError, for an unknown list or kind or a PCT that is not a number of 0
  // or more. strOrigin names where the item was written.
  bool Set(const std::string& strItem, SettingFrom eSource,
           const std::string& strOrigin, std::string* pError);
  // Sets one entry, unless a stronger source set it before.
  void Put(int iScope, LimitKind eKind, double dPercent, SettingFrom eSource);
  // Any limit set.
  bool Any() const;
  // The limit that judges eKind (added, removed or changed) of eList, and
  // where it is set (*pScope, *pFound); null when none is.
  const Entry* For(ListKind eList, LimitKind eKind, int* pScope,
                   LimitKind* pFound) const;

  // "5", "investor:5", "added=5", "investor:added=5": a limit as the
  // command line writes it.
  static std::string ItemText(int iScope, LimitKind eKind, double dPercent);
  struct Item {
    std::string strName;  // "total", "investor:added": as the file's key
    std::string strText;  // as ItemText
    double dPercent;
    SettingFrom eFrom;
  };
  // The limits set, every list's first.
  std::vector<Item> Items() const;
  // "5%, investor:added=10%", or "none".
  std::string Text() const;
};

#endif  // TAVRINK_HOST_DIFF_MAX_CHANGE_H_
