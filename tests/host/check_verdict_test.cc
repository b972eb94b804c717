// check's verdict in-process: the severity a finding gets, what folds
// under a file's own findings as a comparison streams, and when the day
// fails.
#include "host/check/check_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/check/compare_stream.h"

namespace {

Finding At(ListKind eList, Cause eCause, int iLine, bool bRaised = false,
           bool bLost = false) {
  Finding finding = MakeFinding(eList, eCause, iLine, "");
  finding.bRaised = bRaised;
  finding.bLost = bLost;
  return finding;
}

// An item set by the operator comes first, then the raise to error, then the cause's default. So a
// raised cut is an error by itself but a note once cut=note is set, while cut=ignore leaves a
// raised not_in_gbk at error, since an item speaks for its own cause alone.
TEST(CheckSeverity, PolicyGivesEachFindingItsSeverity) {
  struct {
    const char* pName;
    std::vector<const char*> vecSet;  // --severity items
    Cause eCause;
    bool bRaised;
    Severity eExpected;
  } const kCases[] = {
      {"default_warning", {}, CAUSE_CUT, false, SEVERITY_WARNING},
      {"default_note", {}, CAUSE_EXTRA_FIELD, false, SEVERITY_NOTE},
      {"raised_to_error", {}, CAUSE_CUT, true, SEVERITY_ERROR},
      {"operator_wins_over_raised",
       {"cut=note"},
       CAUSE_CUT,
       true,
       SEVERITY_NOTE},
      {"operator_lowers",
       {"not_sent=warning"},
       CAUSE_NOT_SENT,
       false,
       SEVERITY_WARNING},
      {"ignored",
       {"extra_field=ignore"},
       CAUSE_EXTRA_FIELD,
       false,
       SEVERITY_IGNORE},
      {"later_one_wins",
       {"cut=note", "cut=error"},
       CAUSE_CUT,
       false,
       SEVERITY_ERROR},
      {"other_cause_untouched",
       {"cut=ignore"},
       CAUSE_NOT_IN_GBK,
       true,
       SEVERITY_ERROR},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pName);
    // Made anew for each case: items add up in a policy, so a shared one would carry cut=note into
    // the cases after it.
    SeverityPolicy policy;
    std::string strError;
    // The order of the items counts: cut=note followed by cut=error must end as error.
    for (const char* pItem : c.vecSet)
      ASSERT_TRUE(policy.Set(pItem, &strError));
    EXPECT_EQ(policy.Of(LIST_INVESTOR, c.eCause, c.bRaised), c.eExpected);
  }
  SeverityPolicy policy;
  std::string strError;
  // Both halves of an item are checked: here the cause is known and the severity is not, in the
  // next line the other way round.
  EXPECT_FALSE(policy.Set("cut=fatal", &strError));
  EXPECT_FALSE(policy.Set("no_such_cause=error", &strError));
  // The text tested is that of the last refusal, the unknown cause: it must list the valid causes,
  // so that an operator can correct the item from the message alone.
  EXPECT_NE(strError.find("the causes are config_typo"), std::string::npos)
      << strError;
}

// A comparison that hands out the same findings each time it runs.
CCompareStream::CompareFn Emitting(std::vector<Finding> vecFindings) {
  // The findings are captured by value: the function is called after Emitting has returned, when a
  // reference to its parameter would dangle.
  return [vecFindings](FindingSink* pSink) {
    for (const Finding& finding : vecFindings) pSink->push_back(finding);
  };
}

// What one replay handed out, split by whether the finding came with a head. Both lists keep the
// order of the calls, so the tests check order as well as content.
struct Replayed {
  std::vector<std::pair<Cause, int>> vecWritten;   // cause, line
  std::vector<std::pair<Cause, Cause>> vecFolded;  // cause, its head's
};

Replayed Replay(const CCompareStream& stream, const SeverityPolicy& policy) {
  Replayed replayed;
  stream.Replay(policy, [&](const Finding& finding, const Finding* pHead) {
    // A null head means the finding stands by itself; otherwise it is folded and pHead is the
    // finding that took it.
    if (pHead == nullptr)
      replayed.vecWritten.emplace_back(finding.eCause, finding.iLine);
    else
      replayed.vecFolded.emplace_back(finding.eCause, pHead->eCause);
  });
  return replayed;
}

TEST(CheckFolding, ComparisonFindingsFoldUnderTheFilesOwn) {
  const std::vector<Finding> vecCompared = {
      At(LIST_TRADER, CAUSE_MISSING_FIELD, 1),
      At(LIST_TRADER, CAUSE_CUT, 2),
      At(LIST_TRADER, CAUSE_NOT_SENT, 3, false, true),
      At(LIST_TRADER, CAUSE_CUT, 3),
  };
  struct {
    const char* pName;
    std::vector<Finding> vecHeads;
    std::vector<std::pair<Cause, int>> vecWritten;
    std::vector<std::pair<Cause, Cause>> vecFolded;
    uint64_t nLost;
  } const kCases[] = {
      {"no_head",
       {},
       {{CAUSE_MISSING_FIELD, 1},
        {CAUSE_CUT, 2},
        {CAUSE_NOT_SENT, 3},
        {CAUSE_CUT, 3}},
       {},
       1},
      // A header line takes its own line's findings only.
      {"line_head",
       {At(LIST_TRADER, CAUSE_HEADER_LINE, 1)},
       {{CAUSE_CUT, 2}, {CAUSE_NOT_SENT, 3}, {CAUSE_CUT, 3}},
       {{CAUSE_MISSING_FIELD, CAUSE_HEADER_LINE}},
       1},
      // A cause of the whole file takes every finding but its own cause's;
      // a line's head comes first for its line.
      {"file_head_after_line_head",
       {At(LIST_TRADER, CAUSE_FIELD_COUNT, 0),
        At(LIST_TRADER, CAUSE_CUT_LAST_LINE, 3)},
       {},
       {{CAUSE_MISSING_FIELD, CAUSE_FIELD_COUNT},
        {CAUSE_CUT, CAUSE_FIELD_COUNT},
        {CAUSE_NOT_SENT, CAUSE_CUT_LAST_LINE},
        {CAUSE_CUT, CAUSE_CUT_LAST_LINE}},
       0},
      {"head_of_another_list",
       {At(LIST_INVESTOR, CAUSE_FIELD_COUNT, 0)},
       {{CAUSE_MISSING_FIELD, 1},
        {CAUSE_CUT, 2},
        {CAUSE_NOT_SENT, 3},
        {CAUSE_CUT, 3}},
       {},
       1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pName);
    CCompareStream stream;
    // Judge must come first: the loss count, the replay and the counts by cause below all rest on
    // the heads and the comparison given here.
    stream.Judge(c.vecHeads, Emitting(vecCompared));
    EXPECT_EQ(stream.Lost(), c.nLost);
    // A policy with nothing set ignores none of these causes, so every finding shows up as either
    // written or folded.
    const Replayed replayed = Replay(stream, SeverityPolicy());
    EXPECT_EQ(replayed.vecWritten, c.vecWritten);
    EXPECT_EQ(replayed.vecFolded, c.vecFolded);
    uint64_t nKept = 0;
    // The counts by cause take in only what is written: with the two heads all four findings are
    // folded and the sum is 0.
    for (const auto& stKept : stream.KeptByCause()) nKept += stKept.second;
    EXPECT_EQ(nKept, c.vecWritten.size());
  }
}

// Two ways to fold: FoldHeads puts the stream's heads into the day's findings with a summary of
// what they took, and FoldAll puts everything under a single head given by the caller.
TEST(CheckFolding, HeadsNameWhatTheyTookAndAFileReadTwiceTakesAll) {
  CCompareStream stream;
  stream.Judge({At(LIST_TRADER, CAUSE_FIELD_COUNT, 0)},
               Emitting({At(LIST_TRADER, CAUSE_MISSING_FIELD, 4),
                         At(LIST_TRADER, CAUSE_MISSING_FIELD, 5)}));
  // The day's own findings of the list fold too; another list's stay.
  std::vector<Finding> vecDay = {At(LIST_MEMBER, CAUSE_CUT, 2),
                                 At(LIST_TRADER, CAUSE_EMPTY_RECORD, 7)};
  stream.FoldHeads(0, &vecDay);
  ASSERT_EQ(vecDay.size(), 2u);
  EXPECT_EQ(vecDay[0].eList, LIST_MEMBER);
  EXPECT_EQ(vecDay[1].eCause, CAUSE_FIELD_COUNT);
  EXPECT_NE(vecDay[1].strDetail.find(
                "under it: 2 missing_field, 1 empty_record (lines 4, 5, 7)"),
            std::string::npos)
      << vecDay[1].strDetail;
  // Folded findings are still replayed with their head, so the stream stays on although it has
  // nothing to write by itself.
  EXPECT_TRUE(stream.Streams());

  CCompareStream changed;
  changed.Judge({}, Emitting({At(LIST_TRADER, CAUSE_CUT, 4)}));
  std::vector<Finding> vecOwn = {At(LIST_TRADER, CAUSE_EMPTY_LIST, 0)};
  Finding head = At(LIST_TRADER, CAUSE_CHANGED_DURING_CHECK, 0);
  // No line or cause is spared here: the list's own finding leaves vecOwn and is counted in the
  // head's detail next to the comparison's cut.
  changed.FoldAll(&head, &vecOwn);
  EXPECT_TRUE(vecOwn.empty());
  EXPECT_NE(head.strDetail.find("1 empty_list, 1 cut"), std::string::npos)
      << head.strDetail;
  // After FoldAll the stream is switched off and a replay writes nothing; otherwise the cut would
  // be reported again beside the head that counts it.
  EXPECT_FALSE(changed.Streams());
  EXPECT_TRUE(Replay(changed, SeverityPolicy()).vecWritten.empty());
}

// Severities are given during the replay, from the policy passed to it. Of three findings the
// raised cut comes out as error, the plain cut as warning, and the ignored extra_field never
// reaches the callback.
TEST(CheckFolding, ReplayGivesSeveritiesAndLeavesTheIgnoredOut) {
  CCompareStream stream;
  stream.Judge({}, Emitting({At(LIST_MEMBER, CAUSE_CUT, 1, true),
                             At(LIST_MEMBER, CAUSE_EXTRA_FIELD, 2),
                             At(LIST_MEMBER, CAUSE_CUT, 3)}));
  SeverityPolicy policy;
  std::string strError;
  ASSERT_TRUE(policy.Set("extra_field=ignore", &strError));
  std::vector<std::pair<int, Severity>> vecGot;
  stream.Replay(policy, [&](const Finding& finding, const Finding*) {
    vecGot.emplace_back(finding.iLine, finding.eSeverity);
  });
  const std::vector<std::pair<int, Severity>> vecExpected = {
      {1, SEVERITY_ERROR}, {3, SEVERITY_WARNING}};
  EXPECT_EQ(vecGot, vecExpected);
}

// A day is refused for an error under any fail-on setting, for a warning only when fail-on is
// warning, and for a missed minimum even without findings. Own and compared findings weigh the
// same.
TEST(CheckVerdict, ErrorsFailOnAndMinimumsDecideTheDay) {
  struct {
    const char* pName;
    std::vector<Finding> vecKept;      // the day's own findings
    std::vector<Finding> vecCompared;  // a comparison's, in the trader list
    const char* pFailOn;
    std::vector<const char*> vecSet;
    long long nMinTraders;
    bool bAccepted;
    // Cause and number of findings ignored, from both sources: one empty_list of the day's own and
    // two not_sent of the comparison.
    std::vector<std::pair<int, uint64_t>> vecIgnored;
  } const kCases[] = {
      {"clean", {}, {}, "error", {}, 0, true, {}},
      {"an_error_fails",
       {At(LIST_MEMBER, CAUSE_EMPTY_LIST, 0)},
       {},
       "error",
       {},
       0,
       false,
       {}},
      {"a_warning_passes",
       {},
       {At(LIST_TRADER, CAUSE_CUT, 1)},
       "error",
       {},
       0,
       true,
       {}},
      {"fail_on_warning",
       {},
       {At(LIST_TRADER, CAUSE_CUT, 1)},
       "warning",
       {},
       0,
       false,
       {}},
      {"a_raised_comparison_finding_fails",
       {},
       {At(LIST_TRADER, CAUSE_CUT, 1, true)},
       "error",
       {},
       0,
       false,
       {}},
      {"never_still_fails_on_errors",
       {At(LIST_MEMBER, CAUSE_NOT_LOADED, 0)},
       {},
       "never",
       {},
       0,
       false,
       {}},
      {"never_passes_warnings",
       {},
       {At(LIST_TRADER, CAUSE_CUT, 1)},
       "never",
       {},
       0,
       true,
       {}},
      {"an_error_lowered_passes",
       {At(LIST_MEMBER, CAUSE_EMPTY_LIST, 0)},
       {},
       "error",
       {"empty_list=note"},
       0,
       true,
       {}},
      {"ignored_are_counted_not_judged",
       {At(LIST_MEMBER, CAUSE_EMPTY_LIST, 0)},
       {At(LIST_TRADER, CAUSE_NOT_SENT, 1), At(LIST_TRADER, CAUSE_NOT_SENT, 2)},
       "error",
       {"empty_list=ignore", "not_sent=ignore"},
       0,
       true,
       {{CAUSE_EMPTY_LIST, 1}, {CAUSE_NOT_SENT, 2}}},
      {"under_min_fails", {}, {}, "error", {}, 1, false, {}},
      {"at_min_passes", {}, {}, "error", {}, 0, true, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pName);
    CheckSettings settings;
    settings.strFailOn = std::string(c.pFailOn);
    std::string strError;
    for (const char* pItem : c.vecSet)
      ASSERT_TRUE(settings.stPolicy.value.Set(pItem, &strError));
    // The report is given no trader records, so a minimum of 1 is missed and one of 0 is met.
    settings.nMin[LIST_TRADER] = c.nMinTraders;
    // One stream for each list, indexed by ListKind. Those never judged must add nothing to the
    // verdict.
    CCompareStream streams[kListCount];
    streams[LIST_TRADER].Judge({}, Emitting(c.vecCompared));
    CheckReport report;
    report.vecFindings = c.vecKept;
    JudgeVerdict(settings, streams, &report);
    EXPECT_EQ(report.bAccepted, c.bAccepted);
    const std::vector<std::pair<int, uint64_t>> vecIgnored(
        report.mapIgnored.begin(), report.mapIgnored.end());
    EXPECT_EQ(vecIgnored, c.vecIgnored);
    // The missed minimum is also named in the report, so a refusal without any finding can be
    // explained.
    EXPECT_EQ(report.vecMinimumsMissed.size(), c.nMinTraders > 0 ? 1u : 0u);
  }
}

// The findings go in out of order, and the one on the header line is ignored. What is left is
// sorted by list, member before trader, then by line: 0 and 5 of the member list, then the
// trader's.
TEST(CheckVerdict, KeptFindingsGetSeveritiesInOrderOfListAndLine) {
  CheckSettings settings;
  std::string strError;
  ASSERT_TRUE(settings.stPolicy.value.Set("header_line=ignore", &strError));
  CheckReport report;
  report.vecFindings = {At(LIST_TRADER, CAUSE_EMPTY_LIST, 0),
                        At(LIST_MEMBER, CAUSE_CUT, 5, true),
                        At(LIST_TRADER, CAUSE_HEADER_LINE, 1),
                        At(LIST_MEMBER, CAUSE_CONFIG_TYPO, 0)};
  // Null streams: no comparison ran, and the verdict rests on the kept findings alone.
  JudgeVerdict(settings, nullptr, &report);
  ASSERT_EQ(report.vecFindings.size(), 3u);
  EXPECT_EQ(report.vecFindings[0].eCause, CAUSE_CONFIG_TYPO);
  EXPECT_EQ(report.vecFindings[1].eCause, CAUSE_CUT);
  EXPECT_EQ(report.vecFindings[1].eSeverity, SEVERITY_ERROR);
  EXPECT_EQ(report.vecFindings[2].eCause, CAUSE_EMPTY_LIST);
  // The raised cut alone is enough to refuse the day.
  EXPECT_FALSE(report.bAccepted);
}

}  // namespace
