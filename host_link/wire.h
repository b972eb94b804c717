// The facts the module shares with its host and the back end, each written
// once: the configuration sections and keys the module asks the host for,
// and the messages it sends (function numbers, the tag of the record, the
// record's fields in pack order with their declared type and width). The
// module, the host program and the tests' support code take them from here.
#ifndef TAVRINK_HOST_LINK_WIRE_H_
#define TAVRINK_HOST_LINK_WIRE_H_

// ---- Configuration ------------------------------------------------------

// Section of the three files' paths; the same text is the market code that
// GetNewProperty reports.
inline constexpr char kFileSection[] = "qarn";
inline constexpr const char* kMarketCode = kFileSection;
// The files' keys in kFileSection.
inline constexpr char kMemberFileKey[] = "bondmbrinfo";
inline constexpr char kInvestorFileKey[] = "bondinvestorinfo";
inline constexpr char kTraderFileKey[] = "bondtradeinfo";

// The market's switch: 0 (the default) and nothing is loaded or sent.
inline constexpr char kEnableSection[] = "exchange_enable";
inline constexpr char kEnableKey[] = "tavrink.dll_2_enable";

// The trading date: the switch of the member file's date check, and the
// date itself (YYYYMMDD).
inline constexpr char kInitDateSection[] = "init_date";
inline constexpr char kCheckDateKey[] = "check_init_date";
inline constexpr char kTradingDateKey[] = "1";

// ---- Messages -----------------------------------------------------------

// Function numbers of the three lists' messages.
enum {
  MEMBER_FUNCTION_NO = 112236,
  INVESTOR_FUNCTION_NO = 112237,
  TRADER_FUNCTION_NO = 112238
};

// Every message is begun with this kind, and carries its packed record as
// the bytes of the field with this tag.
enum { MESSAGE_KIND = 0, RECORD_TAG = 8 };

// One field of a packed record as declared to the packer.
struct WireField {
  const char* pName;
  char cType;  // 'S': a zero-terminated text
  int iWidth;
  int iScale;
};

// The most fields a record has.
enum { WIRE_MAX_FIELDS = 4 };

// One record kind: its message's function number and its fields in pack
// order (the values are put in the same order).
struct WireRecord {
  int iFunctionNo;
  int nFields;
  WireField fields[WIRE_MAX_FIELDS];
};

inline constexpr WireRecord kMemberRecord = {MEMBER_FUNCTION_NO,
                                             3,
                                             {{"agency_no", 'S', 255, 4},
                                              {"agency_name", 'S', 255, 4},
                                              {"short_name", 'S', 255, 4}}};

inline constexpr WireRecord kInvestorRecord = {
    INVESTOR_FUNCTION_NO,
    4,
    {{"bond_investor_id", 'S', 255, 4},
     {"bond_investor_type", 'S', 255, 4},
     {"bond_investor_name", 'S', 255, 4},
     {"agency_no", 'S', 255, 4}}};

inline constexpr WireRecord kTraderRecord = {TRADER_FUNCTION_NO,
                                             3,
                                             {{"agency_no", 'S', 255, 4},
                                              {"trader_id", 'S', 255, 4},
                                              {"trader_name", 'S', 255, 4}}};

#endif  // TAVRINK_HOST_LINK_WIRE_H_
