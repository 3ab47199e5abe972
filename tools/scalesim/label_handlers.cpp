// The scale side of labels: label formats and backgrounds kept as 256-byte pages per label number,
// label files kept as their payload per label number, the label directory, and the block upload.
#include "label/label_commands.h"
#include "label/label_file_payload.h"
#include "tools/scalesim/label_store.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr size_t kPageSize = 256;
constexpr size_t kDirectorySize = 256;
constexpr uint8_t kReasonBadPacket = 1;
constexpr uint8_t kReasonNoRecord = 3;

// Page Param of the label in PackageNO; page 0 starts the label's data afresh.
TSimHandler PageDownload(int32_t kind)
{
    return [kind](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        if (request.Data.size() < kPageSize) return {scale.Error(request, kReasonBadPacket)};
        const uint32_t label = request.Head.PackageNO;
        const size_t offset = size_t{request.Head.Param} * kPageSize;
        TMyBytes pages = request.Head.Param == 0 ? TMyBytes{} : scale.Store().Get(kind, label).value_or(TMyBytes{});
        if (pages.size() < offset + kPageSize) pages.resize(offset + kPageSize, 0);
        std::copy_n(request.Data.begin(), kPageSize, pages.begin() + static_cast<std::ptrdiff_t>(offset));
        scale.Store().Put(kind, label, std::move(pages));
        return {scale.Success(request)};
    };
}

std::vector<TMyBytes> HandleLabelFileDown(TSimScale& scale, const TSimRequest& request)
{
    const uint32_t label = request.Head.Param;
    if (!ReceiveLabelFileBlock(scale.Store(), label, request.Head.PackageNO, request.Data))
        return {scale.Error(request, kReasonBadPacket)};
    return {scale.Success(request)};
}

std::vector<TMyBytes> HandleLabelDirectory(TSimScale& scale, const TSimRequest& request)
{
    scale.Store().Clear(kKindLabelFileCursor);
    TMyBytes directory(kDirectorySize, 0);
    for (uint32_t label : StoredLabels(scale.Store()))
        if (label >= 1 && label <= kDirectorySize) directory[label - 1] = 1;
    return {scale.Reply(request, kCmdLabelDirectory, directory)};
}

std::vector<TMyBytes> HandleLabelBlockUp(TSimScale& scale, const TSimRequest& request)
{
    if (request.Head.Param == 0) {
        // The background's upload: the first page of the first stored background.
        const auto backgrounds = scale.Store().Records(kKindLabelBackGround);
        TMyBytes page(kPageSize, 0);
        if (!backgrounds.empty())
            std::copy_n(backgrounds.begin()->second.begin(), std::min(kPageSize, backgrounds.begin()->second.size()),
                        page.begin());
        return {scale.Reply(request, kCmdLabelBlockUp, page)};
    }
    const std::optional<TMyBytes> block = SendLabelFileBlock(scale.Store(), request.Head.Param, request.Head.PackageNO);
    if (!block) return {scale.Error(request, kReasonNoRecord)};
    return {scale.Reply(request, kCmdLabelBlockUp, *block)};
}

}  // namespace

SCALESIM_HANDLER(kCmdLabelFormatDown, PageDownload(kKindLabelFormat));
SCALESIM_HANDLER(kCmdLabelBackGroundDown, PageDownload(kKindLabelBackGround));
SCALESIM_HANDLER(kCmdLabelFileDown, HandleLabelFileDown);
SCALESIM_HANDLER(kCmdLabelDirectory, HandleLabelDirectory);
SCALESIM_HANDLER(kCmdLabelBlockUp, HandleLabelBlockUp);

}  // namespace scalink::sim
