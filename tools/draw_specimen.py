#!/usr/bin/python3
"""Draws the specimen canvashandwriting.png from the committed fonts.

Twelve rows of 200 pixels, in the font table's order, each with the font's
name and a sample line set in that font; 700 pixels wide, opaque. Drawn
twice: at its own size and at twice that for screens of pixel ratio 2
(canvashandwriting@2x.png). Each is carried in four bands of three rows,
resources/pictures/canvashandwriting.1.png to .4.png (and @2x.1 to @2x.4),
so that the program decodes at start only the band its first view shows.
Run it again whenever a font changes (needs python3-pil).
"""

import pathlib

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = ROOT / "resources" / "appFonts"
OUT = ROOT / "resources" / "pictures"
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
BAND_ROWS = 3  # a band is what the canvas shows at once
SAMPLES = ["Handwritten letters, kindly yours", "The quick brown fox jumps over the lazy dog"]


def fitted(path, text, size, width):
    """The largest size up to size at which the text fits in width."""
    while True:
        font = ImageFont.truetype(str(path), size)
        if font.getlength(text) <= width or size <= 12:
            return size
        size -= 2


def draw_row(draw, top, index, name, scale):
    """One row; the sizes are chosen at scale 1, so both drawings set the same lines."""
    path = FONTS / f"{name}.ttf"
    usable = WIDTH - 2 * MARGIN
    label = ImageFont.truetype(LABEL_FONT, 13 * scale)
    draw.text(((WIDTH - MARGIN) * scale, (top + 12) * scale), f"{index}", font=label, fill=FAINT,
              anchor="ra")
    title = ImageFont.truetype(str(path), fitted(path, name, 64, usable - 30) * scale)
    draw.text((MARGIN * scale, (top + 78) * scale), name, font=title, fill=INK, anchor="ls")
    for line, baseline in zip(SAMPLES, (128, 176)):
        font = ImageFont.truetype(str(path), fitted(path, line, 36, usable) * scale)
        draw.text((MARGIN * scale, (top + baseline) * scale), line, font=font, fill=INK,
                  anchor="ls")
    if index < len(TABLE):
        bottom = (top + ROW) * scale
        draw.rectangle([(0, bottom - scale), (WIDTH * scale - 1, bottom - 1)], fill=RULE)


def specimen(scale):
    image = Image.new("RGB", (WIDTH * scale, ROW * len(TABLE) * scale), PAPER)
    draw = ImageDraw.Draw(image)
    for index, name in enumerate(TABLE, start=1):
        draw_row(draw, (index - 1) * ROW, index, name, scale)
    # A small palette keeps the antialiased ink and decodes several times faster than full RGB,
    # which the program does on every start.
    return image.quantize(colors=PALETTE_SIZE, method=Image.Quantize.MEDIANCUT,
                          dither=Image.Dither.NONE)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for scale, suffix in ((1, ""), (2, "@2x")):
        image = specimen(scale)
        band = BAND_ROWS * ROW * scale
        for number, top in enumerate(range(0, image.height, band), start=1):
            out = OUT / f"canvashandwriting{suffix}.{number}.png"
            image.crop((0, top, image.width, top + band)).save(out, "PNG", optimize=True)
            print(out.relative_to(ROOT))


if __name__ == "__main__":
    main()
