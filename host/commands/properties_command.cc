/*
 * Loads the module, calls GetNewProperty once with buffers held here, and prints what came back.
 * Each text goes from its raw buffer through FieldText into a ShownText, which keeps the UTF-8 and
 * whether the GBK was invalid; text and JSON are both written from those values. The order
 * matters: load, register the log callback, query, check the result, and only then read the
 * buffers.
 */
#include "host/commands/properties_command.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "host/commands/command_fail.h"
#include "host/output/report_values.h"
#include "host/output/text_table.h"
#include "host/pass/exit_codes.h"
#include "host/pass/host_module.h"
#include "host/records/shown_text.h"

namespace {

// Room for each text property well beyond what the module writes, so that
// a module writing too much shows up as a long text, not as a crash.
const size_t kTextBuffer = 256;
// The buffer for the fifth argument is filled beforehand so that a write into it can be seen. The
// fill is not zero, so clearing the buffer shows too.
const size_t kUntouchedSize = 64;
const char kUntouchedByte = 0x5A;

struct FileEntry {
  ShownText stKey, stDescription, stFileName;
};

// The text at the start of a field of nExtent bytes, up to its first zero.
ShownText FieldText(const char* pField, size_t nExtent) {
  // memchr stops at nExtent, so a field with no zero is taken whole and nothing past it is read.
  // Bytes A, B, 0 in a field of 8 give n = 2.
  const void* pZero = memchr(pField, 0, nExtent);
  const size_t n =
      pZero != nullptr ? static_cast<const char*>(pZero) - pField : nExtent;
  return ShowGbk(std::string(pField, n));
}

// Stores the text even when it was not valid GBK and adds its name to *pInvalid, so a bad version
// is listed under invalid_gbk beside its value.
void AddText(Json* pObject, const char* pName, const ShownText& stText,
             std::vector<std::string>* pInvalid) {
  (*pObject)[pName] = stText.strUtf8;
  if (stText.bInvalid) pInvalid->push_back(pName);
}

// Its parameters and TAVRINK_CALL must match how the module calls a log callback: the cast to
// void* at registration hides a mismatch from the compiler.
int TAVRINK_CALL IgnoreLog(const char*, int, int) { return 0; }

}  // namespace

int PropertiesCommand(const std::string& strModule,
                      const std::string& strFormat, std::ostream& out) {
  CHostModule module;
  std::string strError;
  const int iLoad = module.Load(strModule, &strError);
  if (iLoad != EXIT_DONE) return Fail(iLoad, strError);
  // The property query logs nothing; a log callback is registered all the
  // same, as the host always does before calling anything else.
  module.CallbackRegister(2, reinterpret_cast<void*>(&IgnoreLog));

  // Zero-filled, so a text the module leaves unwritten reads as empty.
  std::vector<char> vecMarket(kTextBuffer, 0), vecModule(kTextBuffer, 0),
      vecVersion(kTextBuffer, 0), vecFourth(kTextBuffer, 0),
      vecCode(kTextBuffer, 0);
  std::vector<char> vecUntouched(kUntouchedSize, kUntouchedByte);
  std::vector<char> vecTable(PROPERTY_FILE_COUNT * PROPERTY_FILE_ENTRY_SIZE, 0);
  const int iResult = module.GetNewProperty(
      vecMarket.data(), vecModule.data(), vecVersion.data(), vecFourth.data(),
      vecUntouched.data(), vecCode.data(), vecTable.data());
  if (iResult != 0)
    return Fail(EXIT_MODULE_FAILED,
                "GetNewProperty returned " + std::to_string(iResult));
  bool bUntouchedKept = true;
  for (char c : vecUntouched)
    bUntouchedKept = bUntouchedKept && c == kUntouchedByte;

  const ShownText stMarket = FieldText(vecMarket.data(), kTextBuffer);
  const ShownText stModule = FieldText(vecModule.data(), kTextBuffer);
  const ShownText stVersion = FieldText(vecVersion.data(), kTextBuffer);
  const ShownText stFourth = FieldText(vecFourth.data(), kTextBuffer);
  // The code is cut at PROPERTY_MARKET_CODE_SIZE even without a zero, though its buffer has 256
  // bytes.
  const ShownText stCode = FieldText(vecCode.data(), PROPERTY_MARKET_CODE_SIZE);
  std::vector<FileEntry> vecFiles;
  for (int i = 0; i < PROPERTY_FILE_COUNT; ++i) {
    // Entries lie end to end: entry 2 starts 2 * PROPERTY_FILE_ENTRY_SIZE bytes in, and the field
    // offsets count from there.
    const char* pEntry = vecTable.data() + i * PROPERTY_FILE_ENTRY_SIZE;
    vecFiles.push_back(FileEntry{
        FieldText(pEntry + PROPERTY_KEY_OFFSET, PROPERTY_KEY_EXTENT),
        FieldText(pEntry + PROPERTY_DESC_OFFSET, PROPERTY_DESC_EXTENT),
        FieldText(pEntry + PROPERTY_NAME_OFFSET, PROPERTY_NAME_EXTENT)});
  }

  if (strFormat == "text") {
    auto Line = [&out](const char* pLabel, const ShownText& stText) {
      out << pLabel << EscapeControls(stText.strUtf8)
          << (stText.bInvalid ? "  (invalid GBK)" : "") << '\n';
    };
    Line("market name   ", stMarket);
    Line("module name   ", stModule);
    Line("version       ", stVersion);
    Line("fourth        ", stFourth);
    Line("market code   ", stCode);
    out << "untouched     "
        << (bUntouchedKept ? "kept" : "WRITTEN (the module wrote into it)")
        << "\nfiles\n";
    // Start at the lengths of the headings key and description, so that columns of shorter texts
    // still hold them.
    size_t nKey = 3, nDescription = 11;
    for (const FileEntry& entry : vecFiles) {
      nKey = std::max(nKey, DisplayWidth(entry.stKey.strUtf8));
      nDescription =
          std::max(nDescription, DisplayWidth(entry.stDescription.strUtf8));
    }
    auto Pad = [](const std::string& s, size_t n) {
      const size_t nHave = DisplayWidth(s);
      // Both widths are unsigned, so the subtraction is guarded: in a column of 11, a text of
      // width 3 gets 8 spaces and one of width 12 gets none.
      return s + std::string(nHave < n ? n - nHave : 0, ' ');
    };
    out << "  " << Pad("key", nKey) << "  " << Pad("description", nDescription)
        << "  file name\n";
    for (const FileEntry& entry : vecFiles)
      out << "  " << Pad(EscapeControls(entry.stKey.strUtf8), nKey) << "  "
          << Pad(EscapeControls(entry.stDescription.strUtf8), nDescription)
          << "  " << EscapeControls(entry.stFileName.strUtf8) << '\n';
  } else {
    Json object;
    std::vector<std::string> vecInvalid;
    AddText(&object, "market_name", stMarket, &vecInvalid);
    AddText(&object, "module_name", stModule, &vecInvalid);
    AddText(&object, "version", stVersion, &vecInvalid);
    AddText(&object, "fourth", stFourth, &vecInvalid);
    AddText(&object, "market_code", stCode, &vecInvalid);
    object["untouched_kept"] = bUntouchedKept;
    Json files = Json::array();
    for (const FileEntry& entry : vecFiles) {
      Json file;
      // A new list for each file, so that invalid names stay with their entry and not in the outer
      // object's list.
      std::vector<std::string> vecEntryInvalid;
      AddText(&file, "key", entry.stKey, &vecEntryInvalid);
      AddText(&file, "description", entry.stDescription, &vecEntryInvalid);
      AddText(&file, "file_name", entry.stFileName, &vecEntryInvalid);
      if (!vecEntryInvalid.empty()) file["invalid_gbk"] = vecEntryInvalid;
      files.push_back(file);
    }
    object["files"] = files;
    if (!vecInvalid.empty()) object["invalid_gbk"] = vecInvalid;
    out << JsonLine(object) << '\n';
  }
  // Flushed before the test, so that a write error still held back by the buffer turns into
  // EXIT_IO.
  out.flush();
  return out.good() ? EXIT_DONE : EXIT_IO;
}
