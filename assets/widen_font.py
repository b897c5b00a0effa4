#!/usr/bin/env python3
"""Makes a fixed-pitch TrueType font whose characters advance a given part of
the em, by stretching a fixed-pitch font horizontally, under another family name.

Every horizontal measure is stretched by one factor: the outlines, the
advances and side bearings, the mark anchors and position adjustments, and the
font-wide extents. The outlines' hinting programs are dropped (they were made
for the narrower shapes); vertical measures stay as they are. The em is made
the least common multiple of the source's em and the part's denominator, so
that the advance is a whole number of font units.

    widen_font.py SOURCE.ttf TARGET.ttf NEWNAME NUMERATOR/DENOMINATOR

Needs fontTools (Debian: python3-fonttools).
"""
import math
import os
import sys
from fractions import Fraction

from fontTools.misc.fixedTools import otRound
from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem
from fontTools.ttLib.tables import otTables

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rename_font import rename  # noqa: E402


def fixed_advance(font: TTFont) -> int:
    advances = {a for a, _ in font["hmtx"].metrics.values() if a > 0}
    if len(advances) != 1 or not font["post"].isFixedPitch:
        sys.exit("widen_font.py: the source font is not of fixed pitch")
    return advances.pop()


def stretch_layout(table, factor: Fraction, seen: set) -> None:
    """Stretches the horizontal values of a GPOS or GDEF table's records."""
    if id(table) in seen:
        return
    seen.add(id(table))
    if isinstance(table, list):
        for item in table:
            stretch_layout(item, factor, seen)
        return
    if not hasattr(table, "__dict__"):
        return
    if isinstance(table, otTables.Anchor):
        table.XCoordinate = otRound(table.XCoordinate * factor)
    if isinstance(table, otTables.ValueRecord):
        for attr in ("XAdvance", "XPlacement"):
            if hasattr(table, attr):
                setattr(table, attr, otRound(getattr(table, attr) * factor))
    if isinstance(table, otTables.CaretValue) and hasattr(table, "Coordinate"):
        table.Coordinate = otRound(table.Coordinate * factor)
    for value in vars(table).values():
        if isinstance(value, (list,)) or hasattr(value, "__dict__"):
            stretch_layout(value, factor, seen)


def widen(source: str, target: str, family: str, part_of_em: Fraction) -> None:
    font = TTFont(source)
    fixed_advance(font)
    upem = font["head"].unitsPerEm
    new_upem = math.lcm(upem, part_of_em.denominator)
    if new_upem > 16384:
        sys.exit("widen_font.py: no em of whole font units fits the advance")
    if new_upem != upem:
        scale_upem(font, new_upem)
    advance = part_of_em * new_upem
    if advance.denominator != 1:
        sys.exit("widen_font.py: the advance is no whole number of font units")
    advance = int(advance)
    factor = Fraction(advance, fixed_advance(font))

    # Hinting made for the narrower outlines would pull the stems back.
    for tag in ("fpgm", "prep", "cvt ", "hdmx", "LTSH", "VDMX"):
        if tag in font:
            del font[tag]
    glyf = font["glyf"]
    for name in glyf.keys():
        glyph = glyf[name]
        if glyph.isComposite():
            for component in glyph.components:
                component.x = otRound(component.x * factor)
        elif glyph.numberOfContours > 0:
            coordinates = glyph.coordinates
            for i, (x, y) in enumerate(coordinates):
                coordinates[i] = (otRound(x * factor), y)
        if hasattr(glyph, "program"):
            glyph.program.fromBytecode(b"")
    for name in glyf.keys():
        glyf[name].recalcBounds(glyf)
    hmtx = font["hmtx"].metrics
    for name, (width, _) in hmtx.items():
        glyph = glyf[name]
        lsb = glyph.xMin if getattr(glyph, "numberOfContours", 0) != 0 else 0
        hmtx[name] = (advance if width > 0 else 0, lsb)
    for tag in ("GPOS", "GDEF"):
        if tag in font:
            stretch_layout(font[tag].table, factor, set())
    os2 = font["OS/2"]
    os2.xAvgCharWidth = advance
    for attr in ("ySubscriptXSize", "ySubscriptXOffset", "ySuperscriptXSize", "ySuperscriptXOffset"):
        setattr(os2, attr, otRound(getattr(os2, attr) * factor))
    font["hhea"].caretOffset = otRound(font["hhea"].caretOffset * factor)
    font["post"].isFixedPitch = 1
    maxp = font["maxp"]
    if hasattr(maxp, "maxSizeOfInstructions"):
        maxp.maxSizeOfInstructions = 0
    font.save(target)  # recomputes the extents of head and hhea from the outlines
    rename(target, target, family)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    widen(sys.argv[1], sys.argv[2], sys.argv[3], Fraction(sys.argv[4]))
