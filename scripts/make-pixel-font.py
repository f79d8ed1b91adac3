#!/usr/bin/env python3
"""Builds the pixel font "04b-08" (TrueType) from its glyph table.

    make-pixel-font.py GLYPHS OUTPUT.ttf

The glyph table is plain text; see the head of resources/fonts/04b-08.glyphs for its
form. Each ink pixel becomes a square of PIXEL units, runs of pixels in a row one
rectangle. The em is six font pixels, the size the program draws the font at, so that at
6 pixels every stroke covers whole device pixels (and at 12, 18, ... whole blocks of them);
its 'gasp' table asks for no smoothing at any size. The output is the same for the same
table (fixed time stamps).
"""
import os
import sys

try:
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import newTable
except ImportError:
    # Debian's python3-fonttools lives with the system interpreter; another python3 may
    # come first on PATH.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

PIXEL = 128          # units per font pixel
ROWS_ABOVE = 8       # cell rows 0..7 stand on the baseline
ROWS_BELOW = 2       # rows 8..9 descend
DESIGN_SIZE = 6      # pixels per em: one font pixel is one device pixel at this size
UNITS_PER_EM = DESIGN_SIZE * PIXEL
# The line: capitals (5 pixels) and the first descender row make the 6-pixel height that
# the slide bar and the displays lay their text out by; accents and the second descender
# row reach outside it. Two pixels between lines keep descenders off the next capitals.
LINE_ASCENT = 5
LINE_DESCENT = 1
LINE_GAP = 2
DEFAULT_TOP = 3      # capitals fill rows 3..7
GASP_GRIDFIT = 0x0001  # no GASP_DOGRAY: never smoothed
FS_REGULAR = 0x0040
FS_USE_TYPO_METRICS = 0x0080  # the line is the typographic one; the Windows one only bounds the ink
FIXED_TIME = 0x7C259DC0  # 2002-01-01 in the TrueType epoch (seconds since 1904)


class Glyph:
    def __init__(self, rows, top, width):
        self.rows = rows   # list of strings of '#' and '.'
        self.top = top     # cell row of rows[0]
        self.width = width


def parse_key(text):
    if text.upper().startswith("U+"):
        return int(text[2:], 16)
    if len(text) != 1:
        raise ValueError("not a character: %r" % text)
    return ord(text)


def parse(path):
    glyphs, marks, composes = {}, {}, []
    current = None

    def finish():
        nonlocal current
        if current is None:
            return
        kind, key, rows, top, width = current
        if rows:
            w = len(rows[0])
            if any(len(r) != w for r in rows):
                raise ValueError("rows of unequal width in %r" % (key,))
            width = w
        g = Glyph(rows, top, width or 0)
        (glyphs if kind == "glyph" else marks)[key] = g
        current = None

    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("#") and current is None:
                continue
            words = line.split()
            if not words:
                finish()
                continue
            if current is None:
                if words[0] == "glyph":
                    current = ["glyph", parse_key(words[1]), [], DEFAULT_TOP, 0]
                elif words[0] == "mark":
                    current = ["mark", words[1], [], 0, 0]
                elif words[0] == "compose":
                    composes.append((parse_key(words[1]), parse_key(words[2]), words[3], int(words[4])))
                else:
                    raise ValueError("%s:%d: unknown line %r" % (path, lineno, line))
                continue
            if words[0] == "top":
                current[3] = int(words[1])
            elif words[0] == "width":
                current[4] = int(words[1])
            elif set(line) <= set("#."):
                current[2].append(line)
            else:
                raise ValueError("%s:%d: bad row %r" % (path, lineno, line))
    finish()

    for code, base, mark, top in composes:
        b, m = glyphs[base], marks[mark]
        width = max(b.width, m.width)
        canvas = {}
        for glyph, row0 in ((b, b.top), (m, top)):
            dx = (width - glyph.width) // 2
            for r, row in enumerate(glyph.rows):
                for c, ch in enumerate(row):
                    if ch == "#":
                        canvas[(row0 + r, dx + c)] = True
        first = min(r for r, _ in canvas)
        last = max(r for r, _ in canvas)
        rows = ["".join("#" if canvas.get((r, c)) else "." for c in range(width)) for r in range(first, last + 1)]
        glyphs[code] = Glyph(rows, first, width)
    return glyphs


def draw(glyph):
    pen = TTGlyphPen(None)
    for r, row in enumerate(glyph.rows):
        y_top = (ROWS_ABOVE - (glyph.top + r)) * PIXEL
        c = 0
        while c < len(row):
            if row[c] != "#":
                c += 1
                continue
            start = c
            while c < len(row) and row[c] == "#":
                c += 1
            x0, x1 = start * PIXEL, c * PIXEL
            # Clockwise outer contours, as TrueType wants.
            pen.moveTo((x0, y_top - PIXEL))
            pen.lineTo((x0, y_top))
            pen.lineTo((x1, y_top))
            pen.lineTo((x1, y_top - PIXEL))
            pen.closePath()
    return pen.glyph()


def build(glyph_path, out_path):
    glyphs = parse(glyph_path)
    names = {code: ("space" if code == 32 else "uni%04X" % code) for code in glyphs}
    order = [".notdef"] + [names[c] for c in sorted(glyphs)]

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({code: names[code] for code in glyphs})

    notdef = Glyph(["###", "#.#", "#.#", "#.#", "###"], DEFAULT_TOP, 3)
    outlines = {".notdef": draw(notdef)}
    metrics = {".notdef": ((notdef.width + 1) * PIXEL, 0)}
    for code, g in glyphs.items():
        outlines[names[code]] = draw(g)
        metrics[names[code]] = ((g.width + 1) * PIXEL, 0)
    fb.setupGlyf(outlines)
    # Left side bearings follow the outlines.
    glyf = fb.font["glyf"]
    hmtx = {}
    for name, (advance, _) in metrics.items():
        g = glyf[name]
        g.recalcBounds(glyf)
        hmtx[name] = (advance, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(hmtx)

    ascent, descent, gap = LINE_ASCENT * PIXEL, LINE_DESCENT * PIXEL, LINE_GAP * PIXEL
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=gap)
    fb.setupNameTable({
        "familyName": "04b-08",
        "styleName": "Regular",
        "uniqueFontIdentifier": "Zembrolt: 04b-08 Regular",
        "fullName": "04b-08",
        "psName": "04b-08-Regular",
        "version": "Version 2.000",
    })
    fb.setupOS2(version=4, fsSelection=FS_REGULAR | FS_USE_TYPO_METRICS,
                sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=gap,
                usWinAscent=ROWS_ABOVE * PIXEL, usWinDescent=ROWS_BELOW * PIXEL,
                sxHeight=4 * PIXEL, sCapHeight=5 * PIXEL, achVendID="ZBRT", fsType=0)
    fb.setupPost(isFixedPitch=0)
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: GASP_GRIDFIT}
    fb.font["gasp"] = gasp
    fb.setupHead(unitsPerEm=UNITS_PER_EM, created=FIXED_TIME, modified=FIXED_TIME)
    fb.font["head"].created = FIXED_TIME
    fb.font["head"].modified = FIXED_TIME

    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    tmp = out_path + ".tmp"
    fb.font.recalcTimestamp = False
    fb.save(tmp)
    os.replace(tmp, out_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2])
