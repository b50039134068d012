// DCI polylines (A_DCI_POLYLINE, A_DCI_COLORIZED_POLYLINE,
// A_DCI_GOURAUD_POLYLINE) of both color buffers: flat, colorized and
// gouraud; with and without depth; through the complex-clip mask.
//
// The draw_ functions with a rendition argument have the exact signature of
// their action record and are installed by establish; the others are the
// inner walks that the entries (and the clipped polylines) hand whole calls
// to. Every one of them lights the pixels of one line rule (line_rule.h).
#pragma once

#include <cstdint>

#include "quarrowkit.h"
#include "raster/cursors.h"

// --- 32-bit buffer, without depth --------------------------------------------------
void draw_dci_polyline_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dci_colorized_polyline_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                       const QK_RGB32* colors, bool single);
void draw_dci_gouraud_polyline_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                     const QK_RGB32* colors);
// The colorized walk under merge control; it reads no rendition.
void draw_dci_colorized_polyline_rgb32_merge(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                             const QK_RGB32* colors, bool single);

// --- 32-bit buffer, with depth ------------------------------------------------------
void draw_dci_polyline_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dci_colorized_polyline_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors, bool single);
void draw_dci_gouraud_polyline_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                       const QK_RGB32* colors);

// --- 32-bit buffer, through the mask -------------------------------------------------
// Each relies on mask_applies() having answered true earlier in the same
// action call.
void draw_dci_colorized_polyline_masked_rgb32(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, bool single);
void draw_dci_colorized_polyline_masked_rgb32_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, bool single);
void walk_dci_colorized_polyline_masked_rgb32_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, bool single, Masked_Depth_Cursor* cursor,
                                                const Row_Step* step);
void draw_dci_polyline_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void walk_dci_polyline_masked_rgb32_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                      Masked_Depth_Cursor* cursor, const QK_RGB32* color, const Row_Step* step);
void draw_dci_gouraud_polyline_masked_rgb32(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors);
void walk_dci_gouraud_polyline_masked_rgb32(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                            const QK_RGB32* colors, Masked_Pixel_Cursor* cursor,
                                            const Row_Step* step);
void draw_dci_gouraud_polyline_masked_rgb32_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors);
void walk_dci_gouraud_polyline_masked_rgb32_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, Masked_Depth_Cursor* cursor,
                                              const Row_Step* step);

// --- 8-bit buffer, without and with depth ----------------------------------------------
void draw_dci_polyline_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dci_polyline_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
void draw_dci_colorized_polyline_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors, bool single);
void draw_dci_colorized_polyline_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                           const QK_RGB32* colors, bool single);
void draw_dci_gouraud_polyline_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                       const QK_RGB32* colors);
void draw_dci_gouraud_polyline_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                         const QK_RGB32* colors);

// --- 8-bit buffer, through the mask ---------------------------------------------------
void draw_dci_polyline_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points);
// The cursor's contents do not matter (the walk places it); index is the
// palette index drawn; step is the Row_Step of the buffers and the mask.
void draw_dci_polyline_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                        Masked_Depth_Cursor* cursor, const uint8_t* index, const Row_Step* step);
void draw_dci_colorized_polyline_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count,
                                                  const QK_DCI_Point* points, const QK_RGB32* colors, bool single);
void walk_dci_colorized_polyline_masked_mapped8_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                                  const QK_RGB32* colors, bool single, Masked_Depth_Cursor* cursor,
                                                  const Row_Step* step);
void draw_dci_gouraud_polyline_masked_mapped8(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors);
void walk_dci_gouraud_polyline_masked_mapped8(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                              const QK_RGB32* colors, Masked_Pixel_Cursor* cursor,
                                              const Row_Step* step);
void draw_dci_gouraud_polyline_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors);
void walk_dci_gouraud_polyline_masked_mapped8_z(QK_Owner renderer, int count, const QK_DCI_Point* points,
                                                const QK_RGB32* colors, Masked_Depth_Cursor* cursor,
                                                const Row_Step* step);
