// The mark-up of note texts: the scale keeps text attributes as U+001F plus a digit, the text
// files show them as tags.
#pragma once

#include <string>

namespace scalink {

// Text-file value to the scale's text: the {$0D}/{$0A}/{$09} escapes become CR/LF/TAB, start tags
// <N> <B> <U> <D> become U+001F "0".."3" and every end tag becomes U+001F "0".
std::u16string NoteMarkupToScaleText(const std::u16string& value);

// The scale's decoded text to a text-file value: trimmed (a leading U+001F is kept), CR/LF/TAB
// escaped, the first attribute run of each kind closed with its end tag, remaining codes as start
// tags.
std::u16string ScaleTextToNoteMarkup(const std::u16string& text);

// Number of lines the scale counts: pieces between carriage returns, 0 for an empty text.
int NoteLineCount(const std::u16string& scaleText);

}  // namespace scalink
