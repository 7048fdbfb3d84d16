#!/usr/bin/env python3
"""Checks the user manual's page: every in-page link lands on an anchor, the fifteen sections
stand in their order with their numbers, the contents list reaches each of them, and nothing on
it needs a script or a fetched resource.

Usage: check_manual.py manual.html   (exit status 0 when sound, 1 with the faults listed)
"""

import re
import sys
from html.parser import HTMLParser

SECTIONS = [
    "Five minutes to a first drive",
    "How a design is put together",
    "The stage",
    "Designing gears",
    "Profile shift and undercut",
    "Backlash and lost motion",
    "Holes, joints and screw holes",
    "Tooth form in 3D: helical, double helical, herringbone",
    "Accuracy",
    "Loads and forces",
    "Warnings",
    "Recipes",
    "Files, sharing and compatibility",
    "Cogwright Pro: 3D gears and web views",
    "Reference card",
]

CONTENTS_ANCHOR = "contents"


def normalise(text):
    return re.sub(r"\s+", " ", text).strip()


class ManualParser(HTMLParser):
    """Collects anchors, links, the section headings (h2) and the links of the contents list."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()
        self.duplicate_anchors = []
        self.links = []  # (target, line)
        self.headings = []  # (text, anchors inside or on the heading, line)
        self.contents_links = []  # targets of the links in the list after the contents anchor
        self._heading = None
        self._contents_state = "before"  # before, seen (anchor met), inside (its list), done
        self._list_depth = 0
        self.foreign = []  # (what, line): things the application's rich-text viewer cannot show

    def _add_anchor(self, name):
        if name in self.anchors:
            self.duplicate_anchors.append(name)
        self.anchors.add(name)
        if self._heading is not None:
            self._heading["anchors"].append(name)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        line = self.getpos()[0]
        # The page is shown offline by a rich-text viewer: no scripts, no fetched resources.
        if tag in ("script", "iframe", "object", "embed", "link"):
            self.foreign.append((f"<{tag}>", line))
        if tag == "img" and re.match(r"^[a-z]+:", a.get("src", "")):
            self.foreign.append((f"external image {a['src']}", line))
        if any(k.startswith("on") for k in a):
            self.foreign.append((f"script attribute on <{tag}>", line))
        if "id" in a and a["id"]:
            self._add_anchor(a["id"])
        if tag == "a" and a.get("name"):
            self._add_anchor(a["name"])
            if a["name"] == CONTENTS_ANCHOR and self._contents_state == "before":
                self._contents_state = "seen"
        if tag == "a" and a.get("href", "").startswith("#"):
            target = a["href"][1:]
            self.links.append((target, self.getpos()[0]))
            if self._contents_state == "inside":
                self.contents_links.append(target)
        if tag in ("ul", "ol"):
            if self._contents_state == "seen":
                self._contents_state = "inside"
            if self._contents_state == "inside":
                self._list_depth += 1
        if tag == "h2":
            self._heading = {"text": "", "anchors": [], "line": self.getpos()[0]}
            if a.get("id"):
                self._heading["anchors"].append(a["id"])

    def handle_endtag(self, tag):
        if tag in ("ul", "ol") and self._contents_state == "inside":
            self._list_depth -= 1
            if self._list_depth == 0:
                self._contents_state = "done"
        if tag == "h2" and self._heading is not None:
            h = self._heading
            self.headings.append((normalise(h["text"]), h["anchors"], h["line"]))
            self._heading = None

    def handle_data(self, data):
        if self.lasttag == "style" and ("@font-face" in data or "@import" in data):
            self.foreign.append(("fetched style or font", self.getpos()[0]))
        if self._heading is not None:
            self._heading["text"] += data


def check(html):
    """Returns the list of faults found in the page's text."""
    parser = ManualParser()
    parser.feed(html)
    parser.close()
    faults = []

    for name in parser.duplicate_anchors:
        faults.append(f"anchor '{name}' is defined more than once")
    for what, line in parser.foreign:
        faults.append(f"line {line}: {what} cannot be shown by the application")
    for target, line in parser.links:
        if target not in parser.anchors:
            faults.append(f"line {line}: link '#{target}' has no anchor of that name")

    # The numbered section headings, in the page's order.
    numbered = []
    for text, anchors, line in parser.headings:
        m = re.match(r"^(\d+)\.\s+(.*)$", text)
        if m:
            numbered.append((int(m.group(1)), m.group(2), anchors, line))
    expected = [(i + 1, title) for i, title in enumerate(SECTIONS)]
    found = [(n, title) for n, title, _, _ in numbered]
    if found != expected:
        for i, (n, title) in enumerate(expected):
            got = found[i] if i < len(found) else None
            if got != (n, title):
                shown = f"'{got[0]}. {got[1]}'" if got else "nothing"
                faults.append(f"section {n} should be '{n}. {title}', found {shown}")
                break
        if len(found) > len(expected):
            extra = found[len(expected)]
            faults.append(f"unexpected section heading '{extra[0]}. {extra[1]}'")

    # The contents list must link to the anchor of every section heading.
    if parser._contents_state == "before":
        faults.append(f"no contents list (anchor '{CONTENTS_ANCHOR}' followed by a list)")
    else:
        listed = set(parser.contents_links)
        for n, title, anchors, line in numbered:
            if not anchors:
                faults.append(f"line {line}: section '{n}. {title}' has no anchor to link to")
            elif not listed.intersection(anchors):
                faults.append(f"contents list misses section '{n}. {title}'")
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        faults = check(f.read())
    for fault in faults:
        print(f"{argv[1]}: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"{argv[1]}: {len(SECTIONS)} sections, links and contents in order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
