// Canvas colours (0x00BBGGRR) as cairo sources, and a picture's pixels as a cairo surface (Linux).
#pragma once

#include "label/bitmap.h"
#include "label/canvas_attributes.h"

#include <cairo.h>

namespace scalink {

inline void SetCairoSourceColor(cairo_t* Cr, TColor C)
{
    cairo_set_source_rgb(Cr, (C & 0xFF) / 255.0, ((C >> 8) & 0xFF) / 255.0, ((C >> 16) & 0xFF) / 255.0);
}

// A cairo surface drawing straight into the picture's pixels (rows without gaps are what cairo's
// 32-bit format asks for). The caller destroys it, which also flushes what was drawn.
inline cairo_surface_t* NewCairoSurface(TBitmap& Picture)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Picture.ScanLine(0)),
                                               CAIRO_FORMAT_RGB24, Picture.Width(), Picture.Height(),
                                               Picture.Width() * 4);
}

}  // namespace scalink
