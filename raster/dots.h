// DCI dots (record 77) and pixel polymarkers (record 52).
//
// The polyline rasterizers draw a polyline's last point with the dot
// routines too.
#pragma once

#include "quarrowkit.h"

// A null color means the rendition's drawing color (its palette index in the
// 8-bit buffer).
void draw_dci_dot_mapped8(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& point, const QK_RGB32* color);
void draw_dci_dot_mapped8_z(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& point, const QK_RGB32* color);
void draw_dci_dot_rgb32(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& point, const QK_RGB32* color);
void draw_dci_dot_rgb32_z(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& point, const QK_RGB32* color);

// One pixel of the drawing color per point inside the clip rectangle.
void draw_2di_polymarker_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
// The polymarker without depth, reached only from the depth entry.
void draw_2di_polymarker_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
