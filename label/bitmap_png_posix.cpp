/*
 * Writes a picture as PNG on Linux by wrapping its own pixels in a cairo surface and letting cairo
 * encode the file.
 */
#include "label/bitmap.h"

#include "label/cairo_color.h"

namespace scalink {

bool TBitmap::SaveToPng(const std::filesystem::path& FileName) const
{
    if (Empty()) return false;
    cairo_surface_t* surface = NewCairoSurface(const_cast<TBitmap&>(*this));
    const bool written = cairo_surface_write_to_png(surface, FileName.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace scalink
