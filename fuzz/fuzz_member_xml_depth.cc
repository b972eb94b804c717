// The member reader on arbitrary bytes, on a thread with a 64 KiB stack:
// no input may overflow it (parse and destruction alike), and no document
// it accepts nests deeper than kMaxMemberNesting.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/stack_thread.h"
#include "member_feed/member_xml.h"
#include "tests/support/xml_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavrink_fuzz::RunOnStack(64 * 1024, [&] {
    CMemberXmlDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(data), size)) {
      const int iDepth = tavrink_test::XmlDepth(doc);
      if (iDepth > kMaxMemberNesting) {
        fprintf(stderr, "accepted a document %d levels deep\n", iDepth);
        abort();
      }
    } else if (doc.RootElement() != nullptr || doc.ErrorText() == nullptr) {
      fprintf(stderr, "a refused document keeps elements or no reason\n");
      abort();
    }
  });
  return 0;
}
