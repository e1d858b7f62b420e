#!/usr/bin/env python3
"""Writes the small hand-made sample bulletins beside this script.

Every sample shows the same three pages of today's callers in a table 32
columns wide on pages 8 lines high:
  callers.asc        the ASCII file, lines ending in CR LF
  callers-plain.ans  the ANSI file, every page drawn on a cleared screen, with
                     a clear alone, as earlier versions of mdr wrote it
  callers-fancy.ans  the ANSI file, pages 2 and 3 drawn over the page before
                     with a cursor position, cursor down over unchanged lines,
                     and erased leftover lines on the closing page
  noeol.asc          the ASCII file with line ends turned off
  noeol.ans          the ANSI file with line ends turned off
Run it again after changing it; the files are kept in the repository.
"""
import os

ESC = b"\x1b"
CRLF = b"\r\n"
FILE_START = b"\x05"
PAGE_END = b"\x01"
FORM_FEED = b"\x0c"
CLEAR = ESC + b"[0m" + ESC + b"[2J"
WIDTH = 32


def sgr(*numbers):
    return ESC + b"[" + b";".join(str(n).encode() for n in numbers) + b"m"


def cp437(text):
    return text.encode("cp437")


def row(inner):
    assert len(inner) == WIDTH - 2, (inner, len(inner))
    return cp437("\u2551" + inner + "\u2551")


TOP = cp437("\u2554" + "\u2550" * 30 + "\u2557")
SEP = cp437("\u255f" + "\u2500" * 30 + "\u2562")
BOTTOM = cp437("\u255a" + "\u2550" * 30 + "\u255d")
PROMPT = cp437("-- Press Enter to go on \u00bb --")


def head(page):
    return " Today's callers     Page %d/3 " % page


# time, name, town; names are padded to 12 columns and towns to 10.
CALLERS = [
    [("09:14", "Zo\u00eb M\u00fcller", "G\u00f6teborg"),
     ("10:02", "Al <Sm&th>", "\"Q's\" Town"),
     ("11:30", "Bob \u00d1and\u00fa", "R\u00edo")],
    [("12:45", "Ann \u00bd Price", "Z\u00fcrich"),
     ("13:05", "Ivo \u00c7elik", "\u00dcrg\u00fcp"),
     ("14:20", "Sysop 2\u00b0 \u00b10", "Local")],
    [("15:00", "Eve \u00df Lovel", "\u00c5rhus")],
]


def padded(caller):
    time, name, town = caller
    return time, name.ljust(12), town.ljust(10)


def caller_inner(caller):
    time, name, town = padded(caller)
    return " " + time + " " + name + " " + town


def ascii_lines(page):
    lines = [TOP, row(head(page)), SEP]
    lines += [row(caller_inner(c)) for c in CALLERS[page - 1]]
    return lines + [BOTTOM]


def write(name, data):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as out:
        out.write(data)


def ascii_file(line_end):
    data = FILE_START
    for page in (1, 2, 3):
        data += FORM_FEED + b"".join(line + line_end for line in ascii_lines(page)) + PROMPT
        if page == 3:
            data += line_end
        data += PAGE_END
    return data


# The colours of the ANSI files.
FRAME = sgr(0, 1, 34)
HEAD = sgr(0, 1, 44, 33)
TIME = sgr(0, 36)
NAME = sgr(0, 1, 37)
TOWN = sgr(0, 32)
PROMPT_COLOUR = sgr(0, 1, 5, 33)


def squeeze(text):
    """Writes each run of two or more blanks as a cursor move forward."""
    out = b""
    i = 0
    while i < len(text):
        j = i
        while j < len(text) and text[j:j + 1] == b" ":
            j += 1
        if j - i >= 2:
            out += ESC + b"[%dC" % (j - i)
            i = j
        else:
            out += text[i:i + 1]
            i += 1
    return out


def ansi_caller(caller, moves):
    time, name, town = padded(caller)
    fill = squeeze if moves else (lambda text: text)
    return (FRAME + cp437("\u2551") + TIME + b" " + cp437(time) + b" " + NAME +
            fill(cp437(name)) + b" " + TOWN + fill(cp437(town)) + FRAME + cp437("\u2551"))


def ansi_head(page):
    return FRAME + cp437("\u2551") + HEAD + cp437(head(page)) + FRAME + cp437("\u2551")


def ansi_lines(page, moves):
    lines = [FRAME + TOP, ansi_head(page), FRAME + SEP]
    lines += [ansi_caller(c, moves) for c in CALLERS[page - 1]]
    return lines + [FRAME + BOTTOM]


def plain_ansi(line_end):
    data = FILE_START
    for page in (1, 2, 3):
        # Without line ends a cursor move at a line's start would act before the wrap.
        moves = line_end == CRLF
        data += CLEAR + b"".join(line + line_end for line in ansi_lines(page, moves))
        data += PROMPT_COLOUR + PROMPT + sgr(0)
        if page == 3:
            data += line_end
        data += PAGE_END
    return data + ESC + b"[0m"


def fancy_ansi():
    down = ESC + b"[B"
    data = FILE_START + CLEAR
    data += b"".join(line + CRLF for line in ansi_lines(1, True))
    data += PROMPT_COLOUR + PROMPT + sgr(0) + PAGE_END
    # Page 2: the header and all three callers change; the rule and the bottom do not.
    data += ESC + b"[2;1H" + ansi_head(2) + CRLF + down
    data += b"".join(ansi_caller(c, False) + CRLF for c in CALLERS[1])
    data += down + PROMPT_COLOUR + PROMPT + sgr(0) + PAGE_END
    # Page 3: one caller, the bottom moves up, the prompt follows, the rest is erased.
    data += ESC + b"[2;1H" + ansi_head(3) + CRLF + down
    data += ansi_caller(CALLERS[2][0], False) + CRLF + FRAME + BOTTOM + CRLF
    data += PROMPT_COLOUR + PROMPT + sgr(0) + ESC + b"[K" + CRLF
    data += ESC + b"[K" + down + ESC + b"[K" + PAGE_END
    return data + ESC + b"[0m"


write("callers.asc", ascii_file(CRLF))
write("callers-plain.ans", plain_ansi(CRLF))
write("callers-fancy.ans", fancy_ansi())
write("noeol.asc", ascii_file(b""))
write("noeol.ans", plain_ansi(b""))
