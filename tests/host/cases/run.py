"""The cases of `tavrink-host run`, `decode` and `properties`, and of the
command line: the shipped example and small days of fixtures, the records
each pass sends, and every failure with its own exit code."""

from .case import INVESTOR, MEMBER, TRADER, Built, Case, Target, fixture

DAY = fixture("day", "tavrink.ini")
# The records of one pass of the shipped example, and of the small day.
ONE_PASS = [(MEMBER, 31), (INVESTOR, 36), (TRADER, 30)]
DAY_PASS = [(MEMBER, 2), (INVESTOR, 2), (TRADER, 3)]
WITHOUT_EXPORT = Target("module_without_export")
# The module's lines when the data files are missing.
MISSING_LINES = ["[4] tavrink.dll...[DealJyxx::Init]当前路径下",
                 "bondtraderinfo.tsv, 错误!该文件不存在!",
                 "[8] tavrink.dll...打开文件: "]
EMPTY_CHECK_DAY = fixture("check", "empty_files", "tavrink.ini")

CASES = [
    # ---- The shipped example: the golden records of a pass, the summary --
    Case("example_pass", ["run"], stdout_golden=fixture("example_pass.jsonl"),
         stderr_has=[f"{MEMBER} members              31",
                     f"{INVESTOR} investors            36",
                     f"{TRADER} traders              30",
                     "[2] tavrink.dll...初始化开始!"]),
    # Two passes: every record twice, members before investors before
    # traders.
    Case("example_two_passes", ["run", "--passes", "2"],
         functions=ONE_PASS + ONE_PASS,
         stderr_has=["passes                         2",
                     f"{MEMBER} members              62"]),
    # --ticks alone does not stop at the end of a pass; with --passes the
    # first limit reached ends the run.
    Case("ticks_alone", ["run", "--ticks", "100"],
         functions=ONE_PASS + [(MEMBER, 3)],
         stderr_has=["timer calls                  100",
                     "passes                         1"]),
    Case("ticks_before_passes", ["run", "--ticks", "5", "--passes", "1"],
         functions=[(MEMBER, 5)],
         stderr_has=["passes                         0"]),
    Case("passes_before_ticks", ["run", "--ticks", "500", "--passes", "1"],
         functions=ONE_PASS, stderr_has=["timer calls                   97"]),
    Case("interval", ["run", "--config", DAY, "--interval-ms", "20"],
         functions=DAY_PASS),
    Case("run_names_the_example", ["run", "--ticks", "1"],
         stderr_has=["no --config given: running the shipped example",
                     "configuration         "]),

    # ---- A small day in both formats; its trader file holds a byte that is
    # not GBK.
    Case("day_json", ["run", "--config", DAY],
         stdout_golden=fixture("day_pass.jsonl")),
    Case("day_text", ["run", "--config", DAY, "--format", "text"],
         stdout_golden=fixture("day_pass.txt")),
    Case("output_file",
         ["run", "--config", DAY, "--output", Built("day.jsonl")],
         clean=Built("day.jsonl"), stdout_golden=fixture("empty.txt"),
         file_golden=(Built("day.jsonl"), fixture("day_pass.jsonl"))),
    Case("silent_module", ["run", "--config", DAY, "--log-level", "-1"],
         functions=DAY_PASS, stderr_has=["log lines                      0"],
         stderr_lacks=["[2] "]),

    # ---- Captured raw messages decode to the records the run printed -----
    Case("capture_and_decode",
         ["run", "--config", DAY, "--capture", Built("capture")],
         clean=Built("capture"),
         then_args=["decode", Built(f"capture/msg-000006-{TRADER}.bin")],
         then_stdout_golden=fixture("decoded_trader.jsonl")),
    Case("decode_not_a_message", ["decode", fixture("not_a_message.bin")],
         rc=8, stderr_has=["is not a valid message"]),
    Case("decode_unreadable", ["decode", Built("no_such_message.bin")], rc=7,
         stderr_has=["cannot read"]),

    # ---- Missing data files: the module's lines reach standard error;
    # --strict turns its level-8 lines into a failed run.
    # A line logged at every timer call is shown once, with its count at
    # the end.
    Case("missing_files", ["run", "--config", fixture("missing_files.ini")],
         functions=[(MEMBER, 2)],
         stderr_has=MISSING_LINES + [
             "bondtraderinfo.tsv, 错误!该文件不存在!  (came 1 more time after "
             "it was shown)"]),
    Case("missing_files_strict",
         ["run", "--config", fixture("missing_files.ini"), "--strict"], rc=6,
         stderr_has=MISSING_LINES + ["--strict: the module logged"]),
    Case("example_strict", ["run", "--strict"], functions=ONE_PASS),
    Case("run_strict_empty_list",
         ["run", "--config", EMPTY_CHECK_DAY, "--strict"], rc=6,
         stderr_has=["the investor list is configured and sent no record",
                     "the trader list is configured and sent no record"]),
    Case("disabled_market",
         ["run", "--config", fixture("disabled.ini"), "--passes", "3"],
         functions=[],
         stderr_has=["[4] tavrink.dll...债券抵押市场未勾选，债券抵押文件信息将不转入"
                     "后台!",
                     "passes                         3"]),

    # ---- Configuration and module failures, each with its own exit code --
    Case("malformed_config", ["run", "--config", fixture("malformed.ini")],
         rc=3,
         stderr_has=["malformed.ini:3: neither a [section], a key = value "
                     "line nor a comment"]),
    Case("missing_config", ["run", "--config", fixture("no_such.ini")], rc=3,
         stderr_has=["cannot read the configuration file"]),
    Case("missing_module", ["run", "--module", Built("no_such_module")],
         rc=4, stderr_has=["cannot load the module"]),
    Case("module_without_export", ["run", "--module", WITHOUT_EXPORT], rc=5,
         stderr_has=["lacks the export SpecialDeal"]),
    Case("properties_without_export",
         ["properties", "--module", WITHOUT_EXPORT], rc=5,
         stderr_has=["lacks the export SpecialDeal"]),
    Case("properties", ["properties"],
         stdout_golden=fixture("properties.json")),

    # ---- Usage errors -----------------------------------------------------
    Case("usage_no_command", [], rc=2),
    Case("usage_unknown_command", ["frobnicate"], rc=2),
    Case("usage_negative_passes", ["run", "--passes", "-1"], rc=2),
    Case("usage_unknown_format", ["run", "--format", "xml"], rc=2),
    Case("usage_decode_without_file", ["decode"], rc=2),
    Case("help", ["run", "--help"], stdout_has=["--interval-ms"]),
]
