// What establish installs: for each action record, the driver function of
// each configuration. A null function is not written, so the record keeps
// (or gets back) the host's standard content.
#pragma once

#include "quarrowkit.h"

enum Configuration : int {
    NO_DEPTH_MAPPED8,
    NO_DEPTH_RGB32,
    NO_DEPTH_RGB32_BLEND,
    DEPTH_MAPPED8,
    DEPTH_MAPPED8_BLEND,
    DEPTH_RGB32,
    DEPTH_RGB32_BLEND,
    CONFIGURATION_COUNT
};

struct Install_Entry {
    int record;
    void* function[CONFIGURATION_COUNT];
};

// The entry of a record, or null when establish never writes it.
const Install_Entry* install_entry(int record);

// Installed in every configuration, before the table.
struct Fixed_Install {
    int record;
    void* function;
};
extern const Fixed_Install kPolygonRecords[4];
// Installed after the table when "Enable Tiling" is on.
extern const Fixed_Install kTilingRecords[7];

// Write a record as {owner, function, 0, enabled}.
class Raster_Renderer;
void install_action(Raster_Renderer* renderer, int record, void* function);

// Record 105 without a depth buffer.
void do_nothing(QK_Owner owner, QK_Rendition_Arg rendition);
