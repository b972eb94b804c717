#!/usr/bin/env python3
"""Opens a report page of tavrink-host (check --html, diff --html) in
headless chromium through its DevTools pipe and checks it as a reader gets
it: the rows of its tables and the bars of its charts against an
expectation file, its filters at work (by their selects, and preset from
the location's fragment), every row shown and no filter with script off, no
request beyond the file itself, and no error on the console.

    report_page.py PAGE EXPECTED.json [--screenshot PNG]
    report_page.py --load-time PAGE AGAINST [--runs N]

EXPECTED.json:
    {"tables": {"<table id>": [[cell, ...], ...]},
     "bars": {"<chart>": {"<label>": value, ...}},
     "filters": [{"table": id, "set": {"list": "investor"}, "shown": n}],
     "verdict": "<the verdict's text>",
     "cuts": [["<value as shown, cut>", "<its tooltip, whole>"], ...],
     "first_screen": ["<element id>", ...],
     "texts": {"<element id>": "<text it shows>", ...}}
"cuts", "first_screen" and "texts" are optional: the values shown cut, in page
order; the elements that must be whole in the first screen of a laptop
(1280 by 720), unscrolled; texts an element must show as read. Exit code 0 when everything holds; otherwise
every difference is printed.

--load-time opens PAGE and AGAINST in turns, N times each (default 3), each
in a fresh tab, and prints the median milliseconds from navigation to the
load event, and to the first rendering after it, as JSON:
{"page": ms, "against": ms}.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

READ_PAGE = r"""(() => {
  const text = (e) => e.innerText.replace(/\s+/g, " ").trim();
  const tables = {};
  document.querySelectorAll("table[id]").forEach((t) => {
    tables[t.id] = Array.from(t.tBodies[0].rows).map((r) => ({
      cells: Array.from(r.cells).map(text), hidden: r.hidden }));
  });
  const bars = {};
  document.querySelectorAll("figure.chart").forEach((f) => {
    const chart = {};
    f.querySelectorAll("rect.bar").forEach((b) => {
      chart[b.dataset.label] = {value: Number(b.dataset.value),
                                width: Number(b.getAttribute("width"))};
    });
    bars[f.dataset.chart] = chart;
  });
  const verdict = document.getElementById("verdict").innerText.trim();
  const cuts = Array.from(document.querySelectorAll(".cut")).map(
      (c) => [c.innerText, c.title]);
  const bottoms = {};
  const texts = {};
  document.querySelectorAll("[id]").forEach((e) => {
    bottoms[e.id] = e.getBoundingClientRect().bottom;
    texts[e.id] = e.innerText; });
  const filters = Array.from(document.querySelectorAll(".filters")).map(
      (f) => ({table: f.dataset.table, hidden: f.hidden,
               shown: f.querySelector("output").textContent}));
  return {tables, bars, filters, verdict, cuts, bottoms, texts};
})()"""


# The height of a laptop's browser window, in CSS pixels.
FIRST_SCREEN = 720


class Browser:
    """chromium with --remote-debugging-pipe: commands on its fd 3,
    answers and events on its fd 4, each a JSON text ended by a NUL."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="report_page_")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The child's fds 3 and 4, whatever numbers the pipes got here;
        # preexec_fn runs before the child closes the fds not passed.
        def child_fds():
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)
        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu",
             "--no-first-run", "--no-default-browser-check",
             "--hide-scrollbars", "--remote-debugging-pipe",
             "--user-data-dir=" + self.profile, "about:blank"],
            pass_fds=(3, 4), preexec_fn=child_fds,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from chromium")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise EOFError("chromium ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        command = {"id": self.next_id, "method": method,
                   "params": params or {}}
        if session:
            command["sessionId"] = session
        os.write(self.to_browser, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._read(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def wait_event(self, method, session, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and \
                        event.get("sessionId") == session:
                    return self.events.pop(i)
            self.events.append(self._read(deadline))


def open_page(browser, url, script=True, width=1280, height=1600):
    target = browser.call("Target.createTarget", {"url": "about:blank"})
    session = browser.call("Target.attachToTarget",
                           {"targetId": target["targetId"],
                            "flatten": True})["sessionId"]
    for method in ("Page.enable", "Runtime.enable", "Log.enable",
                   "Network.enable"):
        browser.call(method, session=session)
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1,
                  "mobile": False}, session=session)
    if not script:
        browser.call("Emulation.setScriptExecutionDisabled",
                     {"value": True}, session=session)
    browser.call("Page.navigate", {"url": url}, session=session)
    browser.wait_event("Page.loadEventFired", session)
    return session


def evaluate(browser, session, expression):
    result = browser.call("Runtime.evaluate",
                          {"expression": expression, "returnByValue": True},
                          session=session)
    if "exceptionDetails" in result:
        raise RuntimeError(f"evaluation failed: {result['exceptionDetails']}")
    return result["result"].get("value")


def page_troubles(browser, session, page_url):
    """Console errors, uncaught exceptions and requests beyond the page."""
    troubles = []
    for event in browser.events:
        if event.get("sessionId") != session:
            continue
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            troubles.append("exception: " + details.get("exception", {}).get(
                "description", details.get("text", "")))
        elif method == "Runtime.consoleAPICalled" and \
                params.get("type") in ("error", "assert", "warning"):
            troubles.append("console " + params["type"] + ": " + json.dumps(
                params.get("args"), ensure_ascii=False))
        elif method == "Log.entryAdded" and \
                params["entry"].get("level") in ("error", "warning"):
            troubles.append("log: " + params["entry"].get("text", ""))
        elif method == "Network.requestWillBeSent":
            url = params["request"]["url"]
            if url.split("#")[0] != page_url:
                troubles.append("request beyond the page: " + url)
    return troubles


def compare(label, got, wanted, failures):
    if got != wanted:
        failures.append(f"{label}:\n  got      {json.dumps(got, ensure_ascii=False)}"
                        f"\n  expected {json.dumps(wanted, ensure_ascii=False)}")


def load_ms(browser, url):
    """Milliseconds from navigation to the load event and a frame drawn
    after it, in a fresh tab that is closed after."""
    target = browser.call("Target.createTarget", {"url": "about:blank"})
    session = browser.call("Target.attachToTarget",
                           {"targetId": target["targetId"],
                            "flatten": True})["sessionId"]
    browser.call("Page.enable", session=session)
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": 1280, "height": 720, "deviceScaleFactor": 1,
                  "mobile": False}, session=session)
    start = time.monotonic()
    browser.call("Page.navigate", {"url": url}, session=session)
    browser.wait_event("Page.loadEventFired", session, timeout=300)
    # A frame drawn after the load: what the reader sees.
    browser.call("Runtime.evaluate",
                 {"expression": "new Promise(r => requestAnimationFrame("
                                "() => setTimeout(r, 0)))",
                  "awaitPromise": True}, session=session, timeout=300)
    elapsed = (time.monotonic() - start) * 1000
    browser.call("Target.closeTarget", {"targetId": target["targetId"]})
    browser.events = [e for e in browser.events
                      if e.get("sessionId") != session]
    return elapsed


def load_time(chromium, page, against, runs):
    urls = ["file://" + urllib.parse.quote(os.path.abspath(p))
            for p in (page, against)]
    times = ([], [])
    browser = Browser(chromium)
    try:
        load_ms(browser, urls[1])  # the browser's own start-up
        for run in range(runs):
            # In turns, which goes first alternating, so that neither gains
            # from what the other leaves behind.
            order = (0, 1) if run % 2 == 0 else (1, 0)
            for i in order:
                times[i].append(load_ms(browser, urls[i]))
    finally:
        browser.close()
    median = lambda t: sorted(t)[len(t) // 2]
    print(json.dumps({"page": median(times[0]), "against": median(times[1])}))
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("expected")
    parser.add_argument("--screenshot")
    parser.add_argument("--load-time", action="store_true")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    args = parser.parse_args()
    if not args.chromium:
        print("chromium is not installed (scripts/setup.sh installs it)")
        return 1
    if args.load_time:
        return load_time(args.chromium, args.page, args.expected, args.runs)
    with open(args.expected, encoding="utf-8") as f:
        expected = json.load(f)
    url = "file://" + urllib.parse.quote(os.path.abspath(args.page))
    failures = []
    browser = Browser(args.chromium)
    try:
        session = open_page(browser, url)
        page = evaluate(browser, session, READ_PAGE)
        compare("verdict", page["verdict"], expected["verdict"], failures)
        if "cuts" in expected:
            compare("values cut", page["cuts"], expected["cuts"], failures)
        for element, text in expected.get("texts", {}).items():
            if text not in page["texts"].get(element, ""):
                failures.append(f"#{element} lacks {text!r}: "
                                f"{page['texts'].get(element)!r}")
        for element in expected.get("first_screen", []):
            bottom = page["bottoms"].get(element)
            if bottom is None or bottom > FIRST_SCREEN:
                failures.append(f"#{element} not whole in the first screen "
                                f"(its bottom at {bottom}, the screen's at "
                                f"{FIRST_SCREEN})")
        for table, rows in expected["tables"].items():
            got = page["tables"].get(table)
            compare(f"table {table}", got and [r["cells"] for r in got],
                    rows, failures)
            if got and any(r["hidden"] for r in got):
                failures.append(f"table {table}: rows hidden before a filter")
        for chart, bars in expected["bars"].items():
            got = page["bars"].get(chart, {})
            compare(f"chart {chart}",
                    {k: v["value"] for k, v in got.items()}, bars, failures)
            # The largest bar takes the full width; the others are drawn to
            # scale, none of a value above 0 vanishes.
            top = max((v["value"] for v in got.values()), default=0)
            full = max((v["width"] for v in got.values()), default=0)
            for label, bar in got.items():
                want = bar["value"] * full / top if top else 0
                if abs(bar["width"] - want) > 1 or (bar["value"] and not bar["width"]):
                    failures.append(f"chart {chart}: bar {label} is "
                                    f"{bar['width']} wide for {bar['value']}")
        for box in page["filters"]:
            if box["hidden"]:
                failures.append(f"filters of {box['table']} hidden with script on")
        if args.screenshot:
            shot = browser.call("Page.captureScreenshot", {"format": "png"},
                                session=session)
            import base64
            with open(args.screenshot, "wb") as f:
                f.write(base64.b64decode(shot["data"]))

        for case in expected.get("filters", []):
            table, choice = case["table"], case["set"]
            # By the selects, as a reader uses them...
            set_selects = "".join(
                f'(s => {{ s.value = {json.dumps(v)}; s.dispatchEvent(new Event("change")); }})'
                f'(document.querySelector(\'.filters[data-table="{table}"] select[name="{k}"]\'));'
                for k, v in choice.items())
            shown = evaluate(browser, session, set_selects + f"""
                Array.from(document.getElementById("{table}").tBodies[0].rows)
                    .filter(r => !r.hidden).length""")
            compare(f"{table} filtered by {choice}", shown, case["shown"], failures)
            evaluate(browser, session, "".join(
                f'(s => {{ s.value = ""; s.dispatchEvent(new Event("change")); }})'
                f'(document.querySelector(\'.filters[data-table="{table}"] select[name="{k}"]\'));'
                for k in choice))
            # ...and preset by the location's fragment.
            preset = open_page(browser, url + "#" + urllib.parse.urlencode(choice))
            shown = evaluate(browser, preset, f"""
                Array.from(document.getElementById("{table}").tBodies[0].rows)
                    .filter(r => !r.hidden).length""")
            compare(f"{table} preset by #{urllib.parse.urlencode(choice)}",
                    shown, case["shown"], failures)
            failures += page_troubles(browser, preset, url)
        failures += page_troubles(browser, session, url)

        # With script off: every row, no filter box.
        plain = open_page(browser, url, script=False)
        page = evaluate(browser, plain, READ_PAGE)
        for table, rows in page["tables"].items():
            if any(r["hidden"] for r in rows):
                failures.append(f"script off: rows of {table} hidden")
        for box in page["filters"]:
            if not box["hidden"]:
                failures.append(f"script off: filters of {box['table']} shown")
        failures += page_troubles(browser, plain, url)
    finally:
        browser.close()
    for failure in failures:
        print(failure)
    print(f"{args.page}: {'ok' if not failures else f'{len(failures)} failures'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
