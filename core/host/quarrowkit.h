// The host graphics library's interface, as the driver uses it.
//
// The driver reads the host's records directly, so the fields the headers
// below declare are the ones it relies on; everything else about the host is
// the host's affair. Each concern has a header of its own; this one gathers
// them for the driver.
#pragma once

#include "qk_api.h"
#include "qk_values.h"
#include "qk_objects.h"
#include "qk_images.h"
#include "qk_geometry.h"
#include "qk_renditions.h"
#include "qk_renderer_data.h"
#include "qk_actions.h"
#include "material.h"
