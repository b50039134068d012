#!/usr/bin/env python3
"""Writes the hand-made seeds of the action target into fuzz/corpus/actions/.

Each seed is spelt out in the target's own input language (action_fuzzer.cpp
reads it front to back), so that the fuzzer starts from inputs that already
reach the drawing paths: strips inside and across the window, images and
read-backs, depth, the mask, patterns, and the awkward numbers. A mutated
seed is still a valid input: every byte string is one.

Run it again after changing how action_fuzzer.cpp decodes its input.
"""
import os
import struct
import sys

# Index of each record in kRecords.
REC = {name: i for i, name in enumerate([
    "2d", "dc", "2di", "dci", "3d",
    "2d-col", "dc-col", "2di-col", "dci-col", "3d-col",
    "2d-gou", "dc-gou", "2di-gou", "dci-gou", "3d-gou",
    "2d-tex", "dc-tex", "2di-tex", "dci-tex", "3d-tex",
    "2di-line", "dci-line", "3d-line", "2di-col-line", "dci-col-line", "3d-col-line",
    "2di-gou-line", "dci-gou-line", "3d-gou-line", "marker",
    "2d-polygon", "dc-polygon", "2di-polygon", "dci-polygon",
    "dot", "rgb32-image", "index8-image", "index8-image-2", "depth-rows",
    "read-color", "read-depth", "fill", "clear-depth"])}

COLOR_SYSTEMS = [1, 0, 1, 2, 3, 1, 0, -1, 7]
DEPTHS = [0, 16, 0, 16, 1, 32, -1, 24]
SPECIAL_FLOAT = {"nan": 0, "inf": 2, "-inf": 3, "max": 4, "1e30": 9, "2^31": 11, "-2^31": 12}
SPECIAL_INT = {"min": 0, "max": 2, "2^30": 4, "-2^30": 5, "2^24": 7, "-2^24": 8}


class Seed:
    def __init__(self, width, height, color_system=1, depth=0, blending=False, use_mask=False, tiling=False):
        self.b = bytearray()
        self.u8(1)  # not a large window
        self.below(40, width - 1)
        self.below(40, height - 1)
        self.below(9, COLOR_SYSTEMS.index(color_system))
        self.below(8, DEPTHS.index(depth))
        self.u8((1 if blending else 0) | (8 if use_mask else 0) | (16 if tiling else 0))
        self.below(4, 1)   # keep the merge background
        self.below(4, 2)   # the default cube palette
        self.below(6, 1)   # no offered color buffer
        self.lo_x, self.lo_y = -24, -24

    # --- the reader's primitives, in reverse ---
    def u8(self, v):
        self.b.append(v & 0xFF)

    def u16(self, v):
        self.b += struct.pack("<H", v & 0xFFFF)

    def i32(self, v):
        self.b += struct.pack("<I", v & 0xFFFFFFFF)

    def below(self, n, v):
        assert 0 <= v < n
        if n <= 256:
            self.u8(v)
        else:
            self.u16(v)

    def flag(self, v):
        self.u8(1 if v else 0)

    def int_near(self, lo, v):
        if isinstance(v, str):
            self.u8(220)
            self.u8(SPECIAL_INT[v])
            return
        self.u8(0)
        self.u16(v - lo)

    def float_near(self, lo, v):
        if isinstance(v, str):
            self.u8(210)
            self.u8(SPECIAL_FLOAT[v])
            return
        whole = int(v // 1)
        self.u8(0)
        self.int_near(lo, whole)
        self.u8(int(round((v - whole) * 16)) & 15)

    def dci(self, x, y, z=0):
        self.int_near(self.lo_x, x)
        self.int_near(self.lo_y, y)
        self.int_near(-64, z)

    def fpoint(self, x, y, z=0.0):
        self.float_near(self.lo_x, x)
        self.float_near(self.lo_y, y)
        self.float_near(-64, z)

    # --- steps ---
    def call(self, name):
        self.below(17, 8)
        self.below(43, REC[name])

    def count(self, n):
        if n == 3:
            self.below(10, 2)
        elif n == 4:
            self.below(10, 5)
        else:
            self.below(10, 7)
            self.below(158, n - 3)
        self.below(4, 1)  # every point its own

    def colors(self, colors):
        if len(colors) == 1:
            self.flag(False)
            self.i32(colors[0])
        else:
            self.flag(True)
            self.i32(0)
            for c in colors:
                self.i32(c)

    def strip(self, name, points, colors=None, single=False, integer=True):
        self.call(name)
        self.count(len(points))
        for p in points:
            (self.dci if integer else self.fpoint)(*p)
        if name.endswith("polygon"):
            self.flag(colors is not None)
        elif colors is not None and name.endswith("-col"):
            self.flag(single)
        if colors is not None:
            self.colors(colors)

    def dot(self, x, y, z=0, color=None):
        self.call("dot")
        self.dci(x, y, z)
        self.flag(color is not None)
        if color is not None:
            self.i32(color)

    def rows(self, name, x, y, w, h, fill):
        self.call(name)
        self.dci(x, y, 0)
        self.int_near(-64, 0)
        self.below(6, 1)          # sized rectangle
        self.below(48, w - 1)
        self.below(48, h - 1)
        self.below(6, 4)          # stride: one row
        self.flag(True)
        self.u8(fill)
        self.below(16, 1)         # a source
        if name == "rgb32-image":
            self.i32(0)
            self.i32(0)

    def read(self, name, x, y, w, h, output=0):
        self.call(name)
        self.dci(x, y, 0)
        self.below(4, 1)
        self.below(49, w)
        self.below(49, h)
        self.below(8, 1)
        self.below(7, 0)          # the buffer's own format
        self.below(4, output)

    def plain(self, name):
        self.call(name)

    def rendition(self, op):
        self.below(17, 0)
        self.below(18, op)

    def window_color(self, c):
        self.rendition(5)
        self.below(3, 2)
        self.i32(c)
        self.u8(0)

    def drawing_color(self, c, index=0):
        self.rendition(5)
        self.below(3, 0)
        self.i32(c)
        self.u8(index)

    def ring_clip(self):
        self.rendition(2)
        self.below(4, 1)
        self.below(4, 1)          # two contours
        for square in ((2, 2, 22, 22), (8, 8, 16, 16)):
            x0, y0, x1, y1 = square
            self.below(11, 4)
            for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1)):
                self.float_near(-8, x)
                self.float_near(-8, y)

    def face_pattern(self, index):  # into the fuzzer's id table
        self.rendition(7)
        self.below(5, 1)
        self.below(12, index)

    def user_pattern(self, width, height, rows):
        self.rendition(9)
        self.below(8, 1)
        self.below(6, 1)
        self.below(40, width - 1)
        self.below(6, 1)
        self.below(40, height - 1)
        self.below(4, 0)
        for r in rows:
            self.u8(r)

    def reestablish_depth(self, depth_index):
        self.below(17, 3)
        self.below(5, 1)
        self.below(8, depth_index)
        self.below(4, 1)
        self.below(6, 1)


def seeds():
    s = Seed(32, 24)
    s.window_color(0xFF0A141E)
    s.plain("fill")
    s.drawing_color(0xFFE6C83C)
    s.strip("dci", [(2, 2), (2, 10), (12, 2), (12, 10)])
    s.strip("dci-col", [(16, 2), (16, 10), (26, 2), (26, 10)], [0xFFDC2828, 0xFF285ADC])
    s.strip("dci-gou", [(20, 12), (30, 12), (20, 22), (30, 22)], [0xFF000000, 0xFFC80050, 0xFF000000, 0xFFC80050])
    s.strip("dc", [(2.25, 14.5), (2.25, 21.5), (9.5, 14.5), (9.5, 21.5)], integer=False)
    s.dot(5, 5, 0, 0xFF102030)
    s.rows("rgb32-image", -3, 20, 10, 6, 0x7F)
    s.read("read-color", -2, 25, 12, 10)
    s.strip("dci-polygon", [(1, 1), (20, 3), (28, 18), (6, 20), (3, 12)])
    yield "rgb32-strips-images", s

    s = Seed(24, 16, color_system=0, depth=16)
    s.plain("clear-depth")
    s.plain("fill")
    for i in range(6):
        s.dot(i * 3, i * 2, 1000 * i, 0xFF000000 | (i * 0x2A3B4C))
    s.rows("index8-image", 4, 12, 8, 6, 0x33)
    s.rows("depth-rows", 0, 15, 24, 4, 0x40)
    s.read("read-depth", 0, 15, 24, 16)
    s.read("read-color", 20, 10, 8, 8, 2)  # into the color buffer itself
    s.strip("dci-gou", [(0, 0), (23, 0), (0, 15)], [0xFFFF0000, 0xFF00FF00, 0xFF0000FF])
    yield "mapped8-depth", s

    s = Seed(32, 24, depth=16, blending=True, use_mask=True)
    s.ring_clip()
    s.drawing_color(0x8000C864)
    s.strip("dci", [(0, 0), (0, 24), (24, 0), (24, 24)])
    s.strip("dci-col", [(12, 4), (12, 20), (30, 4), (30, 20)], [0x80FF0000], single=True)
    s.rows("rgb32-image", 0, 23, 32, 24, 0x90)
    s.dot(10, 10, 5)
    s.strip("dc-gou", [(1.5, 1.5), (30.5, 2.5), (3.5, 22.5), (29.5, 21.5)],
            [0x40FFFFFF, 0xC0000000, 0x80FF8000, 0xFF0080FF], integer=False)
    yield "blend-depth-mask", s

    s = Seed(16, 16)
    s.strip("dc", [("nan", 3), (4, "inf"), ("-inf", "1e30"), (8, 8)], integer=False)
    s.strip("dci", [("min", "max"), ("max", 0), (0, "min"), (5, 5)])
    s.strip("dc-col", [("2^31", 1), (1, "-2^31"), ("max", "max")], [0xFF00FF00], single=True, integer=False)
    s.rows("rgb32-image", "-2^24", "2^24", 8, 8, 0x11)
    s.dot("min", "max")
    s.read("read-color", "max", "min", 4, 4)
    s.strip("dc-polygon", [(0, 0), ("nan", 5), (12, 12), (3, "inf"), (15, 1)], integer=False)
    yield "extreme-coordinates", s

    s = Seed(40, 24, depth=16)
    s.user_pattern(12, 5, [0x55, 0x0A, 0x33, 0x06, 0x0F, 0x0C, 0xAA, 0x05, 0xF0, 0x03])
    s.face_pattern(1)  # 74: the user pattern
    s.drawing_color(0xFF3060FF)
    s.strip("dci", [(0, 0), (0, 23), (39, 0), (39, 23)])
    s.face_pattern(4)  # built-in pattern 3
    s.strip("dci-gou", [(2, 2), (30, 4), (5, 20)], [0xFFFF0000, 0xFF00FF00, 0xFF0000FF])
    s.face_pattern(9)  # 75: the host's
    s.strip("dci-col", [(2, 2), (30, 4), (5, 20)], [0xFF808080])
    s.reestablish_depth(0)
    s.strip("dci", [(1, 1), (20, 1), (1, 20)])
    yield "patterns-reestablish", s


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "actions")
    os.makedirs(out, exist_ok=True)
    for name, seed in seeds():
        with open(os.path.join(out, name + ".bin"), "wb") as f:
            f.write(bytes(seed.b))
    return 0


if __name__ == "__main__":
    sys.exit(main())
