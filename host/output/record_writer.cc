// The JSON form of the records: one object a line, keys in a fixed order,
// values as UTF-8 (ensure_ascii off, so that names stay readable). A run
// writes a line per record, hundreds of thousands of them: the line is
// written directly, and only a record that the direct form cannot write as
// the JSON library would (a text that is not UTF-8, a field name twice)
// goes through the library.
#include "host/output/record_writer.h"

#include "host/output/report_values.h"
#include "host/output/text_table.h"
#include "host/records/list_facts.h"

namespace {

std::string LibraryJson(const RecordView& view);
bool AppendRecordJson(const RecordView& view, std::string* pOut);

class CJsonLines : public IRecordWriter {
 public:
  explicit CJsonLines(std::ostream& out) : m_out(out) {}
  void Write(const RecordView& view) override {
    m_strLine.clear();
    if (!AppendRecordJson(view, &m_strLine)) m_strLine = LibraryJson(view);
    m_strLine.push_back('\n');
    m_out.write(m_strLine.data(),
                static_cast<std::streamsize>(m_strLine.size()));
  }
  void Finish() override { m_out.flush(); }

 private:
  std::ostream& m_out;
  std::string m_strLine;  // kept: its capacity serves every line
};

void AppendNumber(const char* pKey, uint64_t n, std::string* pOut) {
  pOut->append(pKey);
  pOut->append(std::to_string(n));
}

// The line as LibraryJson writes it; false when only the library can.
bool AppendRecordJson(const RecordView& view, std::string* pOut) {
  AppendNumber("{\"seq\":", view.nSeq, pOut);
  if (view.nPass > 0) AppendNumber(",\"pass\":", view.nPass, pOut);
  if (!view.bDecoded) {
    AppendNumber(",\"length\":", view.nLength, pOut);
    pOut->append(",\"error\":");
    if (!AppendJsonString(view.strError, pOut)) return false;
    pOut->push_back('}');
    return true;
  }
  pOut->append(",\"function\":");
  pOut->append(std::to_string(view.iFunctionNo));
  pOut->append(",\"kind\":");
  pOut->append(std::to_string(view.iKind));
  if (const char* pList = ListNameOf(view.iFunctionNo)) {
    pOut->append(",\"list\":");
    if (!AppendJsonString(pList, pOut)) return false;
  }
  pOut->append(",\"fields\":{");
  std::vector<std::string> vecInvalid;
  for (size_t i = 0; i < view.vecFields.size(); ++i) {
    const FieldView& field = view.vecFields[i];
    for (size_t k = 0; k < i; ++k)
      if (view.vecFields[k].strName == field.strName) return false;
    if (i > 0) pOut->push_back(',');
    if (!AppendJsonString(field.strName, pOut)) return false;
    pOut->push_back(':');
    // ShowGbk's text is UTF-8 by construction: a byte it cannot show is
    // written as "\\xHH".
    if (!AppendJsonString(field.stValue.strUtf8, pOut, true)) return false;
    if (field.stValue.bInvalid) vecInvalid.push_back(field.strName);
  }
  pOut->push_back('}');
  if (!vecInvalid.empty()) {
    pOut->append(",\"invalid_gbk\":[");
    for (size_t i = 0; i < vecInvalid.size(); ++i) {
      if (i > 0) pOut->push_back(',');
      if (!AppendJsonString(vecInvalid[i], pOut)) return false;
    }
    pOut->push_back(']');
  }
  pOut->push_back('}');
  return true;
}

}  // namespace

std::string RecordJson(const RecordView& view) {
  std::string strLine;
  if (AppendRecordJson(view, &strLine)) return strLine;
  return LibraryJson(view);
}

namespace {

std::string LibraryJson(const RecordView& view) {
  Json line;
  line["seq"] = view.nSeq;
  if (view.nPass > 0) line["pass"] = view.nPass;
  if (!view.bDecoded) {
    line["length"] = view.nLength;
    line["error"] = view.strError;
  } else {
    line["function"] = view.iFunctionNo;
    line["kind"] = view.iKind;
    if (const char* pList = ListNameOf(view.iFunctionNo)) line["list"] = pList;
    Json fields = Json::object();
    for (const FieldView& field : view.vecFields)
      fields[field.strName] = field.stValue.strUtf8;
    line["fields"] = fields;
    const std::vector<std::string> vecInvalid = view.InvalidFields();
    if (!vecInvalid.empty()) line["invalid_gbk"] = vecInvalid;
  }
  // The texts are valid UTF-8 by construction; JsonLine guards the line
  // should a field name ever not be.
  return JsonLine(line);
}

}  // namespace

std::unique_ptr<IRecordWriter> MakeRecordWriter(const std::string& strFormat,
                                                std::ostream& out) {
  if (strFormat == "json") return std::make_unique<CJsonLines>(out);
  if (strFormat == "text") return MakeTextTable(out);
  return nullptr;
}
