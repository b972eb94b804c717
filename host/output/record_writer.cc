// The JSON form of the records: one object a line, keys in a fixed order,
// values as UTF-8 (ensure_ascii off, so that names stay readable).
#include "host/output/record_writer.h"

#include "host/output/report_values.h"
#include "host/output/text_table.h"
#include "host/records/list_facts.h"

namespace {

class CJsonLines : public IRecordWriter {
 public:
  explicit CJsonLines(std::ostream& out) : m_out(out) {}
  void Write(const RecordView& view) override {
    m_out << RecordJson(view) << '\n';
  }
  void Finish() override { m_out.flush(); }

 private:
  std::ostream& m_out;
};

}  // namespace

std::string RecordJson(const RecordView& view) {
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

std::unique_ptr<IRecordWriter> MakeRecordWriter(const std::string& strFormat,
                                                std::ostream& out) {
  if (strFormat == "json") return std::make_unique<CJsonLines>(out);
  if (strFormat == "text") return MakeTextTable(out);
  return nullptr;
}
