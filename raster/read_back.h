// Read-back of a rectangle of the color or depth buffer into a host image
// that the caller holds (records 101 and 103).
#pragma once

#include "quarrowkit.h"

// first: (left, top); second: (right, bottom), device coordinates,
// inclusive. The output is reused when it already is an image of the
// rectangle's size in the buffer's format, else replaced; a request for a
// format the buffer can't give leaves it null.
void read_color_image_rgb32(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& first, const QK_DCI_Point& second,
                            const QK_Image_Format& format, QK_Shared_Image& output);
void read_color_image_mapped8(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& first, const QK_DCI_Point& second,
                              const QK_Image_Format& format, QK_Shared_Image& output);
void read_depth_image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& first, const QK_DCI_Point& second,
                      const QK_Image_Format& format, QK_Shared_Image& output);
