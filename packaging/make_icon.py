#!/usr/bin/env python3
"""Makes the program's icon from one of its own screens.

Reads a screen written by `ruitvlk-replay --screen` (an 8-bit palette PNG), takes the square
LEFT,TOP,SIDE of it and writes it scaled to SIZE x SIZE pixels as an RGB PNG. Each icon pixel
is the area-weighted mean of the screen pixels under it, so cells smaller than an icon pixel
blend instead of vanishing at random. The output depends on the input pixels alone: the same
screen always gives the same bytes. An OUT that ends in .cpp gets the pixels as the window
programs' icon (window/sdl/window_icon.h) instead.

usage: make_icon.py SCREEN.png LEFT,TOP,SIDE SIZE OUT.png|OUT.cpp
"""
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    offset = len(PNG_SIGNATURE)
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset:offset + 4])
        kind = data[offset + 4:offset + 8]
        yield kind, data[offset + 8:offset + 8 + length]
        offset += 12 + length


def unfilter(raw, width, height):
    """The rows of a one-byte-per-pixel image, with the PNG row filters undone."""
    rows = []
    previous = bytearray(width)
    stride = width + 1
    for y in range(height):
        kind = raw[y * stride]
        row = bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(width):
            left = row[x - 1] if x > 0 else 0
            up = previous[x]
            up_left = previous[x - 1] if x > 0 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                row[x] = (row[x] + nearest) & 0xFF
        rows.append(row)
        previous = row
    return rows


def read_palette_png(path):
    """The pixels as rows of RGB triples."""
    with open(path, "rb") as file:
        data = file.read()
    header, palette, compressed = None, None, b""
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type != 3 or interlace != 0 or palette is None:
        raise ValueError(f"{path}: not an 8-bit palette PNG without interlace")
    rows = unfilter(zlib.decompress(compressed), width, height)
    return [[palette[index] for index in row] for row in rows]


def overlap(start, end, cell_start, cell_end):
    return max(0.0, min(end, cell_end) - max(start, cell_start))


def scale_square(pixels, left, top, side, size):
    """The square side x side at (left, top), averaged down (or up) to size x size."""
    step = side / size
    out = []
    for oy in range(size):
        y0, y1 = top + oy * step, top + (oy + 1) * step
        row = bytearray()
        for ox in range(size):
            x0, x1 = left + ox * step, left + (ox + 1) * step
            total = [0.0, 0.0, 0.0]
            for y in range(int(y0), min(int(y1) + 1, top + side)):
                wy = overlap(y0, y1, y, y + 1)
                if wy == 0:
                    continue
                for x in range(int(x0), min(int(x1) + 1, left + side)):
                    weight = wy * overlap(x0, x1, x, x + 1)
                    for channel in range(3):
                        total[channel] += weight * pixels[y][x][channel]
            area = step * step
            row.extend(min(255, round(value / area)) for value in total)
        out.append(row)
    return out


def write_rgb_png(path, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    size = len(rows)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as file:
        file.write(PNG_SIGNATURE)
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        file.write(chunk(b"IEND", b""))


def write_icon_source(path, rows):
    """The pixels as the definition that window/sdl/window_icon.h declares."""
    size = len(rows)
    values = [str(value) for row in rows for value in row]
    lines = [", ".join(values[i:i + 24]) + "," for i in range(0, len(values), 24)]
    with open(path, "w", encoding="ascii") as file:
        file.write("// Made by packaging/make_icon.py at build time from one of the program's "
                   "own screens.\n")
        file.write('#include "window/sdl/window_icon.h"\n\n')
        file.write("namespace ruitvlk {\n\n")
        file.write(f"static_assert(kWindowIconSize == {size});\n\n")
        file.write("const std::array<std::uint8_t, kWindowIconBytes> kWindowIconPixels = {\n")
        file.write("\n".join(lines) + "\n};\n\n}  // namespace ruitvlk\n")


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    screen, square, size, out = argv[1], argv[2], int(argv[3]), argv[4]
    left, top, side = (int(value) for value in square.split(","))
    pixels = read_palette_png(screen)
    if left < 0 or top < 0 or top + side > len(pixels) or left + side > len(pixels[0]):
        print(f"make_icon.py: the square {square} lies outside the screen", file=sys.stderr)
        return 2
    rows = scale_square(pixels, left, top, side, size)
    if out.endswith(".cpp"):
        write_icon_source(out, rows)
    else:
        write_rgb_png(out, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
