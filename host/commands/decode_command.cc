/*
 * Turns each file's bytes into a record view and writes it through one writer for the chosen
 * format. Failures are noted in two flags and the loop goes on, so the exit code is settled only
 * at the end.
 */
#include "host/commands/decode_command.h"

#include "host/commands/command_fail.h"
#include "host/day_files/file_facts.h"
#include "host/output/record_writer.h"
#include "host/pass/exit_codes.h"

int DecodeCommand(const std::vector<std::string>& vecFiles,
                  const std::string& strFormat, std::ostream& out) {
  std::unique_ptr<IRecordWriter> pWriter = MakeRecordWriter(strFormat, out);
  bool bUnreadable = false, bUndecodable = false;
  uint64_t nSeq = 0;
  for (const std::string& strFile : vecFiles) {
    // Counted before the read, so an unreadable second file of three leaves records 1 and 3.
    ++nSeq;
    std::string strBytes;
    if (!ReadWholeFile(strFile, &strBytes)) {
      SayError("cannot read " + strFile);
      bUnreadable = true;
      continue;
    }
    const RecordView view =
        ViewMessage(strBytes.data(), strBytes.size(), nSeq, 0);
    if (!view.bDecoded) {
      SayError(strFile + " is not a valid message: " + view.strError);
      bUndecodable = true;
    }
    pWriter->Write(view);
  }
  // Finish comes before out is tested, so a failure in its own writing counts; EXIT_IO outranks
  // EXIT_UNDECODABLE.
  pWriter->Finish();
  if (bUnreadable || !out.good()) return EXIT_IO;
  return bUndecodable ? EXIT_UNDECODABLE : EXIT_DONE;
}
