/*
 * Holds a complete scene as one string literal in the language that parse_scene reads. When a
 * command's name, its sections or its counts change in the parser, this text must change with it.
 */
#include "demo_scene.h"

namespace scene {

// The pointer is to static storage: it stays valid for the whole run and the caller must not free
// it.
const char* demo_scene_text() {
    return R"(# The built-in demo of qdv-render: a 32-bit buffer with depth, drawn row by
# row (device y grows upward, so the first row below is the top one).
window 320 240
color-system 1
buffer-depth 16
option "Use Mask" on
establish

window-color 24,28,40
fill-clip-rectangle
clear-depth

# Top row: one strip of each shading.
color 230,200,60
dci-polytriangle points 10,170 10,230 90,170 90,230
dci-colorized-polytriangle points 110,170 110,230 190,170 190,230 colors 220,60,60 60,160,220
dci-gouraud-polytriangle points 210,170 210,230 310,170 310,230 colors 255,0,0 0,255,0 0,0,255 255,255,255

# Middle row, left: depth. A strip that runs from near to far and a flat
# triangle at half depth cut through each other.
dc-gouraud-polytriangle points 10,90,1000 10,160,1000 150,90,64000 150,160,64000 colors 255,120,0 255,120,0 255,230,0 255,230,0
color 0,170,255
dc-polytriangle points 20,100,32000 80,155,32000 140,100,32000

# Middle row, right: a built-in face pattern with its background, then a
# user pattern.
face-pattern 7
background 40,40,110
pattern-flags fill-background
color 250,250,250
dci-polytriangle points 170,90 170,160 240,90 240,160
face-pattern 74
pattern-flags none
user-pattern 1111000011110000 1110000111100001 1100001111000011 1000011110000111
color 120,230,120
dci-polytriangle points 250,90 250,160 310,90 310,160
face-pattern 64

# Bottom row, left: a gouraud strip through a complex clip, a star with a
# square hole.
complex-clip contour 60,80 68,55 98,45 68,35 60,10 52,35 22,45 52,55 contour 54,39 66,39 66,51 54,51
dci-gouraud-polytriangle points 20,10 20,80 100,10 100,80 colors 255,60,200 60,255,200 255,255,60 60,60,255
complex-clip none

# Bottom row, middle: blending. A translucent strip over an opaque one.
dci-gouraud-polytriangle points 120,10 120,60 190,10 190,60 colors 255,255,255 255,255,255 255,40,40 255,40,40
advanced transparency
dci-colorized-polytriangle points 150,30 150,80 220,30 220,80 colors 0,120,255,128 single
advanced none

# Bottom row, right: a textured strip and a polyline frame. The parameters
# stay half a texel inside 0 and 1: under repeat a parameter that reaches 1
# wraps to the texture's first texel, a seam along the strip's far edges.
material checkerboard 16 16 4 255,255,255 50,50,50
dci-textured-polytriangle points 240,10,100 240,80,100 310,10,100 310,80,100 params 0.03125,0.03125 0.03125,0.96875 0.96875,0.03125 0.96875,0.96875
material none
dci-gouraud-polyline points 236,6 314,6 314,84 236,84 236,6 colors 255,0,0 255,255,0 0,255,0 0,255,255 255,0,0
)";
}

}  // namespace scene
