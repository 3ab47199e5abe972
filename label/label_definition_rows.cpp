/*
 * Splits each indexed line of a label definition stream at TAB into one row of cells, decoded in
 * CodePage; the two-argument form first indexes the lines with TSDKUtils::GetTextLinesInfo.
 */
#include "label/label_definition_rows.h"

#include "items/sdk_utils.h"

namespace scalink {

TMyStringsDynArray ReadLabelDefinitionRows(TStream* Stream, int32_t CodePage)
{
    return ReadLabelDefinitionRows(Stream, CodePage, TSDKUtils::GetTextLinesInfo(Stream, CodePage));
}

TMyStringsDynArray ReadLabelDefinitionRows(TStream* Stream, int32_t CodePage, const TSDKLinesInfo& Lines)
{
    TMyStringsDynArray rows;
    rows.reserve(Lines.size());
    for (const TSDKLineInfo& line : Lines)
        rows.push_back(TSDKUtils::SplitString(TSDKUtils::ReadLineFromFileStream(Stream, line, CodePage), u"\t"));
    return rows;
}

}  // namespace scalink
