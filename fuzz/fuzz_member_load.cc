// The member feed on arbitrary member files: loads, then sends a whole pass;
// every message must decode, and the pass must end. The load must agree
// with a TinyXML walk of the same bytes: what TinyXML refuses (or nests
// past kMaxMemberNesting) loads nothing, whatever members came before the
// fault; what it accepts gives one record per identifier (the first 31
// bytes of a member's "MemberID" text, without its spaces, the first
// element winning), sent in identifier order. Inputs with a decimal
// reference of ten digits or more are not compared (see
// fuzz_member_xml_diff.cc).
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz/feed_harness.h"
#include "fuzz/stack_thread.h"
#include "host_link/wire.h"
#include "member_feed/deal_xyhg.h"
#include "member_feed/member_xml.h"
#include "tests/support/xml_tree.h"

namespace {

// The agency numbers a pass sends, from a TinyXML walk; false when TinyXML
// does not accept the bytes as a member file with a root.
bool ExpectedNumbers(const std::string& strBytes,
                     std::vector<std::string>* pNumbers) {
  bool bLoads = false;
  auto walk = [&] {
    TiXmlDocument doc;
    if (!tavrink_test::TinyXmlParse(strBytes, &doc) ||
        tavrink_test::XmlDepth(doc) > kMaxMemberNesting ||
        doc.RootElement() == nullptr) {
      doc.Clear();
      return;
    }
    bLoads = true;
    std::map<std::string, bool> ids;
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("Member");
         p != nullptr; p = p->NextSiblingElement()) {
      const TiXmlElement* pId = p->FirstChildElement("MemberID");
      if (pId == nullptr || pId->GetText() == nullptr) continue;
      std::string strId = std::string(pId->GetText()).substr(0, 31);
      strId.erase(0, strId.find_first_not_of(' '));
      strId.erase(strId.find_last_not_of(' ') + 1);
      if (!strId.empty()) ids.emplace(strId, true);
    }
    for (const auto& id : ids) pNumbers->push_back(id.first.substr(0, 6));
    doc.Clear();  // recursive as well
  };
  size_t nOpen = 0;
  for (char c : strBytes) nOpen += c == '<';
  if (nOpen < 1000) {
    walk();
  } else {
    tavrink_fuzz::RunOnStack(256u << 20, walk);
  }
  return bLoads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrink_fuzz::InstallCallbacks();
  const std::string path = tavrink_fuzz::WriteInput(data, size);
  CDealXyhg feed(&tavrink_fuzz::ConfigFor(kMemberFileKey, path));
  if (feed.Init() != 0) abort();
  const std::string strBytes(reinterpret_cast<const char*>(data), size);
  const bool bCompare = !tavrink_test::HasLongDecimalReference(strBytes);
  std::vector<std::string> expected;
  const bool bExpected = bCompare && ExpectedNumbers(strBytes, &expected);
  const bool bLoaded = feed.PrepareXyhgLend() == 0;
  if (bCompare && bLoaded != bExpected) abort();  // loads or not as TinyXML
  tavrink_fuzz::TakeSentFirstValues();
  // A pass sends each record once: at most as many steps as input bytes.
  for (size_t i = 0; i <= size + 1; ++i) {
    if (feed.DealTimeCall() == 1) {
      if (bCompare && tavrink_fuzz::TakeSentFirstValues() != expected) abort();
      return 0;
    }
  }
  abort();  // the pass did not end
}
