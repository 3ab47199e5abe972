// Canvas colours (0x00BBGGRR) as cairo sources.
#pragma once

#include "label/canvas_attributes.h"

#include <cairo.h>

namespace scalink {

inline void SetCairoSourceColor(cairo_t* Cr, TColor C)
{
    cairo_set_source_rgb(Cr, (C & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0, ((C >> 16) & 0xFF) / 255.0);
}

}  // namespace scalink
