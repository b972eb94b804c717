/*
 * Turns parts of a check report into text for messages and passes severity counts on to the
 * findings' tally.
 */
#include "host/check/check_result.h"

std::string ListReport::ErrorText() const {
  std::string strText = strError;
  if (iErrorLine > 0) {
    strText += " (line " + std::to_string(iErrorLine);
    // A column is shown only along with a line; without a line, strError stands alone.
    if (iErrorColumn > 0) strText += ", column " + std::to_string(iErrorColumn);
    strText += ")";
  }
  return strText;
}

uint64_t CheckReport::Count(Severity eSeverity) const {
  return stFindings.Count(eSeverity);
}

std::string CheckReport::PolicyText() const {
  std::string strText;
  for (const SeverityPolicy::Item& item : stPolicy.Items())
    strText += std::string(strText.empty() ? "" : ", ") + item.strName + "=" +
               SeverityName(item.eSeverity) +
               (item.eFrom == FROM_POLICY_FILE ? " (policy file)" : "");
  // No items at all gives "the defaults".
  return strText.empty() ? "the defaults" : strText;
}
