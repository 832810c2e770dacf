#!/usr/bin/python3
"""Draws resources/pictures/canvashandwriting.png from the committed fonts.

Twelve rows of 200 pixels, in the font table's order, each with the font's
name and a sample line set in that font; 700 pixels wide, opaque. Run it
again whenever a font changes (needs python3-pil).
"""

import pathlib

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = ROOT / "resources" / "appFonts"
OUT = ROOT / "resources" / "pictures" / "canvashandwriting.png"
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

TABLE = ["Brisvane", "Cordelin", "Dorvessa", "Elvask", "Fennoch", "Galvire", "Hestrin",
         "Iverlach", "Jorvanne", "JorvanneBold", "JorvanneBoldItalic", "JorvanneItalic"]
WIDTH, ROW = 700, 200
MARGIN = 28
PAPER = (250, 246, 236)
INK = (38, 34, 48)
FAINT = (140, 128, 112)
RULE = (214, 204, 188)
PALETTE_SIZE = 32
SAMPLES = ["Handwritten letters, kindly yours", "The quick brown fox jumps over the lazy dog"]


def fitted(path, text, size, width):
    """The font at the largest size up to size whose text fits in width."""
    while True:
        font = ImageFont.truetype(str(path), size)
        if font.getlength(text) <= width or size <= 12:
            return font
        size -= 2


def draw_row(draw, top, index, name):
    path = FONTS / f"{name}.ttf"
    usable = WIDTH - 2 * MARGIN
    label = ImageFont.truetype(LABEL_FONT, 13)
    draw.text((WIDTH - MARGIN, top + 12), f"{index}", font=label, fill=FAINT, anchor="ra")
    title = fitted(path, name, 64, usable - 30)
    draw.text((MARGIN, top + 78), name, font=title, fill=INK, anchor="ls")
    for line, baseline in zip(SAMPLES, (128, 176)):
        font = fitted(path, line, 36, usable)
        draw.text((MARGIN, top + baseline), line, font=font, fill=INK, anchor="ls")
    if index < len(TABLE):
        draw.line([(0, top + ROW - 1), (WIDTH, top + ROW - 1)], fill=RULE, width=1)


def main():
    image = Image.new("RGB", (WIDTH, ROW * len(TABLE)), PAPER)
    draw = ImageDraw.Draw(image)
    for index, name in enumerate(TABLE, start=1):
        draw_row(draw, (index - 1) * ROW, index, name)
    OUT.parent.mkdir(parents=True, exist_ok=True)
    # A small palette keeps the antialiased ink and decodes several times faster than full RGB,
    # which the program does on every start.
    image = image.quantize(colors=PALETTE_SIZE, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    image.save(OUT, "PNG", optimize=True)
    print(OUT.relative_to(ROOT))


if __name__ == "__main__":
    main()
