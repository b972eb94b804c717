/*
 * Reduces what the recorder holds to small values that tests compare with ==, and builds the
 * expected values and member files to compare against. Taking also empties the recorder, so a
 * second take returns what came after the first.
 */
#include "tests/support/timer_calls.h"

#include "stand_ins/korvex/decoder.h"
#include "tests/support/sent_messages.h"

namespace tavrink_test {

std::ostream& operator<<(std::ostream& os, const Call& c) {
  os << "{" << c.iResult;
  for (const Record& r : c.vecSent) os << ", " << r.first << ":" << r.second;
  return os << "}";
}

Call Sends(int iFn, const std::string& strId, int iResult) {
  return Call{iResult, {{iFn, strId}}};
}

Call Through() { return Call{1, {}}; }

std::string MemberXml(const std::vector<std::string>& ids) {
  std::string s = "<?xml version=\"1.0\"?>\n<MemberList>\n";
  // Identifiers go in unescaped, so they must hold no markup characters.
  for (const std::string& id : ids)
    s += "  <Member><MemberID>" + id + "</MemberID><MemberName>" + id +
         "</MemberName></Member>\n";
  return s + "</MemberList>\n";
}

std::vector<Record> TakeSent() {
  std::vector<Record> records;
  for (const SentMessage& sent : Recorder::Sent()) {
    const korvex::DecodedMessage msg = DecodeSent(sent);
    records.emplace_back(msg.iFunctionNo, RecordId(msg, "<no field>"));
  }
  Recorder::Sent().clear();
  return records;
}

std::vector<Line> TakeLines() {
  std::vector<Line> lines;
  const std::vector<std::string> texts = Recorder::LogTexts();
  // Level and text are joined by index: LogTexts must give one text per entry of Logs, in the same
  // order.
  for (size_t i = 0; i < texts.size(); ++i)
    lines.emplace_back(Recorder::Logs()[i].iLevel, texts[i]);
  Recorder::Logs().clear();
  return lines;
}

}  // namespace tavrink_test
