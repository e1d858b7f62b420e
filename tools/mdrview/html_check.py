#!/usr/bin/env python3
"""Checks an HTML page that mdrview wrote, for its tests.

usage: html_check.py FILE [PAGE,ROW,COLUMN ...]

Fails (exit 1, reason on stderr) unless the page is well-formed: a doctype,
every element closed in the order opened, no external resources. Then prints
  pages N
  page P            for each page block, followed by
  text LINE         one per line of the block, as the browser shows its text
  cell P,R,C FG BG BLINK   for each cell asked for (1-based page, 0-based
                    row and column), colours as #RRGGBB, blink 0 or 1
"""
import html.parser
import re
import sys

VOID = {"meta", "br", "hr", "img", "link", "input", "wbr", "area", "base", "col",
        "embed", "source", "track"}


class Failure(Exception):
    pass


class Checker(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.doctype = False
        self.open = []
        self.style = ""
        self.pages = []  # each page: a list of rows; each row a list of (char, classes)
        self.classes = []  # the classes of the spans open inside the current page

    def handle_decl(self, decl):
        if decl.lower() == "doctype html":
            self.doctype = True

    def handle_starttag(self, tag, attrs):
        self.check_attributes(tag, attrs)
        if tag in VOID:
            return
        self.open.append(tag)
        attributes = dict(attrs)
        if tag == "pre" and "page" in attributes.get("class", "").split():
            self.pages.append([[]])
        if tag == "span" and self.in_page():
            self.classes.append(attributes.get("class", "").split())

    def handle_startendtag(self, tag, attrs):
        self.check_attributes(tag, attrs)
        if tag not in VOID:
            raise Failure("<%s/> is not an empty element" % tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            raise Failure("</%s> closes an empty element" % tag)
        if not self.open or self.open[-1] != tag:
            raise Failure("</%s> while %s is open" % (tag, self.open[-1:] or "nothing"))
        self.open.pop()
        if tag == "span" and self.classes:
            self.classes.pop()

    def handle_data(self, data):
        if self.open and self.open[-1] == "style":
            self.style += data
            return
        if not self.in_page():
            return
        classes = [c for span in self.classes for c in span]
        rows = self.pages[-1]
        for char in data:
            if char == "\n":
                rows.append([])
            else:
                rows[-1].append((char, classes))

    def in_page(self):
        return "pre" in self.open and bool(self.pages)

    def check_attributes(self, tag, attrs):
        for name, value in attrs:
            if name in ("src", "href", "srcset", "data", "poster", "background"):
                raise Failure("<%s %s=...> loads an external resource" % (tag, name))
        if tag in ("script", "link", "img", "iframe", "object", "embed"):
            raise Failure("<%s> has no place in the page" % tag)


def colours(style):
    rules = {}
    for name, prop, value in re.findall(
            r"\.([\w-]+)\{(color|background-color):(#[0-9A-Fa-f]{6})\}", style):
        rules[(name, prop)] = value.upper()
    blinking = set(re.findall(r"\.([\w-]+)\{animation:", style))
    return rules, blinking


def resolve(rules, blinking, classes):
    fg, bg, blink = "#AAAAAA", "#000000", 0
    for name in classes:
        fg = rules.get((name, "color"), fg)
        bg = rules.get((name, "background-color"), bg)
        if name in blinking:
            blink = 1
    return fg, bg, blink


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as source:
        text = source.read()
    checker = Checker()
    try:
        checker.feed(text)
        checker.close()
        if not checker.doctype:
            raise Failure("no <!DOCTYPE html>")
        if checker.open:
            raise Failure("left open: %s" % checker.open)
        if "url(" in checker.style or "@import" in checker.style:
            raise Failure("the style loads an external resource")
    except Failure as failure:
        print("html_check: %s" % failure, file=sys.stderr)
        return 1

    rules, blinking = colours(checker.style)
    print("pages %d" % len(checker.pages))
    for number, rows in enumerate(checker.pages, 1):
        print("page %d" % number)
        for row in rows:
            print("text " + "".join(char for char, _ in row))
    for wanted in sys.argv[2:]:
        page, row, column = (int(part) for part in wanted.split(","))
        try:
            _, classes = checker.pages[page - 1][row][column]
        except IndexError:
            print("html_check: no cell %s" % wanted, file=sys.stderr)
            return 1
        fg, bg, blink = resolve(rules, blinking, classes)
        print("cell %s %s %s %d" % (wanted, fg, bg, blink))
    return 0


if __name__ == "__main__":
    sys.exit(main())
