// Image writes of the DCI records 87 (RGB32 pixels) and 91 / 93 (8-bit
// indices), and raw depth rows (record 97).
//
// start is the rectangle's left column, top row and the depth at each row's
// first pixel; end its right column, bottom row and the depth at each row's
// last pixel, all inclusive. Source row i (0 the top row) begins row_bytes x
// i bytes after the first. With depth buffering the depth runs along each
// row and is tested less-or-equal against the depth buffer.
#pragma once

#include <cstdint>

#include "quarrowkit.h"

// --- 8-bit buffer ------------------------------------------------------------------
void draw_dci_index8_image_mapped8(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start, const QK_DCI_Point& end,
                                   int row_bytes, const uint8_t* pixels);
void draw_dci_index8_image_mapped8_z(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start, const QK_DCI_Point& end,
                                     int row_bytes, const uint8_t* pixels);
// Through the current mask: called only once mask_applies() answered true.
void draw_dci_index8_image_masked_mapped8(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                          const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels);
void draw_dci_index8_image_masked_mapped8_z(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                            const QK_DCI_Point& end, int row_bytes, const uint8_t* pixels);

// --- 32-bit buffer -----------------------------------------------------------------
// The last two arguments (an int and the packing) are not read.
void draw_dci_rgb32_image_rgb32(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start, const QK_DCI_Point& end,
                                int row_bytes, const QK_RGB32* pixels, int, const QK_Packing*);
void draw_dci_rgb32_image_rgb32_blend(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                      const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                      const QK_Packing*);
void draw_dci_rgb32_image_rgb32_z(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start, const QK_DCI_Point& end,
                                  int row_bytes, const QK_RGB32* pixels, int, const QK_Packing*);
void draw_dci_rgb32_image_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                        const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                        const QK_Packing*);
void draw_dci_rgb32_image_masked_rgb32(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                       const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                       const QK_Packing*);
void draw_dci_rgb32_image_masked_rgb32_blend(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                             const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                             const QK_Packing*);
void draw_dci_rgb32_image_masked_rgb32_z(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                         const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                         const QK_Packing*);
void draw_dci_rgb32_image_masked_rgb32_z_blend(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start,
                                               const QK_DCI_Point& end, int row_bytes, const QK_RGB32* pixels, int,
                                               const QK_Packing*);

// --- depth rows ----------------------------------------------------------------------
// Copies the rows into the depth buffer: no test, no mask; the depths of
// start and end are not read.
void write_depth_image(QK_Owner, QK_Rendition_Arg, const QK_DCI_Point& start, const QK_DCI_Point& end, int row_bytes,
                       const uint16_t* depths);
