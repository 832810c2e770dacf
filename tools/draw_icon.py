#!/usr/bin/python3
"""Draws the application icon into resources/desktop/icons/hicolor/.

A cursive "L" from the bundle's own Brisvane, white on the maker's teal,
as a scalable SVG (the letter's outline copied from the font as a path) and
as PNGs of the sizes desktops ask for, rendered from that SVG. The output
is committed; the build does not run this. Run with Debian's /usr/bin/python3;
needs python3-fonttools and librsvg2-bin (rsvg-convert).
"""

import configparser
import pathlib
import subprocess
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = ROOT / "resources" / "appFonts" / "Brisvane.ttf"
OUT = ROOT / "resources" / "desktop" / "icons" / "hicolor"
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
VIEW = 128
# Square with rounded corners, a little inside the canvas as desktop icons are.
MARGIN, RADIUS = 6, 22
TEAL, WHITE = "#164e54", "#ffffff"
# The letter fills this much of the square's height; its outline is traced with a pen of
# this width as well, so that the thin strokes of the script survive at 16 pixels.
LETTER_HEIGHT, WEIGHT = 84, 2.5


def letter_path(font, char):
    glyphs = font.getGlyphSet()
    glyph = glyphs[font.getBestCmap()[ord(char)]]
    bounds = BoundsPen(glyphs)
    glyph.draw(bounds)
    x0, y0, x1, y1 = bounds.bounds
    scale = LETTER_HEIGHT / (y1 - y0)
    # Centred in the square; font units grow upwards, SVG's downwards.
    dx = VIEW / 2 - (x0 + x1) / 2 * scale
    dy = VIEW / 2 + (y0 + y1) / 2 * scale
    path = SVGPathPen(glyphs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
    glyph.draw(TransformPen(path, (scale, 0, 0, -scale, dx, dy)))
    return path.getCommands()


def svg():
    side = VIEW - 2 * MARGIN
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{VIEW}" height="{VIEW}" '
            f'viewBox="0 0 {VIEW} {VIEW}">\n'
            f'  <rect x="{MARGIN}" y="{MARGIN}" width="{side}" height="{side}" '
            f'rx="{RADIUS}" fill="{TEAL}"/>\n'
            f'  <path fill="{WHITE}" stroke="{WHITE}" stroke-width="{WEIGHT}" '
            f'stroke-linejoin="round" d="{letter_path(TTFont(FONT), "L")}"/>\n'
            f'</svg>\n')


def bundle_identifier():
    ini = configparser.ConfigParser(comment_prefixes=(";",))
    ini.read(ROOT / "resources" / "bundle.ini")
    return ini["Bundle"]["Identifier"]


def main():
    name = bundle_identifier()
    scalable = OUT / "scalable" / "apps" / f"{name}.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(svg())
    print(scalable.relative_to(ROOT))
    for size in SIZES:
        png = OUT / f"{size}x{size}" / "apps" / f"{name}.png"
        png.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png),
                        str(scalable)], check=True)
        print(png.relative_to(ROOT))


if __name__ == "__main__":
    sys.exit(main())
