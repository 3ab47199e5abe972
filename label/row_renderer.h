// Turns one background row of a label definition file into an element and paints it.
#pragma once

#include "label/canvas.h"
#include "label/label_elements.h"
#include "label/label_row.h"

#include <memory>

namespace scalink {

// ElementType2: -1 an element that draws nothing, 1 text, 2 line, 3 rectangle, 4 ellipse, 5 image.
// Any other kind throws ELabelRowError.
std::unique_ptr<TElementItem> CreateBackgroundElement(int32_t ElementType2, TCanvas* AOwnerCanvas);

// The element of the row with its text, font, pen, position, size, rotation and picture set, ready
// to paint on Canvas. Throws ELabelRowError for an unknown kind or broken image data.
std::unique_ptr<TElementItem> PrepareBackgroundElement(const TLabelRow& Row, TCanvas& Canvas);

// Prepares the row's element and paints it; the failures of PrepareBackgroundElement pass through.
void PaintBackgroundRow(const TLabelRow& Row, TCanvas& Canvas);

}  // namespace scalink
