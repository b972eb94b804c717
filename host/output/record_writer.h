// Writers of the records a run or a decode shows: one JSON object a line,
// or an aligned text table.
#ifndef TAVRINK_HOST_OUTPUT_RECORD_WRITER_H_
#define TAVRINK_HOST_OUTPUT_RECORD_WRITER_H_

#include <memory>
#include <ostream>
#include <string>

#include "host/records/record_view.h"

class IRecordWriter {
 public:
  virtual ~IRecordWriter() = default;
  virtual void Write(const RecordView& view) = 0;
  // Writes whatever is still held (the text table holds one block).
  virtual void Finish() = 0;
};

// One line per record:
//   {"seq":1,"pass":1,"function":112236,"kind":0,"list":"member",
//    "fields":{"agency_no":"000001",...}}
// "pass" is left out when unknown, "list" for other function numbers;
// "invalid_gbk" lists the fields whose bytes are not valid GBK (they are
// shown as "\xHH" in the value). A message that cannot be decoded gives
//   {"seq":5,"pass":1,"length":12,"error":"..."}
std::string RecordJson(const RecordView& view);

// "json" or "text"; null for another format name.
std::unique_ptr<IRecordWriter> MakeRecordWriter(const std::string& strFormat,
                                                std::ostream& out);

#endif  // TAVRINK_HOST_OUTPUT_RECORD_WRITER_H_
