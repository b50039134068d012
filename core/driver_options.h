// The driver's named options.
#pragma once

#include "quarrowkit.h"
#include "raster_renderer.h"

// False when the host could not make one of the options or its value.
bool register_driver_options(Option_Pointer_Array& pointers, QK_Option_Table& table);

// Stored as the values of "ZBuffer Write" and "ZBuffer Test"; the host calls
// them to set the renderer's depth write flag and depth test mode.
void set_zbuffer_write(QK_Renderer_Data* renderer, uint8_t value);
void set_zbuffer_test(QK_Renderer_Data* renderer, const int32_t* mode);

// Reading an option: follow the table's option to its value's storage.
bool option_bool(const QK_Option* option);
const int32_t* option_integers(const QK_Option* option);
void* option_pointer(const QK_Option* option);

// Publish an object through an option (the option takes its own reference).
void publish_option_pointer(QK_Option* option, Counted_Object* object);
