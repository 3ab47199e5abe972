// Word-wrapped text on a canvas through Pango, with fonts found by fontconfig.
#include "label/bitmap.h"
#include "label/cairo_color.h"
#include "label/canvas.h"
#include "label/label_geometry.h"
#include "label/text_utf8.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace scalink {

namespace {

// Face names from Windows designers are often missing here; these cover Latin and CJK text.
constexpr const char* kFallbackFamilies = "DejaVu Sans,WenQuanYi Micro Hei";

// Only fqNonAntialiased gives hard edges; every other quality value, ClearType ones included, maps
// to grey antialiasing.
cairo_antialias_t FontAntialias(int32_t Quality)
{
    return Quality == fqNonAntialiased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY;
}

// Commas are removed from the face name so it stays one family in Pango's comma-separated list
// before the fallbacks. The size is absolute, in pixels: a size of 0 gives 12 points, (12 * 96 +
// 36) / 72 = 16 pixels, times PANGO_SCALE. The caller frees the result.
PangoFontDescription* NewFontDescription(const TFont& Font)
{
    std::string family = LabelTextToUtf8(Font.Name);
    family.erase(std::remove(family.begin(), family.end(), ','), family.end());
    family = family.empty() ? kFallbackFamilies : family + "," + kFallbackFamilies;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, (Font.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (Font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(desc, FontPixels(Font.Size) * double{PANGO_SCALE});
    return desc;
}

}  // namespace

void TCanvas::DrawText(const std::u16string& Text, const TRect& R)
{
    if (!FTarget || FTarget->Empty() || Text.empty() || R.Right <= R.Left || R.Bottom <= R.Top) return;
    // The clip is R cut down to the picture, while lines are still placed from R's own corner, so
    // what falls outside either is cut off.
    const int32_t clipLeft = std::max(R.Left, 0), clipTop = std::max(R.Top, 0);
    const int32_t clipRight = std::min(R.Right, FTarget->Width()), clipBottom = std::min(R.Bottom, FTarget->Height());
    if (clipLeft >= clipRight || clipTop >= clipBottom) return;
    const int64_t frameWidth = int64_t{R.Right} - R.Left, frameHeight = int64_t{R.Bottom} - R.Top;
    if (frameWidth > kMaxBitmapSide * 4LL) return;  // wider than Pango's layout width can hold

    cairo_surface_t* surface = NewCairoSurface(*FTarget);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps it until cairo_destroy
    cairo_set_antialias(cr, FontAntialias(FFont.Quality));  // underline and strike-out bars too
    cairo_rectangle(cr, clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop);
    cairo_clip(cr);

    // The Pango context is made from cr, so it draws into the same surface; its font options set
    // glyph antialiasing apart from cairo's own setting above.
    PangoContext* context = pango_cairo_create_context(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, FontAntialias(FFont.Quality));
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);

    PangoLayout* layout = pango_layout_new(context);
    const std::string utf8 = LabelTextToUtf8(Text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoFontDescription* desc = NewFontDescription(FFont);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // The wrap width is the whole frame, in Pango units; word-char wrapping breaks inside a word
    // only when it alone is too long for a line.
    pango_layout_set_width(layout, static_cast<int>(frameWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoAttrList* attrs = pango_attr_list_new();
    // Attributes added without a range cover the whole text.
    if (FFont.Style & fsUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (FFont.Style & fsStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    // Escapement turns each line about its top-left corner, counter-clockwise on the page.
    const double angle = -FFont.Orientation / 10.0 * std::numbers::pi / 180.0;
    // Lines are drawn one by one rather than the layout at once, so each can be dropped, given its
    // background and turned on its own.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    bool first = true;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double top = logical.y / double{PANGO_SCALE};
        const double bottom = (int64_t{logical.y} + logical.height) / double{PANGO_SCALE};
        if (!first && bottom > frameHeight) break;
        first = false;
        const double baseline = pango_layout_iter_get_baseline(iter) / double{PANGO_SCALE};
        cairo_save(cr);
        // The rotation turns about this point, the line's top-left corner; the angle is negated
        // since cairo's y axis runs down, so Orientation 900 gives -pi/2.
        cairo_translate(cr, R.Left + logical.x / double{PANGO_SCALE}, R.Top + top);
        if (angle != 0) cairo_rotate(cr, angle);
        // A solid brush paints the line's logical box behind the glyphs; a clear brush leaves the
        // picture as it was.
        if (FBrush.Style == bsSolid) {
            SetCairoSourceColor(cr, FBrush.Color);
            cairo_rectangle(cr, 0, 0, logical.width / double{PANGO_SCALE}, bottom - top);
            cairo_fill(cr);
        }
        SetCairoSourceColor(cr, FFont.Color);
        // Pango draws a layout line with its baseline at the current point, hence the baseline is
        // measured from the line's top.
        cairo_move_to(cr, 0, baseline - top);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
        cairo_restore(cr);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    g_object_unref(layout);
    g_object_unref(context);
    // cr holds the last reference to the surface over the picture's pixels, so it is destroyed
    // last, after the Pango objects made from it.
    cairo_destroy(cr);
}

}  // namespace scalink
