// What establish installs: for each action record, the driver function of
// each configuration. A null function is not written, so the record keeps
// (or gets back) the host's standard content. Every function is checked
// against its record's signature where the table is compiled.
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
    QK_Action record;
    void* function[CONFIGURATION_COUNT];
};

// The entry of a record, or null when the table does not hold it.
const Install_Entry* install_entry(QK_Action record);

// A record written with one function whatever the configuration.
struct Fixed_Install {
    QK_Action record;
    void* function;
};
// Installed in every configuration, before the table.
extern const Fixed_Install kPolygonRecords[4];
// Installed after the table when "Enable Tiling" is on.
extern const Fixed_Install kTilingRecords[7];
// The second 8-bit image record, written only under color system 3 without
// depth buffering, in place of the 8-bit gouraud records.
extern const Fixed_Install kSecondIndex8Image;

// Write a record as {owner, function, 0, enabled}.
class Raster_Renderer;
void install_action(Raster_Renderer* renderer, QK_Action record, void* function);

// Record 105 without a depth buffer.
void do_nothing(QK_Owner owner, QK_Rendition_Arg rendition);
