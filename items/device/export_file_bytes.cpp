/*
 * Helpers around the task's export stream: they append raw bytes at its end, compare the scale's
 * MD5 text with the digest of the stream, and read a big-endian count from an answer's payload.
 */
#include "items/device/export_file_bytes.h"

#include "items/sys_data.h"
#include "protocol/sttp_frame.h"
#include "support/md5_digest.h"
#include "support/stream.h"

#include <algorithm>
#include <stdexcept>

namespace scalink {
namespace {

TStream& ExportStream(const TSDKSttpCustomItem& Item)
{
    TStream* stream = Item.ExecParams().FileStream;
    // A task without an export stream is a logic error, raised as an exception, not reported as
    // progress.
    if (stream == nullptr) throw std::logic_error("the task has no export file");
    return *stream;
}

}  // namespace

void AppendExportBytes(const TSDKSttpCustomItem& Item, const uint8_t* Data, size_t Length)
{
    TStream& stream = ExportStream(Item);
    // Seeking to the end before each write keeps appends in order, whatever the stream's position
    // was.
    stream.Seek(0, TSeekOrigin::soEnd);
    stream.WriteBuffer(Data, static_cast<int64_t>(Length));
}

bool ExportFileMatchesMd5(const TSDKSttpCustomItem& Item, const uint8_t* Text, size_t Length)
{
    const std::u16string given =
        TMySysData::GetASC(Text, static_cast<int32_t>(Length), static_cast<uint32_t>(Item.DeviceCodePage()));
    const std::string computed = Md5Hex(ExportStream(Item));
    // The digest text is widened character by character and compared exactly, so letter case must
    // match.
    return given == std::u16string(computed.begin(), computed.end());
}

bool ReadLeadingNumber(const TMyBytes& Payload, size_t Length, uint32_t& Value)
{
    if (Length < 4 || Payload.size() < 4) return false;
    // Most significant byte first: the bytes 00 00 0B B8 give 3000.
    Value = uint32_t{Payload[0]} << 24 | uint32_t{Payload[1]} << 16 | uint32_t{Payload[2]} << 8 | Payload[3];
    return true;
}

}  // namespace scalink
