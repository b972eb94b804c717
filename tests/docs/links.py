#!/usr/bin/env python3
"""Checks that every relative link of the documentation resolves.

    tests/docs/links.py [REPOSITORY]

Reads README.md and every docs/*.md of the repository (default: two folders
up from this file). A link [text](target) or ![alt](target) outside code
blocks and code spans, whose target is not a URL, must name a file or
folder that exists, relative to the page; a #fragment must be the anchor
of a heading of the page it names (as the repository's web view makes
them: lower case, punctuation dropped, spaces as hyphens, a repeated
heading numbered -1, -2, ...). Prints every broken link with its page and
line and exits with 1 when there is one.
"""
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
SPAN = re.compile(r"(`+).*?\1")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^ {0,3}(```|~~~)")


def prose_lines(text):
    """(line number, line) of the lines outside fenced code blocks."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        match = FENCE.match(line)
        if match:
            if fence is None:
                fence = match.group(1)
            elif match.group(1) == fence:
                fence = None
            continue
        if fence is None and not line.startswith("    "):
            yield number, line


def anchors(text):
    seen = {}
    result = set()
    for _, line in prose_lines(text):
        match = HEADING.match(line)
        if not match:
            continue
        title = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", match.group(2))
        slug = re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def broken_links(page, text, anchors_of, base=None):
    """The broken links of a page whose links are taken from base (default:
    the page's own folder)."""
    base = base or os.path.dirname(page)
    for number, line in prose_lines(text):
        for match in LINK.finditer(SPAN.sub("", line)):
            target = match.group(1)
            if not target or re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                continue
            path, _, fragment = target.partition("#")
            resolved = (os.path.normpath(os.path.join(base, path))
                        if path else page)
            if not os.path.exists(resolved):
                yield number, target, "no such file"
            elif fragment and resolved.endswith(".md"):
                if fragment not in anchors_of(resolved):
                    yield number, target, "no such heading"


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    docs = os.path.join(root, "docs")
    pages = [os.path.join(root, "README.md")] + sorted(
        os.path.join(docs, name) for name in os.listdir(docs)
        if name.endswith(".md"))
    cache = {}

    def anchors_of(path):
        if path not in cache:
            with open(path, encoding="utf-8") as f:
                cache[path] = anchors(f.read())
        return cache[path]

    broken = 0
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        # The operator package's README stands at the package's root, as
        # README.md does here (the package holds docs/ the same way).
        base = root if page == os.path.join(docs, "package-readme.md") else None
        for number, target, why in broken_links(page, text, anchors_of, base):
            print(f"{os.path.relpath(page, root)}:{number}: ({target}): {why}")
            broken += 1
    checked = len(pages)
    print(f"{checked} pages, {broken} broken links")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
