#!/usr/bin/python3
"""Draws the help icon resources/pictures/i1x and the web brand tessilonbutton.gif.

The icon is 32 x 45: a round "?" badge above, plain window grey below, where
the main window lays its label "Help" (from y 27 down). The brand is the
maker's wordmark, 111 x 34. Both are drawn four times larger and scaled
down, for smooth edges: to their own size, and to twice that for screens of
pixel ratio 2 (i1x@2x, tessilonbutton@2x.gif). Needs python3-pil.
"""

import pathlib

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "pictures"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf"
WINDOW_GREY = (226, 226, 226)
BLUE = (44, 104, 190)
WHITE = (255, 255, 255)
TEAL = (22, 78, 84)
SCALE = 4


def help_icon(ratio):
    w, h = 32 * SCALE, 45 * SCALE
    image = Image.new("RGB", (w, h), WINDOW_GREY)
    draw = ImageDraw.Draw(image)
    # A 24-pixel badge, centred, clear of the label below y 27.
    left, top, size = 4 * SCALE, 1 * SCALE, 24 * SCALE
    draw.ellipse([left, top, left + size - 1, top + size - 1], fill=BLUE)
    mark = ImageFont.truetype(BOLD, 18 * SCALE)
    draw.text((left + size // 2, top + size // 2), "?", font=mark, fill=WHITE, anchor="mm")
    small = image.resize((32 * ratio, 45 * ratio), Image.LANCZOS)
    # Scaling rings faintly past the badge; the label's part must stay plain.
    ImageDraw.Draw(small).rectangle([0, 26 * ratio, 32 * ratio - 1, 45 * ratio - 1],
                                    fill=WINDOW_GREY)
    return small


def brand(ratio):
    w, h = 111 * SCALE, 34 * SCALE
    image = Image.new("RGB", (w, h), WINDOW_GREY)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=7 * SCALE, fill=TEAL)
    word = ImageFont.truetype(SERIF, 20 * SCALE)
    draw.text((w // 2, h // 2 + SCALE), "Tessilon", font=word, fill=WHITE, anchor="mm")
    small = image.resize((111 * ratio, 34 * ratio), Image.LANCZOS)
    return small.quantize(colors=32, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    # No extension: the program asks for "i1x" by that name; the content is PNG.
    for ratio, suffix in ((1, ""), (2, "@2x")):
        help_icon(ratio).save(OUT / f"i1x{suffix}", "PNG", optimize=True)
        brand(ratio).save(OUT / f"tessilonbutton{suffix}.gif", "GIF")
        print(f"resources/pictures/i1x{suffix}")
        print(f"resources/pictures/tessilonbutton{suffix}.gif")


if __name__ == "__main__":
    main()
