// Note texts both ways: a text file's value with its tags and escapes to the scale's text, and the
// scale's decoded text back to a file value. The input is read as UTF-16 code units.
#include "items/commodity/note_markup.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace scalink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const std::u16string scale = NoteMarkupToScaleText(text);
    (void)NoteLineCount(scale);
    const std::u16string file = ScaleTextToNoteMarkup(text);
    (void)NoteMarkupToScaleText(file);
    (void)ScaleTextToNoteMarkup(scale);
    return 0;
}
