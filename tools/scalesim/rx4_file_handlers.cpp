// The RX4 files of the emulated scale: the hotkey file, the program (whose command also carries
// the hotkey table: the scale takes both as one stream of packages) and the parameter file.
#include "tools/scalesim/handler_table.h"
#include "tools/scalesim/scale_file_handlers.h"
#include "tools/scalesim/sim_scale.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr uint8_t kReasonNoSuchPart = 1;
constexpr size_t kPackage = 1024;

// Package Param of a file sent whole: package 0 starts it afresh.
TSimHandler FilePackageDownload(int32_t kind)
{
    return [kind](TSimScale& scale, const TSimRequest& request) -> std::vector<TMyBytes> {
        TMyBytes file = request.Head.Param == 0 ? TMyBytes{} : ScaleFile(scale, kind);
        file.insert(file.end(), request.Data.begin(), request.Data.end());
        SetScaleFile(scale, kind, std::move(file));
        return {scale.Success(request)};
    };
}

// Package 0 holds the size and the whole file, or 4 and the file's first 1020 bytes when more
// packages follow; those are kept whole, so a file's last package adds its zero padding.
std::vector<TMyBytes> HandleParameterDownload(TSimScale& scale, const TSimRequest& request)
{
    TMyBytes file;
    if (request.Head.Param == 0) {
        const uint32_t head = ReadBE32(request.Data, 0);
        const bool several = request.Data.size() == kPackage && head == 4;
        const size_t length = several ? kPackage - 4 : std::min<size_t>(head, request.Data.size() - std::min<size_t>(4, request.Data.size()));
        file = FilePart(request.Data, 4, length, false);
    } else {
        file = ScaleFile(scale, kKindRx4Parameter);
        file.insert(file.end(), request.Data.begin(), request.Data.end());
    }
    SetScaleFile(scale, kKindRx4Parameter, std::move(file));
    return {scale.Success(request)};
}

// Param 0: the size and the first 1024 bytes; Param p: bytes p * 1024 ... of the file.
std::vector<TMyBytes> HandleParameterUpload(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes file = ScaleFile(scale, kKindRx4Parameter);
    const size_t step = request.Head.Param;
    TMyBytes data;
    if (step == 0) AppendBE32(data, static_cast<uint32_t>(file.size()));
    if (step > 0 && step * kPackage >= file.size()) return {scale.Error(request, kReasonNoSuchPart)};
    const TMyBytes part = FilePart(file, step * kPackage, kPackage, false);
    data.insert(data.end(), part.begin(), part.end());
    return {scale.Reply(request, request.Head.CMD, data)};
}

}  // namespace

SCALESIM_HANDLER(0x4002, FilePackageDownload(kKindRx4HotkeyFile));
SCALESIM_HANDLER(0x5002, FileWithMd5Upload(kKindRx4HotkeyFile));
SCALESIM_HANDLER(0x4005, FilePackageDownload(kKindRx4Program));
SCALESIM_HANDLER(0x4004, HandleParameterDownload);
SCALESIM_HANDLER(0x5004, HandleParameterUpload);

}  // namespace scalink::sim
