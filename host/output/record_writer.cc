// The JSON form of the records: one object a line, keys in a fixed order,
// values as UTF-8 (ensure_ascii off, so that names stay readable).
#include "host/output/record_writer.h"

#include <nlohmann/json.hpp>

#include "host/output/text_table.h"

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
  nlohmann::ordered_json line;
  line["seq"] = view.nSeq;
  if (view.nPass > 0) line["pass"] = view.nPass;
  if (!view.bDecoded) {
    line["length"] = view.nLength;
    line["error"] = view.strError;
  } else {
    line["function"] = view.iFunctionNo;
    line["kind"] = view.iKind;
    if (const char* pList = ListName(view.iFunctionNo)) line["list"] = pList;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const FieldView& field : view.vecFields)
      fields[field.strName] = field.stValue.strUtf8;
    line["fields"] = fields;
    const std::vector<std::string> vecInvalid = view.InvalidFields();
    if (!vecInvalid.empty()) line["invalid_gbk"] = vecInvalid;
  }
  // The texts are valid UTF-8 by construction; replace guards the line
  // should a field name ever not be.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::unique_ptr<IRecordWriter> MakeRecordWriter(const std::string& strFormat,
                                                std::ostream& out) {
  if (strFormat == "json") return std::make_unique<CJsonLines>(out);
  if (strFormat == "text") return MakeTextTable(out);
  return nullptr;
}
