// Word-wrapped text on a canvas through GDI (Windows): DrawTextW with the rules of a multi-line edit
// control, in a font made from the canvas's TFont.
#include "label/bitmap.h"
#include "label/canvas.h"
#include "label/gdi_surface_win32.h"
#include "label/label_geometry.h"

#include <windows.h>
#undef DrawText  // windows.h would rename TCanvas::DrawText to DrawTextW

#include <algorithm>
#include <string>

namespace scalink {

void TCanvas::DrawText(const std::u16string& Text, const TRect& R)
{
    if (!FTarget || FTarget->Empty() || Text.empty() || R.Right <= R.Left || R.Bottom <= R.Top) return;
    const int32_t clipLeft = std::max(R.Left, 0), clipTop = std::max(R.Top, 0);
    const int32_t clipRight = std::min(R.Right, FTarget->Width()),
                  clipBottom = std::min(R.Bottom, FTarget->Height());
    if (clipLeft >= clipRight || clipTop >= clipBottom || Text.size() > 0x3FFFFFFF) return;

    // The surface is the clip: only the frame's visible part is copied out and back.
    TGdiSurface surface(*FTarget, TRect{clipLeft, clipTop, clipRight, clipBottom});
    const HDC dc = static_cast<HDC>(surface.Dc());
    if (!dc) return;
    std::u16string face = FFont.Name.substr(0, LF_FACESIZE - 1);
    const HFONT font =
        CreateFontW(-FontPixels(FFont.Size), 0, FFont.Orientation, FFont.Orientation,
                    (FFont.Style & fsBold) ? FW_BOLD : FW_NORMAL, (FFont.Style & fsItalic) ? TRUE : FALSE,
                    (FFont.Style & fsUnderline) ? TRUE : FALSE, (FFont.Style & fsStrikeOut) ? TRUE : FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    static_cast<DWORD>(std::clamp(FFont.Quality, 0, 6)), DEFAULT_PITCH | FF_DONTCARE,
                    reinterpret_cast<LPCWSTR>(face.c_str()));
    if (!font) return;
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, FFont.Color & 0xFFFFFF);
    SetBkMode(dc, TRANSPARENT);
    RECT frame{R.Left, R.Top, R.Right, R.Bottom};
    ::DrawTextW(dc, reinterpret_cast<LPCWSTR>(Text.data()), static_cast<int>(Text.size()), &frame,
                DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

}  // namespace scalink
