#include "host/commands/run_command.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/commands/command_fail.h"
#include "host/day_files/day_paths.h"
#include "host/day_files/file_paths.h"
#include "host/day_files/ini_config.h"
#include "host/output/record_writer.h"
#include "host/output/report_file.h"
#include "host/output/status_line.h"
#include "host/pass/day_pass.h"
#include "host/pass/exit_codes.h"
#include "host/pass/host_module.h"
#include "host/pass/run_counts.h"
#include "host/pass/timer_loop.h"
#include "host/records/list_facts.h"
#include "platform/host_platform.h"

namespace {

// The distinct lines of the module kept to show each once: a run logs a
// few dozen kinds; a module that logs ever new lines is shown as it logs.
const size_t kLogLinesKept = 1000;

// A signal handler may portably write little more than a volatile sig_atomic_t, so the handler
// sets this and the loop does the stopping.
volatile std::sig_atomic_t g_bStopRequested = 0;

// Ends the run after the current call. A second Ctrl-C gets the default
// handling, so that a module stuck in a call can still be killed.
extern "C" void OnStopSignal(int iSignal) {
  g_bStopRequested = 1;
  std::signal(iSignal, SIG_DFL);
}

class CRunSession;
// Not owned. While it is null the callbacks drop what they are given and return 0.
CRunSession* g_pSession = nullptr;

int TAVRINK_CALL OnSend(const char* buffer, int length, int a, int b, int c);
int TAVRINK_CALL OnLog(const char* text, int level, int third);

class CRunSession {
 public:
  CRunSession(const RunOptions& options, CReportFile& output,
              bool bOutputIsTerminal)
      : m_options(options),
        m_output(output),
        m_out(output.Stream()),
        m_bOutputIsTerminal(bOutputIsTerminal),
        m_status(std::cerr, PlatformIsTerminal(stderr)),
        m_pWriter(MakeRecordWriter(options.strFormat, m_out)) {}

  int Run() {
    std::string strError;
    if (m_options.bExampleConfig)
      Note("no --config given: running the shipped example " +
           m_options.strConfig);
    if (!m_config.Load(m_options.strConfig, &strError))
      return Fail(EXIT_CONFIG, strError);
    PrintNotes();
    SetSubject();
    int iResult = m_module.Load(m_options.strModule, &strError);
    if (iResult != EXIT_DONE) return Fail(iResult, strError);
    if (m_options.bSetLogLevel) {
      iResult = m_module.SetLogLevel(m_options.iLogLevel, &strError);
      if (iResult != EXIT_DONE) return Fail(iResult, strError);
      if (m_options.bStrict && m_options.iLogLevel < 0)
        Note(
            "--strict with a negative log level: the module logs nothing, "
            "so no failure can be seen");
    }
    if (!m_options.strCapture.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(m_options.strCapture, ec);
      if (ec)
        return Fail(EXIT_IO, "cannot create the capture folder " +
                                 m_options.strCapture + ": " + ec.message());
    }

    g_pSession = this;
    if (m_module.CallbackRegister(1, reinterpret_cast<void*>(&OnSend)) != 0 ||
        m_module.CallbackRegister(2, reinterpret_cast<void*>(&OnLog)) != 0)
      Note("CallbackRegister refused a callback");
    std::signal(SIGINT, &OnStopSignal);
    std::signal(SIGTERM, &OnStopSignal);

    const int iInit = m_module.InitHQScan(0, 0, 0, &m_config);
    PrintNotes();
    if (iInit != 0) Note("InitHQScan returned " + std::to_string(iInit));
    TimerLoop();
    m_module.ReleaseHQScan();
    g_pSession = nullptr;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    m_status.Clear();
    PrintLogRepeats();
    m_pWriter->Finish();
    m_counts.bInterrupted = g_bStopRequested != 0;
    std::cerr << '\n';
    PrintSummary(m_counts, std::cerr, &m_subject);
    if (m_options.strFormat == "json")
      m_out << SummaryJson(m_counts, m_subject) << '\n' << std::flush;

    if (!m_out.good())
      return Fail(EXIT_IO, "cannot write the records to " + m_output.Name());
    if (m_bCaptureFailed) return EXIT_IO;
    if (m_counts.bInterrupted) return EXIT_INTERRUPTED;
    if (m_options.bStrict) {
      bool bFailed = false;
      if (m_counts.LogLines(8) > 0) {
        std::cerr << "tavrink-host: --strict: the module logged "
                  << m_counts.LogLines(8) << " failure line"
                  << (m_counts.LogLines(8) > 1 ? "s" : "") << " (level 8)\n";
        bFailed = true;
      }
      // Judged once a pass is complete: a run stopped by --ticks before a
      // list's turn has not given it its chance.
      for (const auto& stPath : m_subject.vecPaths) {
        const ListFact* pList = ListFactNamed(stPath.first);
        if (m_counts.nPasses == 0 || pList == nullptr ||
            m_counts.Records(pList->iFunctionNo) > 0)
          continue;
        std::cerr << "tavrink-host: --strict: the " << stPath.first
                  << " list is configured and sent no record\n";
        bFailed = true;
      }
      if (bFailed) return EXIT_STRICT_FAILURE;
    }
    return EXIT_DONE;
  }

  void OnMessage(const char* pBuffer, int iLength, int a, int b, int c) {
    // Noted once per run, not once per message, and the message is handled all the same.
    if ((a != 0 || b != 0 || c != 1) && !m_bSendArgsNoted) {
      m_bSendArgsNoted = true;
      Note("the send callback was called with (" + std::to_string(a) + ", " +
           std::to_string(b) + ", " + std::to_string(c) +
           ") after the length, not (0, 0, 1)");
    }
    // A negative length would turn into a huge size_t, so it is taken as an empty message.
    const size_t nLength = iLength > 0 ? static_cast<size_t>(iLength) : 0;
    // Raised before the view is made, so seq starts at 1. The pass is the number of completed ones
    // plus 1: a message that arrives after one finished pass belongs to pass 2.
    ++m_counts.nMessages;
    const RecordView view =
        ViewMessage(pBuffer, nLength, m_counts.nMessages, m_counts.nPasses + 1);
    if (view.bDecoded) {
      ++m_counts.mapRecords[view.iFunctionNo];
    } else {
      ++m_counts.nUndecodable;
      Note("message " + std::to_string(view.nSeq) +
           " cannot be decoded: " + view.strError);
    }
    if (!m_options.strCapture.empty()) Capture(pBuffer, nLength, view);
    // Records and the status line share the screen here, so the status is cleared before a record
    // is printed.
    if (m_bOutputIsTerminal) m_status.Clear();
    m_pWriter->Write(view);
  }

  void OnLogLine(const char* pText, int iLevel, int iThird) {
    if (iThird != 3 && !m_bLogArgNoted) {
      m_bLogArgNoted = true;
      Note("the log callback was called with " + std::to_string(iThird) +
           " as its third argument, not 3");
    }
    ++m_counts.mapLogLines[iLevel];
    const std::string strBytes = pText != nullptr ? pText : "";
    const ShownText stText = ShowGbk(strBytes);
    std::string strLine =
        "[" + std::to_string(iLevel) + "] " + EscapeControls(stText.strUtf8);
    if (stText.bInvalid) strLine += "  (bytes not valid GBK shown as \\xHH)";
    // A line the module logs at every timer call (a file it cannot open)
    // is shown once, and how often it came again at the end, not as a
    // screenful.
    auto stSeen = m_mapLogSeen.find(strLine);
    if (stSeen != m_mapLogSeen.end()) {
      ++m_vecLogRepeats[stSeen->second].second;
      return;
    }
    if (m_mapLogSeen.size() < kLogLinesKept) {
      m_mapLogSeen.emplace(strLine, m_vecLogRepeats.size());
      m_vecLogRepeats.emplace_back(strLine, 0);
    }
    m_status.Clear();
    std::cerr << strLine << '\n';
  }

 private:
  // The module's lines that came again after they were shown, each with
  // how often.
  void PrintLogRepeats() {
    for (const auto& stLine : m_vecLogRepeats)
      if (stLine.second > 0)
        std::cerr << "tavrink-host: note: " << stLine.first << "  (came "
                  << stLine.second << " more time"
                  << (stLine.second > 1 ? "s" : "") << " after it was shown)\n";
  }

  void TimerLoop() {
    TimerPacing pacing;
    pacing.nMaxTicks = static_cast<uint64_t>(m_options.nTicks);
    pacing.nMaxPasses = static_cast<uint64_t>(m_options.nPasses);
    pacing.nIntervalMs = m_options.nIntervalMs;
    pacing.pStop = &g_bStopRequested;
    TimerRun timer;
    RunTimer(&m_module, pacing, &timer, [&](int iResult) {
      m_counts.nTicks = timer.nTicks;
      m_counts.nPasses = timer.nPasses;
      ++m_counts.mapTimerResults[iResult];
      PrintNotes();
      if (m_status.Due()) m_status.Show(StatusText(m_counts));
    });
  }

  void Capture(const char* pBuffer, size_t nLength, const RecordView& view) {
    char szName[64];
    // Padding to six digits keeps the files in message order when sorted by name, up to 999999:
    // message 7 becomes msg-000007 and so on.
    snprintf(szName, sizeof(szName), "msg-%06llu-%s.bin",
             static_cast<unsigned long long>(view.nSeq),
             view.bDecoded ? std::to_string(view.iFunctionNo).c_str()
                           : "undecodable");
    const std::string strPath =
        (std::filesystem::path(m_options.strCapture) / szName).string();
    FILE* pFile = fopen(strPath.c_str(), "wb");
    bool bOk = pFile != nullptr;
    // An empty message still leaves a file, of zero bytes.
    if (bOk && nLength > 0) bOk = fwrite(pBuffer, 1, nLength, pFile) == nLength;
    // Buffered bytes may fail to reach the disk only at the close, so its result counts too.
    if (pFile != nullptr && fclose(pFile) != 0) bOk = false;
    // Only the first failure is noted. Later messages are still tried, and Run returns EXIT_IO at
    // the end.
    if (!bOk && !m_bCaptureFailed) {
      m_bCaptureFailed = true;
      Note("cannot write the captured message " + strPath);
    }
  }

  // The configuration and the lists' paths as the module resolves them
  // today.
  void SetSubject() {
    m_subject.strConfig = AbsolutePathOf(m_options.strConfig);
    DayList lists[kListCount];
    ResolveDayLists(&m_config, Today(), lists);
    for (int i = 0; i < kListCount; ++i)
      if (lists[i].bConfigured)
        m_subject.vecPaths.emplace_back(
            ListFactOf(static_cast<ListKind>(i)).pName, lists[i].strResolved);
  }

  void PrintNotes() {
    for (const std::string& strNote : m_config.TakeNotes()) Note(strNote);
  }

  void Note(const std::string& strText) {
    m_status.Clear();
    std::cerr << "tavrink-host: note: " << strText << '\n';
  }

  int Fail(int iCode, const std::string& strText) {
    m_status.Clear();
    return ::Fail(iCode, strText);
  }

  const RunOptions& m_options;
  CReportFile& m_output;
  std::ostream& m_out;
  bool m_bOutputIsTerminal;
  CStatusLine m_status;
  std::unique_ptr<IRecordWriter> m_pWriter;
  CIniConfig m_config;
  CHostModule m_module;
  RunCounts m_counts;
  RunSubject m_subject;
  bool m_bCaptureFailed = false;
  bool m_bSendArgsNoted = false;
  bool m_bLogArgNoted = false;
  // The module's distinct lines shown (at most kLogLinesKept; the others
  // are shown every time), each with the times it came again.
  std::map<std::string, size_t> m_mapLogSeen;
  std::vector<std::pair<std::string, uint64_t>> m_vecLogRepeats;
};

int TAVRINK_CALL OnSend(const char* buffer, int length, int a, int b, int c) {
  if (g_pSession != nullptr) g_pSession->OnMessage(buffer, length, a, b, c);
  return 0;
}

int TAVRINK_CALL OnLog(const char* text, int level, int third) {
  if (g_pSession != nullptr) g_pSession->OnLogLine(text, level, third);
  return 0;
}

}  // namespace

int RunCommand(const RunOptions& options) {
  g_bStopRequested = 0;
  CReportFile output;
  std::string strError;
  if (!output.Open(options.strOutput, &strError))
    return Fail(EXIT_IO, strError);
  CRunSession session(options, output,
                      !output.IsFile() && PlatformIsTerminal(stdout));
  return session.Run();
}
