// The scale side of the configuration file (data kind 49; numbers little-endian). A download
// announces the size in packet 0 and sends 1024-byte pieces numbered from 1, each echoed; the file
// is kept once every byte has arrived. An upload asks for the size with request 0 and for 1020-byte
// pieces numbered from 1. A delete forgets the file.
#include "items/device/config_item.h"
#include "tools/scalesim/table_handler_kit.h"

#include <algorithm>

namespace scalink::sim {
namespace {

constexpr int32_t kKindConfig = 49;
constexpr uint32_t kKeyFile = 0;  // the file the scale uses
// The transfer in progress, kept apart under the negative kind: the file so far and packet 0.
constexpr int32_t kKindIncoming = -49;
constexpr uint32_t kKeyIncoming = 0;
constexpr uint32_t kKeyIncomingSize = 1;
constexpr uint32_t kMaxFileBytes = 64u << 20;  // keeps a stray size from taking the emulator's memory

TMyBytes Echo(uint32_t number)
{
    TMyBytes echo;
    AppendLE32(echo, number);
    return echo;
}

std::vector<TMyBytes> HandleConfigDown(TSimScale& scale, const TSimRequest& request)
{
    TSimRecordStore& store = scale.Store();
    if (request.Data.size() < 4) return {scale.Error(request, 1)};
    const uint32_t number = ReadLE32(request.Data, 0);
    if (number == 0) {
        if (request.Data.size() < 8 || ReadLE32(request.Data, 4) > kMaxFileBytes) return {scale.Error(request, 1)};
        const uint32_t size = ReadLE32(request.Data, 4);
        store.Put(kKindIncoming, kKeyIncoming, {});
        store.Put(kKindIncoming, kKeyIncomingSize, request.Data);
        if (size == 0) store.Put(kKindConfig, kKeyFile, {});
        return {scale.Reply(request, kCmdSuccess, Echo(number))};
    }
    const auto announced = store.Get(kKindIncoming, kKeyIncomingSize);
    if (!announced) return {scale.Error(request, 1)};
    const uint32_t size = ReadLE32(*announced, 4);
    const size_t offset = size_t{number - 1} * kFileChunkSize;
    const size_t length = request.Data.size() - 4;
    if (offset + length > size) return {scale.Error(request, 1)};
    TMyBytes file = store.Get(kKindIncoming, kKeyIncoming).value_or(TMyBytes{});
    if (file.size() < offset + length) file.resize(offset + length, 0);
    std::copy(request.Data.begin() + 4, request.Data.end(), file.begin() + static_cast<ptrdiff_t>(offset));
    if (file.size() == size) store.Put(kKindConfig, kKeyFile, file);
    store.Put(kKindIncoming, kKeyIncoming, std::move(file));
    return {scale.Reply(request, kCmdSuccess, Echo(number))};
}

std::vector<TMyBytes> HandleConfigUp(TSimScale& scale, const TSimRequest& request)
{
    const TMyBytes file = scale.Store().Get(kKindConfig, kKeyFile).value_or(TMyBytes{});
    const uint32_t number = ReadLE32(request.Data, 0);
    TMyBytes answer = Echo(number);
    if (number == 0) {
        AppendLE32(answer, static_cast<uint32_t>(file.size()));
        return {scale.Reply(request, kCmdConfigUp, answer)};
    }
    const size_t offset = size_t{number - 1} * kConfigUpPiece;
    if (offset >= file.size()) return {scale.Error(request, 1)};
    const size_t length = std::min<size_t>(kConfigUpPiece, file.size() - offset);
    answer.insert(answer.end(), file.begin() + static_cast<ptrdiff_t>(offset),
                  file.begin() + static_cast<ptrdiff_t>(offset + length));
    return {scale.Reply(request, kCmdConfigUp, answer)};
}

std::vector<TMyBytes> HandleConfigDelete(TSimScale& scale, const TSimRequest& request)
{
    scale.Store().Erase(kKindConfig, kKeyFile);
    return {scale.Success(request)};
}

}  // namespace

SCALESIM_HANDLER(kCmdConfigDown, HandleConfigDown);
SCALESIM_HANDLER(kCmdConfigUp, HandleConfigUp);
SCALESIM_HANDLER(kCmdConfigDel, HandleConfigDelete);

}  // namespace scalink::sim
