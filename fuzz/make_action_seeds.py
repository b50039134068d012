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
        if max(width, height) > 40:
            # A window past the walks' reach: one side from 32760, the other thin.
            assert min(width, height) <= 6 and max(width, height) >= 32760
            self.u8(0x38)
            self.below(65536 - 32760 + 1, max(width, height) - 32760)
            self.below(6, min(width, height) - 1)
            self.below(2, 0 if width > height else 1)
        else:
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
        elif colors is not None and (name.endswith("-col") or name.endswith("-col-line")):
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

    # Texture coordinates (u, v, w) of each point, each of them a byte
    # standing for byte / 128 - 0.5; colors ask for the modulated path.
    def textured(self, name, points, texcoords, colors=None, integer=True):
        self.call(name)
        self.count(len(points))
        for p in points:
            (self.dci if integer else self.fpoint)(*p)
        self.below(4, 1 if colors is not None else 0)
        if colors is not None:
            self.colors(colors)
        self.below(4, 1)          # a positive parameter width ...
        self.below(4, 0)          # ... of one entry per point
        self.below(16, 1)
        self.flag(True)           # parameters near the unit square
        for t in texcoords:
            for v in t:
                self.u8(int(round((v + 0.5) * 128)))
        for _ in points:
            self.below(4, 1)      # no per-point float
        self.flag(False)          # no normals

    # An 8 x 8 texture of two colors in a checkerboard, repeated both ways.
    def texture(self, a, b, modulate=False):
        self.rendition(16)
        self.below(4, 2)
        self.below(8, 1)
        for _ in range(2):
            self.below(3, 1)
            self.below(6, 3)
        self.i32(a)
        self.i32(b)
        for y in range(8):
            for x in range(8):
                self.u8((x + y) & 1)
        for _ in range(2):
            self.below(6, 1)
            self.below(7, 0)      # repeat
        self.flag(modulate)
        self.below(6, 1)

    def pattern_flags(self, flags):
        self.rendition(13)
        self.below(4, 1)
        self.below(4, flags)

    def merge_mode(self):
        self.rendition(12)
        self.below(3, 1)
        self.flag(True)

    def reestablish(self, color_system=1, depth=0, blending=False, use_mask=False, tiling=False):
        self.below(17, 3)
        self.below(5, 0)
        self.below(9, COLOR_SYSTEMS.index(color_system))
        self.below(8, DEPTHS.index(depth))
        self.u8((1 if blending else 0) | (8 if use_mask else 0) | (16 if tiling else 0))
        self.below(4, 1)          # keep the merge background
        self.below(4, 1)          # keep the palette
        self.below(6, 1)          # no offered color buffer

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


# Each way establish fills the action table, by the name of its seeds:
# color system, depth buffer, blending. Color system 3 leaves the 8-bit
# gouraud records alone without depth and writes the second 8-bit image record.
CONFIGURATIONS = [
    ("mapped8", dict(color_system=0)),
    ("rgb32", dict(color_system=1)),
    ("rgb32-blend", dict(color_system=1, blending=True)),
    ("mapped8-z", dict(color_system=0, depth=16)),
    ("mapped8-z-blend", dict(color_system=0, depth=16, blending=True)),
    ("rgb32-z", dict(color_system=1, depth=16)),
    ("rgb32-z-blend", dict(color_system=1, depth=16, blending=True)),
    ("system3", dict(color_system=3)),
    ("system3-z", dict(color_system=3, depth=16)),
]
TRIANGLE_RECORDS = ["2d", "dc", "2di", "dci", "3d", "2d-col", "dc-col", "2di-col", "dci-col", "3d-col",
                    "2d-gou", "dc-gou", "2di-gou", "dci-gou", "3d-gou", "2d-tex", "dc-tex", "2di-tex", "dci-tex",
                    "3d-tex"]
LINE_RECORDS = ["2di-line", "dci-line", "3d-line", "2di-col-line", "dci-col-line", "3d-col-line",
                "2di-gou-line", "dci-gou-line", "3d-gou-line"]
# Inside a 32 x 24 window, and across its every edge.
INSIDE = [(3, 3, 100), (3, 11, 900), (13, 3, 1700), (13, 11, 2500)]
ACROSS = [(-5, -4, 40000), (-5, 14, 200), (12, -4, 65000), (14, 16, 3000), (36, 2, 800), (30, 28, 12000)]
LINE_INSIDE = [(2, 2, 100), (20, 5, 7000), (10, 18, 300), (28, 20, 50000)]
LINE_ACROSS = [(-6, 3, 9000), (40, 10, 10), (15, -8, 30000), (16, 30, 2000)]
# Segments inside, then across, then inside again.
LINE_MIXED = [(2, 2, 100), (20, 5, 7000), (10, 18, 300), (40, 20, 900), (28, 10, 5000), (5, 6, 60000)]
# Triangles inside, then across: the inside ones go on as one run.
MIXED = [(2, 2, 100), (2, 10, 900), (10, 2, 1700), (10, 10, 2500), (18, 2, 40), (18, 10, 8000), (40, 4, 600),
         (40, 30, 33000)]
TEXCOORDS = [(0.0, 0.0, 1.0), (0.0, 1.0, 1.0), (1.0, 0.0, 1.0), (1.0, 1.0, 1.0), (0.25, 0.5, 1.0), (0.75, 0.25, 1.0),
             (0.5, 0.5, 1.0), (0.0, 0.75, 1.0)]
WARM = [0xFFE03010, 0x80F0A040, 0xFF2060E0, 0x40108030, 0xC0A0A0A0, 0xFF000000, 0xFF00F0F0, 0x20FFFFFF]


def integer_record(name):
    return not (name.startswith("2d-") or name.startswith("dc-") or name in ("2d", "dc", "3d")
                or name.startswith("3d"))


def fractional(points):
    return [(x + 0.25, y + 0.5, z) for x, y, z in points]


def shape_call(s, name, points):
    """One call of a strip, line or polygon record over the points."""
    integer = integer_record(name)
    if not integer:
        points = fractional(points)
    n = len(points)
    if name.endswith("-tex"):
        s.textured(name, points, TEXCOORDS[:n], WARM[:n] if n != len(ACROSS) else None, integer=integer)
    elif name.endswith("-col"):
        s.strip(name, points, WARM[:n - 2], single=False, integer=integer)
    elif name.endswith("-col-line"):
        s.strip(name, points, WARM[:n - 1], single=False, integer=integer)
    elif name.endswith("-gou") or name.endswith("-gou-line"):
        s.strip(name, points, WARM[:n], integer=integer)
    else:
        s.strip(name, points, integer=integer)


def line_seed(options, masked):
    s = Seed(32, 24, use_mask=masked, tiling=True, **options)
    s.window_color(0xFF0A141E)
    s.plain("fill")
    s.plain("clear-depth")
    if masked:
        s.ring_clip()
    s.drawing_color(0xFF3CC8E6, 9)
    for name in LINE_RECORDS:
        shape_call(s, name, LINE_INSIDE)
        shape_call(s, name, LINE_ACROSS)
    for name in LINE_RECORDS:
        if name.startswith("2di"):
            shape_call(s, name, LINE_MIXED)
    return s


def record_seeds():
    """For each configuration, seeds that call every record: the strips plain,
    through a complex clip, with a face pattern (drawn over or merged) and
    both; the lines plain and through the clip; the polygons, dots, images
    and read-backs. "Enable Tiling" is on, so that the double precision
    records are the driver's too."""
    for label, options in CONFIGURATIONS:
        for variant in ("", "-masked", "-pattern", "-masked-pattern", "-pattern-merge"):
            masked = "masked" in variant
            s = Seed(32, 24, use_mask=masked, tiling=True, **options)
            s.window_color(0xFF0A141E)
            s.plain("fill")
            if masked:
                s.ring_clip()
            if "pattern" in variant:
                s.face_pattern(4)
            if "merge" in variant:
                s.merge_mode()
                s.pattern_flags(1)  # the background drawn (and merged) too
            s.drawing_color(0xC0E6C83C, 7)
            # Modulated where the call has colors (inside), replace where not.
            s.texture(0xFF20C0F0, 0x40F02080, modulate=variant != "")
            for name in TRIANGLE_RECORDS:
                shape_call(s, name, INSIDE)
                shape_call(s, name, ACROSS)
            yield "every-strip-%s%s" % (label, variant), s

        s = Seed(32, 24, tiling=True, **options)
        s.drawing_color(0xFFE6C83C, 7)
        s.texture(0xFF20C0F0, 0x40F02080, modulate=True)
        for name in TRIANGLE_RECORDS:
            shape_call(s, name, MIXED)
        yield "every-strip-%s-inside-then-across" % label, s

        yield "every-line-%s-masked" % label, line_seed(options, masked=True)
        # The unmasked line seed goes on with the other records.
        s = line_seed(options, masked=False)
        s.strip("marker", LINE_INSIDE)
        s.strip("marker", LINE_ACROSS)
        for name in ("2d-polygon", "dc-polygon", "2di-polygon", "dci-polygon"):
            polygon = [(1, 1), (20, 3), (28, 18), (6, 20), (3, 12)] if name.startswith("2di") or name.startswith(
                "dci") else [(1.5, 1.25), (40.5, 3.5), (28.25, 30.5), (-6.5, 20.5)]
            s.strip(name, polygon, [0xFF10E070] if name.startswith("d") else None, integer=name[2] == "i")
        s.dot(5, 5, 300, 0xFF102030)
        s.dot(31, 23, 65535)
        s.rows("rgb32-image", -3, 20, 10, 6, 0x7F)
        s.rows("index8-image", 4, 12, 8, 6, 0x33)
        s.rows("index8-image-2", 20, 30, 16, 8, 0x21)
        s.rows("depth-rows", 0, 15, 24, 4, 0x40)
        s.read("read-color", -2, 25, 12, 10)
        s.read("read-depth", 0, 15, 24, 16)
        s.read("read-color", 20, 10, 8, 8, 2)  # into the color buffer itself
        s.plain("clear-depth")
        s.plain("fill")
        yield "every-other-record-%s" % label, s

    # One renderer through every configuration in turn: each establish
    # gives the records the previous one wrote and this one does not back
    # to the host.
    s = Seed(32, 24, tiling=True)
    for label, options in CONFIGURATIONS[1:] + CONFIGURATIONS[:1]:
        s.reestablish(tiling=label.startswith("rgb32"), **options)
        s.strip("dci-gou", INSIDE, WARM[:4])
        s.strip("3d", fractional(ACROSS), integer=False)
        s.rows("index8-image-2", 4, 12, 8, 6, 0x33)
        s.plain("clear-depth")
    yield "every-configuration-in-turn", s


def reach_seeds():
    # Strips and a polyline across column or row 32768 of the widest and
    # tallest windows the host makes: what the walks can address is drawn,
    # the rest goes to the host.
    for wide in (True, False):
        for label, options in (("rgb32-z", {"depth": 16}), ("mapped8-z", {"color_system": 0, "depth": 16}),
                               ("rgb32-blend", {"blending": True})):
            s = Seed(65536, 4, tiling=True, **options) if wide else Seed(4, 65536, tiling=True, **options)
            far = [(32764, 0), (32772, 0), (32764, 3), (32772, 3)]
            near = [(32760, 0), (32767, 0), (32760, 3), (32767, 3)]
            if not wide:
                far = [(y, x) for x, y in far]
                near = [(y, x) for x, y in near]
            colors = [0xFF2040F0, 0xFFF04020, 0xFF20F040, 0xFF808080]
            for points in (near, far):
                s.strip("dci", points)
                s.strip("2di", points)
                s.strip("dc", points, integer=False)
                s.strip("2d", points, integer=False)
                s.strip("dci-col", points, colors[:2])
                s.strip("2di-gou", points, colors)
                s.strip("dci-gou", points, colors)
                s.strip("dci-line", points)
            yield "reach-%s-%s" % ("wide" if wide else "tall", label), s


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "actions")
    os.makedirs(out, exist_ok=True)
    for name, seed in list(seeds()) + list(record_seeds()) + list(reach_seeds()):
        with open(os.path.join(out, name + ".bin"), "wb") as f:
            f.write(bytes(seed.b))
    return 0


if __name__ == "__main__":
    sys.exit(main())
