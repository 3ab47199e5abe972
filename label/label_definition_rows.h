// The rows of a label definition file held in a stream, for the label items and the preview.
#pragma once

#include "support/my_types.h"
#include "support/stream.h"

#include <cstdint>

namespace scalink {

// Line 0 (the header) and every further non-empty line, each split at TAB, decoded in CodePage. A
// byte-order mark is skipped only when the stream starts with one. A null stream has no rows.
TMyStringsDynArray ReadLabelDefinitionRows(TStream* Stream, int32_t CodePage);
// The same for lines already indexed (TSDKUtils::GetTextLinesInfo).
TMyStringsDynArray ReadLabelDefinitionRows(TStream* Stream, int32_t CodePage, const TSDKLinesInfo& Lines);

}  // namespace scalink
