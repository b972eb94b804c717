/*
 * Makes a repaired copy of a day in a new or empty folder and writes only there. RepairDay runs
 * CheckDay on the originals, then gives each configured list a FileRepair: MayRepair and
 * ReadForRepair can refuse the file, otherwise PlanFileRepair gets its bytes. WriteCopy runs only
 * when nothing was refused and no dry run was asked; it writes the list files first and the
 * configuration last. A refusal is reported in the RepairResult and not by the exit code.
 */
#include "host/repair/day_repair.h"

#include <fstream>
#include <set>

#include "host/check/day_check.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/file_facts.h"
#include "host/day_files/file_paths.h"
#include "host/pass/exit_codes.h"
#include "host/repair/ini_copy.h"
#include "platform/host_platform.h"

namespace {

// The originals' findings that refuse a file before its repair: a file in
// motion, one file for two lists, a file the module does not get; the
// first of each cause per list.
class CRefusingFindings : public CheckSink {
 public:
  int Begin(const CheckReport&, std::string*) override { return EXIT_DONE; }
  void Add(const Finding& finding) override {
    if (finding.eCause != CAUSE_CHANGED_DURING_CHECK &&
        finding.eCause != CAUSE_SAME_FILE && finding.eCause != CAUSE_NOT_LOADED)
      return;
    for (const Finding& kept : m_vecKept)
      if (kept.eList == finding.eList && kept.eCause == finding.eCause) return;
    m_vecKept.push_back(finding);
  }
  const Finding* Of(ListKind eList, Cause eCause) const {
    for (const Finding& kept : m_vecKept)
      if (kept.eList == eList && kept.eCause == eCause) return &kept;
    return nullptr;
  }

 private:
  std::vector<Finding> m_vecKept;
};

// A path without a separator is returned whole; one that ends in a separator gives an empty name,
// which IsPlainName turns down.
std::string NameOf(const std::string& strPath) {
  const size_t nSeparator = LastSeparatorOf(strPath);
  return nSeparator == std::string::npos ? strPath
                                         : strPath.substr(nSeparator + 1);
}

// A name that stays a file of the folder it is joined to: not empty, no
// "." or "..", no drive or stream (":").
bool IsPlainName(const std::string& strName) {
  return !strName.empty() && strName != "." && strName != ".." &&
         strName.find(':') == std::string::npos &&
         LastSeparatorOf(strName) == std::string::npos;
}

// Names compared as a file system that ignores case compares them.
std::string FoldedName(std::string strName) {
  // Only A to Z are folded, so Member.TXT and member.txt count as one name.
  for (char& c : strName)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return strName;
}

bool WriteBytes(const std::string& strPath, const std::string& strBytes,
                std::string* pError) {
  std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
  // Closed explicitly so that a failure to flush the last bytes shows in the stream's state; the
  // destructor would hide it.
  if (out) out.close();
  if (!out) {
    *pError = "cannot write " + strPath;
    return false;
  }
  return true;
}

Finding FileFinding(ListKind eList, Cause eCause, const std::string& strText) {
  return MakeFinding(eList, eCause, 0, strText);
}

// The checks of one list's file before its repair; false when it is
// refused.
bool MayRepair(const ListReport& list, const CRefusingFindings& found,
               std::set<std::string>* pNames, FileRepair* pFile) {
  const ListKind eList = pFile->eList;
  // The order of the tests decides which reason is given when several apply, and a name is claimed
  // in pNames only by a file that passed all the tests before it.
  if (const Finding* p = found.Of(eList, CAUSE_CHANGED_DURING_CHECK)) {
    RefuseFile(*p, "wait until the file is written whole, then repair again",
               pFile);
    return false;
  }
  if (const Finding* p = found.Of(eList, CAUSE_SAME_FILE)) {
    RefuseFile(*p, "configure each list's own file", pFile);
    return false;
  }
  if (!list.stFile.bRead) {
    const Finding* p = found.Of(eList, CAUSE_NOT_LOADED);
    // When the check kept no such finding for this list, one is made from the error of reading the
    // file.
    RefuseFile(p != nullptr
                   ? *p
                   : FileFinding(eList, CAUSE_NOT_LOADED, list.stFile.strError),
               "put the list's file where the configuration names it", pFile);
    return false;
  }
  if (!IsPlainName(pFile->strCopy)) {
    RefuseFile(FileFinding(eList, CAUSE_NOT_LOADED,
                           "the file's name \"" + pFile->strCopy +
                               "\" cannot be a file of the copy's folder"),
               "name the list's file by a plain file name", pFile);
    return false;
  }
  // insert tests and claims the name in one step; its second member is false when the name was
  // already taken.
  if (!pNames->insert(FoldedName(pFile->strCopy)).second) {
    RefuseFile(
        FileFinding(eList, CAUSE_SAME_FILE,
                    "another file of the day is named \"" + pFile->strCopy +
                        "\" too: one folder cannot hold both"),
        "give each list's file a name of its own", pFile);
    return false;
  }
  return true;
}

// The list's file read again for its repair: what check judged, or a
// refusal when it has changed since.
bool ReadForRepair(const ListReport& list, FileRepair* pFile,
                   std::string* pBytes) {
  FileFacts facts = ReadFileFacts(list.strResolved);
  if (!facts.bRead) {
    RefuseFile(FileFinding(pFile->eList, CAUSE_NOT_LOADED, facts.strError),
               "put the list's file where the configuration names it", pFile);
    return false;
  }
  // Both values on the right were recorded by the check. If either differs, the findings describe
  // other bytes than those just read.
  if (facts.nSize != list.stFile.nSize ||
      facts.strModified != list.stFile.strModified) {
    RefuseFile(FileFinding(pFile->eList, CAUSE_CHANGED_DURING_CHECK,
                           "the file changed after it was judged (" +
                               std::to_string(list.stFile.nSize) +
                               " bytes, then " + std::to_string(facts.nSize) +
                               "): it is still being "
                               "written"),
               "wait until the file is written whole, then repair again",
               pFile);
    return false;
  }
  // Hands the bytes over without copying them.
  pBytes->swap(facts.strBytes);
  return true;
}

// The value the copy's configuration gives a list: the configured name's
// last part, date templates kept, when it resolves to the copy's name.
std::string CopyValueOf(const ListReport& list, const FileRepair& file,
                        const Day& day) {
  // The last part of the configured value, once resolved, need not equal the last part of the
  // resolved path. Comparing the two and falling back on the literal name makes the configuration
  // point at the file that was written in either case.
  const std::string strWritten = NameOf(list.strConfigured);
  return ResolveDateTemplates(strWritten, day) == file.strCopy ? strWritten
                                                               : file.strCopy;
}

int WriteCopy(const RepairSettings& settings, const CheckReport& report,
              RepairResult* pResult, std::string* pError) {
  // The folder is made only here, so a refusal or a dry run does not leave an empty one behind.
  if (PlatformFolderStateOf(settings.strOut) == PLATFORM_FOLDER_MISSING &&
      !PlatformMakeFolder(settings.strOut)) {
    *pError = "cannot make the folder " + settings.strOut;
    return EXIT_IO;
  }
  // Indexed by ListKind; the entry of a list that is not configured stays empty.
  std::string strValues[kListCount];
  for (FileRepair& file : pResult->vecFiles) {
    const std::string strPath =
        ResolveAgainstFolder(settings.strOut, file.strCopy);
    if (!WriteBytes(strPath, file.strBytes, pError)) return EXIT_IO;
    // Releases each file's bytes once they are written, so the result no longer holds them after a
    // copy was made.
    std::string().swap(file.strBytes);
    // This has to follow the writing, which would itself set a new modification time.
    if (!PlatformCopyFileTimes(file.strOriginal, strPath)) {
      *pError = "cannot give " + strPath + " the times of " + file.strOriginal;
      return EXIT_IO;
    }
    strValues[file.eList] =
        CopyValueOf(report.lists[file.eList], file, settings.stCheck.day.value);
  }
  std::string strText, strCopy;
  if (!ReadWholeFile(settings.stCheck.strConfig.value, &strText)) {
    *pError = "cannot read " + settings.stCheck.strConfig.value;
    return EXIT_CONFIG;
  }
  if (!CopyIniText(strText, strValues, &strCopy, pError)) return EXIT_CONFIG;
  // Written last, so a failure in any earlier step leaves a folder without a configuration and
  // bWritten not set here. List files already written stay there, and the folder must be emptied
  // before it can be used again.
  if (!WriteBytes(pResult->strCopyConfig, strCopy, pError)) return EXIT_IO;
  pResult->bWritten = true;
  return EXIT_DONE;
}

}  // namespace

int RepairDay(const RepairSettings& settings, RepairResult* pResult,
              std::string* pError) {
  RepairResult& result = *pResult;
  result.strOut = settings.strOut;
  result.bDryRun = settings.bDryRun;
  // Tested before the check, so an unusable folder ends the run with EXIT_USAGE before the day's
  // files are read.
  const PlatformFolderState eOut = PlatformFolderStateOf(settings.strOut);
  if (eOut != PLATFORM_FOLDER_MISSING && eOut != PLATFORM_FOLDER_EMPTY) {
    *pError =
        "--out " + settings.strOut +
        (eOut == PLATFORM_FOLDER_NOT_EMPTY ? " is a folder with files in it"
                                           : " is not a folder") +
        ": the copy goes into a new or empty folder";
    return EXIT_USAGE;
  }
  CheckReport report;
  CRefusingFindings found;
  int iCode = CheckDay(settings.stCheck, &found, &report, pError);
  // EXIT_DONE means only that the check ran to its end. Originals that were not accepted go on to
  // the repair, and the verdict is merely recorded in the result.
  if (iCode != EXIT_DONE) return iCode;
  result.strConfig = report.strConfig;
  result.strDate = report.strDate;
  result.bOriginalsAccepted = report.bAccepted;
  result.nOriginalErrors = report.Count(SEVERITY_ERROR);
  const std::string strConfigName = NameOf(settings.stCheck.strConfig.value);
  // Set in a dry run too, so the path alone does not show that the file exists; bWritten does.
  result.strCopyConfig = ResolveAgainstFolder(settings.strOut, strConfigName);

  // The configuration goes into the same folder as the lists, so its name counts as taken from the
  // start and a list file of that name is refused.
  std::set<std::string> setNames = {FoldedName(strConfigName)};
  for (int i = 0; i < kListCount; ++i) {
    const ListReport& list = report.lists[i];
    if (!list.bConfigured) continue;
    result.vecFiles.emplace_back();
    // The reference holds only until the next emplace_back, which may move the elements, so it is
    // taken anew in each round.
    FileRepair& file = result.vecFiles.back();
    file.eList = static_cast<ListKind>(i);
    file.strOriginal = list.strResolved;
    file.strCopy = NameOf(list.strResolved);
    std::string strBytes;
    // A refused file does not end the loop: the remaining lists are still examined, and one run
    // reports the refusals of all of them.
    if (MayRepair(list, found, &setNames, &file) &&
        ReadForRepair(list, &file, &strBytes))
      PlanFileRepair(file.eList, strBytes, &file);
  }
  // One refused file is enough to keep the whole copy from being written. The code is EXIT_DONE
  // even so, and callers must ask Refused() to tell the cases apart.
  if (result.Refused() || settings.bDryRun) return EXIT_DONE;
  return WriteCopy(settings, report, &result, pError);
}

CheckSettings CopySettings(const RepairSettings& settings,
                           const RepairResult& result) {
  CheckSettings copy = settings.stCheck;
  // The old source is passed back in, so the setting is still shown as coming from where the user
  // gave it. The day is kept as well, so date templates in the copy's configuration resolve to the
  // same names.
  copy.strConfig.Set(result.strCopyConfig, copy.strConfig.eFrom);
  copy.dSettle.Set(0, FROM_DEFAULT);  // its files were just written whole
  return copy;
}
