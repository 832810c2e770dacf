#!/usr/bin/python3
"""Regenerates resources/appFonts/ from Debian's font packages.

Each of the twelve slots takes one cursive font under the SIL Open Font
License or the GUST Font License, renames it to the slot's name (the
originals' Reserved Font Names must not survive in a modified font) and
converts CFF outlines to TrueType quadratics, so every file is a true .ttf.

Run with Debian's /usr/bin/python3; needs python3-fonttools and the packages
named in SOURCES. The output is committed; the build does not run this.
Same packages in, same bytes out.
"""

import pathlib
import re
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "appFonts"

OTF = "/usr/share/fonts/opentype"
TTF = "/usr/share/fonts/truetype"
GYRE = "/usr/share/texmf/fonts/opentype/public/tex-gyre"

LOBSTER = ("Copyright (c) 2011, Pablo Impallari (www.impallari.com|impallari@gmail.com),\n"
           "Copyright (c) 2011, Igino Marini (www.ikern.com|mail@iginomarini.com)")

# slot, package, original file, original family, licence file, copyright notice,
# reserved font names of the original (for the notice), typographic style for
# the grouped Jorvanne family (None: a family of its own).
SOURCES = [
    ("Brisvane", "fonts-dancingscript", f"{OTF}/dancingscript/DancingScript-Regular.otf",
     "Dancing Script Regular", "OFL.txt",
     "Copyright (c) 2010, Pablo Impallari (www.impallari.com|impallari@gmail.com),\n"
     "Copyright (c) 2010, Igino Marini (www.ikern.com|mail@iginomarini.com)",
     ["Dancing Script"], None),
    ("Cordelin", "fonts-kaushanscript", f"{OTF}/kaushanscript/KaushanScript-Regular.otf",
     "Kaushan Script Regular", "OFL.txt",
     "Copyright (c) 2011, Pablo Impallari (www.impallari.com|impallari@gmail.com),\n"
     "Copyright (c) 2011, Igino Marini (www.ikern.com|mail@iginomarini.com)",
     ["Kaushan Script"], None),
    ("Dorvessa", "fonts-kristi", f"{TTF}/kristi/Kristi.ttf",
     "Kristi Medium", "OFL.txt",
     "Copyright (c) 2010, Birgit Pulk (birgitpulk@gmail.com)",
     [], None),
    ("Elvask", "fonts-leckerli-one", f"{TTF}/leckerli-one/LeckerliOne-Regular.ttf",
     "Leckerli One Regular", "OFL.txt",
     "Copyright (c) 2011 Gesine Todt (http://www.gesine-todt.de)",
     ["Leckerli", "Leckerli One"], None),
    ("Fennoch", "fonts-breip", f"{TTF}/breip/Breip.ttf",
     "The Breip (Breip Medium)", "OFL-1.0.txt",
     "Copyright (c) 2006, Alan Hussey and Adam Breipohl",
     ["The Breip", "Adam Breipohl"], None),
    ("Galvire", "fonts-ecolier-court", f"{TTF}/ecolier-court/Ecolier-court.ttf",
     "Ecolier_court Regular", "OFL.txt",
     "Copyright (c) 2007, Jean-Marie Douteau (http://perso.orange.fr/jm.douteau/)",
     [], None),
    ("Hestrin", "fonts-havana", f"{OTF}/havana/Havana-Regular.otf",
     "Havana Regular", "OFL.txt",
     "Copyright (c) 2016 Stowarzyszenie Kulturotwórcze Miastodwa, Joanna Angulska",
     [], None),
    ("Iverlach", "fonts-texgyre", f"{GYRE}/texgyrechorus-mediumitalic.otf",
     "TeX Gyre Chorus Medium Italic", "GUST-FONT-LICENSE.txt",
     "Copyright 2006, 2009 for TeX Gyre extensions by B. Jackowski and J.M. Nowacki\n"
     "(on behalf of TeX users groups); based on URW Chancery L Medium Italic by URW++",
     ["TeX Gyre Chorus (renaming requested by the GUST Font License)"], None),
    ("Jorvanne", "fonts-lobstertwo", f"{OTF}/lobstertwo/LobsterTwo-Regular.otf",
     "Lobster Two Regular", "OFL.txt",
     LOBSTER,
     ["Lobster", "Lobster Two"], "Regular"),
    ("JorvanneBold", "fonts-lobstertwo", f"{OTF}/lobstertwo/LobsterTwo-Bold.otf",
     "Lobster Two Bold", "OFL.txt",
     LOBSTER,
     ["Lobster", "Lobster Two"], "Bold"),
    ("JorvanneBoldItalic", "fonts-lobstertwo", f"{OTF}/lobstertwo/LobsterTwo-BoldItalic.otf",
     "Lobster Two Bold Italic", "OFL.txt",
     LOBSTER,
     ["Lobster", "Lobster Two"], "Bold Italic"),
    ("JorvanneItalic", "fonts-lobstertwo", f"{OTF}/lobstertwo/LobsterTwo-Italic.otf",
     "Lobster Two Italic", "OFL.txt",
     LOBSTER,
     ["Lobster", "Lobster Two"], "Italic"),
]

GROUP_FAMILY = "Jorvanne"
# 2024-01-01 in seconds since 1904: fixed, so that output bytes do not depend on the day.
TIMESTAMP = 3786912000
MAX_ERR = 1.0
# Name IDs that name or describe the original; copyright, trademark, licence, designer stay.
RENAMED_IDS = {1, 2, 3, 4, 6, 10, 16, 17, 18, 20, 21, 22, 25}
OFL_NOTE = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
            "This license is available with a FAQ at: https://openfontlicense.org")
DROPPED_TABLES = ("DSIG", "FFTM")  # a stale signature; FontForge's build timestamps


def to_truetype(font):
    """Replaces CFF outlines by quadratic TrueType glyphs (within MAX_ERR units)."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        # CFF contours run counter-clockwise, TrueType's clockwise.
        glyph_set[name].draw(Cu2QuPen(pen, MAX_ERR, reverse_direction=True))
        glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    del font["CFF "]
    glyf.compile(font)
    hmtx = font["hmtx"]
    for name, glyph in glyphs.items():
        if hasattr(glyph, "xMin"):
            hmtx[name] = (hmtx[name][0], glyph.xMin)
    maxp = font["maxp"] = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.maxZones = 1
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 0)
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font, slot, notice, group_style):
    name = font["name"]
    old_style = name.getDebugName(2) or "Regular"
    version = (name.getDebugName(5) or "Version 1.000").split(";")[0].strip()
    had_copyright = name.getDebugName(0) is not None
    had_licence = name.getDebugName(13) is not None
    # Mac records only repeat the Windows ones; dropping them leaves one set of names.
    name.names = [r for r in name.names
                  if r.platformID == 3 and r.nameID not in RENAMED_IDS]
    if group_style is None:
        style = old_style
        names = {1: slot, 2: style, 4: slot if style == "Regular" else f"{slot} {style}",
                 6: f"{slot}-{style.replace(' ', '')}"}
    else:
        # One family per file for exact look-ups ("JorvanneBold"), grouped as "Jorvanne"
        # through the typographic names; any other scheme makes "JorvanneBold" miss.
        style = group_style
        full = GROUP_FAMILY if style == "Regular" else f"{GROUP_FAMILY} {style}"
        names = {1: slot, 2: "Regular", 4: full, 16: GROUP_FAMILY, 17: style,
                 6: f"{GROUP_FAMILY}-{style.replace(' ', '')}"}
    names[3] = f"Liramond: {names[4]}: {version}"
    if not had_copyright:
        names[0] = notice.replace("\n", " ")
    if not had_licence:
        names[13] = OFL_NOTE if "GUST" not in notice else "GUST Font License"
    for name_id, text in names.items():
        name.setName(text, name_id, 3, 1, 0x409)
    # Free licences restrict no embedding; some originals still carry restrictive bits.
    font["OS/2"].fsType = 0
    font["head"].created = TIMESTAMP
    font["head"].modified = TIMESTAMP


def make_font(slot, source, notice, group_style):
    font = TTFont(source, recalcTimestamp=False)
    for table in DROPPED_TABLES:
        if table in font:
            del font[table]
    if "CFF " in font:
        to_truetype(font)
    rename(font, slot, notice, group_style)
    font.save(OUT / f"{slot}.ttf")


def licence_paragraph(copyright_file, start):
    """The text of a DEP-5 licence paragraph, from the line that matches start."""
    lines = pathlib.Path(copyright_file).read_text(encoding="utf-8").splitlines()
    first = next(i for i, line in enumerate(lines) if re.search(start, line))
    text = []
    for line in lines[first:]:
        if not line.startswith(" "):
            break
        text.append("" if line.strip() == "." else line[1:])
    return "\n".join(text).rstrip() + "\n"


def write_licences():
    (OUT / "OFL.txt").write_text(licence_paragraph(
        "/usr/share/doc/fonts-kristi/copyright", r"^ -{20,}$"), encoding="utf-8")
    (OUT / "OFL-1.0.txt").write_text(licence_paragraph(
        "/usr/share/doc/fonts-breip/copyright", r"^ SIL OPEN FONT LICENSE$"), encoding="utf-8")
    gust = pathlib.Path("/usr/share/texmf/doc/fonts/tex-gyre/GUST-FONT-LICENSE.txt")
    (OUT / "GUST-FONT-LICENSE.txt").write_bytes(gust.read_bytes())


def write_notice():
    out = ["Liramond fonts",
           "==============",
           "",
           "The twelve font files in this folder are modified versions of free fonts",
           "shipped by Debian. Each was renamed (family, full, PostScript and unique",
           "names) so that none of the original's names or Reserved Font Names remain,",
           "and fonts with PostScript (CFF) outlines were converted to TrueType",
           "outlines (quadratic curves, at most 1 font unit from the original).",
           "Metrics, character maps and OpenType layout features are unchanged.",
           "The fonts were regenerated by tools/make_fonts.py.",
           "",
           "The licences: OFL.txt (SIL Open Font License 1.1), OFL-1.0.txt (SIL Open",
           "Font License 1.0), GUST-FONT-LICENSE.txt (GUST Font License).",
           ""]
    for slot, package, path, original, licence, notice, reserved, _ in SOURCES:
        out += [f"{slot}.ttf",
                f"  Original:  {original}, {pathlib.Path(path).name}",
                f"  Package:   Debian {package}"]
        out += [f"  {'Copyright:' if i == 0 else '          '} {line}"
                for i, line in enumerate(notice.splitlines())]
        out += [f"  Licence:   {licence}"]
        if reserved:
            out += [f"  Reserved Font Names of the original: {', '.join(reserved)}"]
        out += ["  Changes:   renamed" + (", converted to TrueType outlines"
                                         if path.endswith(".otf") else ""), ""]
    (OUT / "NOTICE.txt").write_text("\n".join(out), encoding="utf-8")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for slot, _, path, _, _, notice, _, group_style in SOURCES:
        make_font(slot, path, notice, group_style)
        print(f"{slot}.ttf")
    write_licences()
    write_notice()


if __name__ == "__main__":
    main()
