#!/usr/bin/env python3
"""Draws the program's own artwork: the hand cursor HAND-M.CUR, the drag cursor drag.ico and the
application icon in the sizes the desktop asks for, as PNG files and as the Windows program's
icon file. Standard library only.

Usage: python3 scripts/make-artwork.py [repository root]
"""
import struct
import sys
import zlib
from pathlib import Path

# Pixel art: B outline, W fill, . transparent. The hand points up; its hot spot is the fingertip.
HAND = """
......BB..........
.....BWWB.........
.....BWWB.........
.....BWWB.........
.....BWWB.........
.....BWWBBB.......
.....BWWBWWBBB....
.....BWWBWWBWWBB..
.BBB.BWWBWWBWWBWB.
.BWWBBWWWWWWWWBWWB
.BWWWBWWWWWWWWWWWB
..BWWWWWWWWWWWWWWB
..BWWWWWWWWWWWWWWB
...BWWWWWWWWWWWWWB
...BWWWWWWWWWWWWB.
....BWWWWWWWWWWWB.
....BWWWWWWWWWWB..
.....BWWWWWWWWWB..
.....BWWWWWWWWWB..
.....BBBBBBBBBBB..
"""
HAND_HOT_SPOT = (6, 0)

# An arrow carrying a list entry.
DRAG = """
B...................
BB..................
BWB.................
BWWB................
BWWWB...............
BWWWWB..............
BWWWWWB.............
BWWWWWWB............
BWWWWWWWB...........
BWWWWWWWWB..........
BWWWWWBBBBB.........
BWWBWWB.............
BWB.BWWB............
BB..BWWB............
B....BWWB...........
.....BWWB...........
......BB............
.........BBBBBBBBBBB
.........BWWWWWWWWWB
.........BWBBBBBBBWB
.........BWWWWWWWWWB
.........BWBBBBBWWWB
.........BWWWWWWWWWB
.........BBBBBBBBBBB
"""

CURSOR_SIZE = 32
# The hicolor theme's usual sizes: menus, panels and launchers each take their own without scaling.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The sizes Windows draws a program's icon in: lists, the taskbar, Explorer's views.
WINDOWS_ICON_SIZES = (16, 24, 32, 48, 64, 256)
COLOURS = {"B": (0, 0, 0, 255), "W": (255, 255, 255, 255), ".": (0, 0, 0, 0)}


def art_pixels(art):
    rows = [row for row in art.strip("\n").split("\n")]
    pixels = [[COLOURS["."]] * CURSOR_SIZE for _ in range(CURSOR_SIZE)]
    for y, row in enumerate(rows):
        for x, mark in enumerate(row):
            pixels[y][x] = COLOURS[mark]
    return pixels


def dib_image(pixels):
    """One 32-bit device-independent bitmap with its transparency mask, as icon files hold them."""
    size = len(pixels)
    colour = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        for red, green, blue, alpha in row:
            colour += bytes((blue, green, red, alpha))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, (_, _, _, alpha) in enumerate(row):
            if alpha == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask),
                         0, 0, 0, 0)
    return header + colour + mask


def icon_file(pixels, resource_type, hot_spot=(0, 0)):
    """An ICO (type 1) or CUR (type 2) file with one 32-bit image and its transparency mask."""
    size = len(pixels)
    image = dib_image(pixels)
    if resource_type == 2:
        planes_or_x, bits_or_y = hot_spot
    else:
        planes_or_x, bits_or_y = 1, 32
    directory = struct.pack("<HHH", 0, resource_type, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes_or_x, bits_or_y,
                        len(image), 6 + 16)
    return directory + entry + image


def multi_icon_file(sizes):
    """An ICO file with the application icon in every size: bitmaps up to 64 px, which every
    Windows reads, and PNG above, as Explorer's large views expect."""
    images = [png_file(icon_pixels(size)) if size > 64 else dib_image(icon_pixels(size))
              for size in sizes]
    offset = 6 + 16 * len(sizes)
    directory = struct.pack("<HHH", 0, 1, len(sizes))
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    return directory + b"".join(images)


def png_file(pixels):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def icon_colour(x, y):
    """The application icon in unit coordinates: a film frame on a teal tile with an arrow."""
    if not inside_rounded(x, y, 0.06, 0.06, 0.94, 0.94, 0.18):
        return None
    film_left, film_right, film_top, film_bottom = 0.18, 0.82, 0.24, 0.76
    in_film = film_left <= x <= film_right and film_top <= y <= film_bottom
    if in_film:
        screen = 0.24 <= x <= 0.76 and 0.37 <= y <= 0.63
        if screen:
            # A right-pointing arrow: the conversion.
            shaft = 0.32 <= x <= 0.52 and 0.465 <= y <= 0.535
            head = 0.50 <= x <= 0.68 and abs(y - 0.5) <= (0.68 - x) * 0.75
            if shaft or head:
                return (245, 158, 11)
            return (30, 41, 59)
        for band_top in (0.275, 0.665):
            if band_top <= y <= band_top + 0.06:
                offset = (x - film_left - 0.035) % 0.1
                if offset <= 0.055 and film_left + 0.03 <= x <= film_right - 0.03:
                    return (30, 41, 59)
        return (241, 245, 249)
    shade = y * 0.35
    return (int(31 - 10 * shade), int(130 - 60 * shade), int(150 - 55 * shade))


def icon_pixels(size, samples=4):
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = icon_colour((px + (sx + 0.5) / samples) / size,
                                         (py + (sy + 0.5) / samples) / size)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(t / covered) for t in total) +
                           (round(255 * covered / samples ** 2),))
        pixels.append(row)
    return pixels


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    program = root / "assets" / "program"
    icons = root / "assets" / "icons"
    program.mkdir(parents=True, exist_ok=True)
    icons.mkdir(parents=True, exist_ok=True)
    (program / "HAND-M.CUR").write_bytes(icon_file(art_pixels(HAND), 2, HAND_HOT_SPOT))
    (program / "drag.ico").write_bytes(icon_file(art_pixels(DRAG), 1))
    for size in ICON_SIZES:
        (icons / f"reelwright-converter-{size}.png").write_bytes(png_file(icon_pixels(size)))
    (icons / "reelwright-converter.ico").write_bytes(multi_icon_file(WINDOWS_ICON_SIZES))


if __name__ == "__main__":
    main()
