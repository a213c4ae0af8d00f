#!/usr/bin/env python3
"""Draws the add-in's bitmaps as XPM files: python3 draw.py (in this folder).

100 splash (400x140), 101 About picture (120x120), 102 Workspace tree
images (three of 18x18), 117 and 118 the six toolbar glyphs (32x32, 16x16).
Magenta (#FF00FF) is the transparent colour of the tree and toolbar images.
"""
import math

MAGENTA = (255, 0, 255)
FONT = {  # 5x7 capitals for the splash title
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dy in range(width):
                for dx in range(width):
                    self.set(round(x) + dx, round(y) + dy, c)

    def ring(self, cx, cy, r0, r1, c, gap=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                a = math.degrees(math.atan2(y + 0.5 - cy, x + 0.5 - cx)) % 360
                if r0 <= d <= r1 and not (gap and gap[0] <= a <= gap[1]):
                    self.set(x, y, c)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])


def write_xpm(path, name, canvas):
    colours = sorted({c for row in canvas.px for c in row})
    cpp = 1 if len(colours) <= 60 else 2
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    codes = {}
    for i, c in enumerate(colours):
        codes[c] = alphabet[i] if cpp == 1 else alphabet[i // 62] + alphabet[i % 62]
    with open(path, "w") as out:
        out.write("/* XPM */\n/* drawn by draw.py */\n")
        out.write("static const char* %s[] = {\n" % name)
        out.write('"%d %d %d %d",\n' % (canvas.w, canvas.h, len(colours), cpp))
        for c in colours:
            out.write('"%s c #%02X%02X%02X",\n' % ((codes[c],) + c))
        rows = ['"' + "".join(codes[c] for c in row) + '"' for row in canvas.px]
        out.write(",\n".join(rows) + "\n};\n")


def glyph(index, size):
    """One toolbar glyph, drawn on a 16-unit grid scaled to `size`."""
    s = size / 16
    g = Canvas(size, size, MAGENTA)
    navy, black, yellow, green, red, grey = (0, 0, 128), (0, 0, 0), (255, 255, 0), (0, 128, 0), (128, 0, 0), (128, 128, 128)
    w = max(1, int(s))
    L = lambda *p: [round(v * s) for v in p]
    if index == 0:  # View: a magnifier over lines
        for y in (3, 6, 9):
            g.line(*L(1, y, 8, y), grey, w)
        g.ring(7 * s, 7 * s, 3.2 * s, 4.6 * s, navy)
        g.line(*L(10, 10, 14, 14), black, 2 * w)
    elif index == 1:  # Reparse: a turning arrow
        g.ring(8 * s, 8 * s, 4 * s, 6 * s, green, gap=(300, 360))
        g.line(*L(12, 2, 14, 6), green, 2 * w)
    elif index == 2:  # Options: a gear
        g.ring(8 * s, 8 * s, 2 * s, 5 * s, grey)
        for a in range(0, 360, 45):
            x = 8 + 6 * math.cos(math.radians(a))
            y = 8 + 6 * math.sin(math.radians(a))
            g.rect(round((x - 1) * s), round((y - 1) * s), round((x + 1) * s), round((y + 1) * s), black)
    elif index in (3, 4):  # Tabify / Untabify: an arrow to or from a bar
        g.rect(*L(13, 2, 15, 14), navy)
        if index == 3:
            g.line(*L(1, 8, 11, 8), red, 2 * w)
            g.line(*L(8, 5, 11, 8), red, 2 * w)
            g.line(*L(8, 11, 11, 8), red, 2 * w)
        else:
            g.line(*L(3, 8, 12, 8), red, 2 * w)
            g.line(*L(3, 8, 6, 5), red, 2 * w)
            g.line(*L(3, 8, 6, 11), red, 2 * w)
    else:  # STL Debug: angle brackets round a dot
        g.line(*L(6, 3, 2, 8), navy, 2 * w)
        g.line(*L(2, 8, 6, 13), navy, 2 * w)
        g.line(*L(10, 3, 14, 8), navy, 2 * w)
        g.line(*L(14, 8, 10, 13), navy, 2 * w)
        g.rect(*L(7, 7, 9, 9), yellow)
    return g


def toolbar(size):
    bar = Canvas(6 * size, size, MAGENTA)
    for i in range(6):
        bar.paste(glyph(i, size), i * size, 0)
    return bar


def tree():
    t = Canvas(54, 18, MAGENTA)
    # 0 project: a yellow box with a dark edge
    t.rect(2, 5, 16, 15, (128, 128, 0))
    t.rect(3, 6, 15, 14, (255, 255, 0))
    t.rect(2, 3, 8, 5, (128, 128, 0))
    # 1 source and 2 header: a page with a blue or green band
    for i, band in ((1, (0, 0, 255)), (2, (0, 128, 0))):
        x = 18 * i
        t.rect(x + 4, 1, x + 14, 17, (0, 0, 0))
        t.rect(x + 5, 2, x + 13, 16, (255, 255, 255))
        t.rect(x + 5, 5, x + 13, 8, band)
        for y in (10, 12, 14):
            t.line(x + 6, y, x + 11, y, (128, 128, 128))
    return t


def splash():
    c = Canvas(400, 140, (0, 0, 0))
    for y in range(140):
        for x in range(400):
            c.px[y][x] = (0, 16 + (x // 50) * 16, 96 + (y // 20) * 16)
    x = 60
    for ch in "QUILLMARK":
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    c.rect(x + col * 5, 35 + row * 6, x + col * 5 + 5, 35 + row * 6 + 6, (255, 255, 255))
        x += 32
    c.line(60, 95, 340, 95, (255, 200, 0), 3)
    return c


def about():
    c = Canvas(120, 120, (192, 192, 192))
    c.line(20, 100, 95, 15, (64, 64, 64), 3)  # the quill's shaft
    for i in range(30):
        c.line(95 - i * 2, 15 + i * 2, 95 - i * 2 - 12 + i // 3, 15 + i * 2 - 4, (255, 255, 255), 2)
    c.rect(15, 100, 105, 104, (0, 0, 128))  # the line it writes
    return c


if __name__ == "__main__":
    write_xpm("100_splash.xpm", "splash", splash())
    write_xpm("101_about.xpm", "about", about())
    write_xpm("102_tree.xpm", "tree", tree())
    write_xpm("117_toolbar_large.xpm", "toolbar_large", toolbar(32))
    write_xpm("118_toolbar_medium.xpm", "toolbar_medium", toolbar(16))
