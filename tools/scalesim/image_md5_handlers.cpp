// The scale side of the product images checked by MD5: an ask answers 1 unless an image of that
// name with that MD5 is held; a sent image (header chunk with size, name and MD5, then 1020-byte
// chunks) is kept once its MD5 checks out. Each image is one record of kind 43 keyed by a hash of
// its name: 1 byte N, N name bytes, 1 byte M, M MD5 characters, then the image's bytes.
#include "tools/scalesim/file_transfer_kit.h"

#include "items/file_chunks.h"
#include "items/md5_text.h"

#include <algorithm>
#include <cstring>

namespace scalink::sim {
namespace {

constexpr int32_t kKindImage = 43;
constexpr size_t kImageChunk = 1020;

// N, name, M, MD5 at data[offset...]; the length of that part, or 0 when the data do not hold it.
size_t NameAndMd5Length(const TMyBytes& data, size_t offset)
{
    if (offset >= data.size()) return 0;
    const size_t n = data[offset];
    if (offset + 1 + n >= data.size()) return 0;
    const size_t m = data[offset + 1 + n];
    const size_t length = 2 + n + m;
    return n > 0 && m > 0 && offset + length <= data.size() ? length : 0;
}

// The name of a name-and-MD5 part (or of an image record, which starts with one).
TMyBytes NameOf(const TMyBytes& part)
{
    return TMyBytes(part.begin() + 1, part.begin() + 1 + part[0]);
}

std::string Md5Of(const TMyBytes& part)
{
    const size_t n = part[0];
    return std::string(part.begin() + static_cast<ptrdiff_t>(2 + n),
                       part.begin() + static_cast<ptrdiff_t>(2 + n + part[1 + n]));
}

uint32_t NameKey(const TMyBytes& name)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (uint8_t byte : name) hash = (hash ^ byte) * 16777619u;
    return hash;
}

std::vector<TMyBytes> HandleImageAsk(TSimScale& scale, const TSimRequest& request)
{
    const size_t length = NameAndMd5Length(request.Data, 0);
    if (length == 0) return {scale.Error(request, kReasonFileChunk)};
    const TMyBytes part(request.Data.begin(), request.Data.begin() + static_cast<ptrdiff_t>(length));
    bool held = false;
    scale.Store().View(kKindImage, NameKey(NameOf(part)), [&](const TMyBytes& image) {
        held = image.size() >= length && std::equal(part.begin(), part.end(), image.begin());
    });
    return {scale.Reply(request, kCmdSuccess, TMyBytes{static_cast<uint8_t>(held ? 0 : 1)})};
}

// The image on its way: its name-and-MD5 part, then its bytes; kept under the pending kind.
std::vector<TMyBytes> HandleImageSend(TSimScale& scale, const TSimRequest& request)
{
    if (request.Data.size() < 4) return {scale.Error(request, kReasonFileChunk)};
    const uint32_t number = scalink::ReadLE32(request.Data);
    TSimRecordStore& store = scale.Store();
    const int32_t pending = PendingKind(kKindImage);
    if (number == 0) {
        const uint32_t size = scalink::ReadLE32(request.Data, 4);
        const size_t length = NameAndMd5Length(request.Data, 8);
        if (length == 0 || 8 + length != request.Data.size()) return {scale.Error(request, kReasonFileChunk)};
        if (size > kSimMaxFileBytes) return {scale.Error(request, kReasonFileSize)};
        TMyBytes image(request.Data.begin() + 8, request.Data.end());
        image.resize(length + size, 0);
        store.Put(pending, 0, std::move(image));
    }
    bool placed = number == 0, complete = false, checked = false;
    TMyBytes done;
    store.Modify(pending, 0, [&](TMyBytes& image) {
        const size_t length = NameAndMd5Length(image, 0);
        if (length == 0) return false;
        const size_t size = image.size() - length;
        const size_t chunks = (size + kImageChunk - 1) / kImageChunk;
        if (number > 0) {
            const uint64_t offset = uint64_t{number - 1} * kImageChunk;
            const size_t bytes = request.Data.size() - 4;
            if (offset < size && bytes == std::min<uint64_t>(kImageChunk, size - offset)) {
                std::memcpy(image.data() + length + offset, request.Data.data() + 4, bytes);
                placed = true;
            }
        }
        complete = placed && number == chunks;
        if (complete) {
            const TMyBytes part(image.begin(), image.begin() + static_cast<ptrdiff_t>(length));
            checked = Md5Text(image.data() + length, size) == Md5Of(part);
            if (checked) done = image;
        }
        return true;
    });
    if (!placed) return {scale.Error(request, kReasonFileChunk)};
    if (complete && !checked) return {scale.Error(request, kReasonFileCheck)};
    if (complete) {
        const uint32_t key = NameKey(NameOf(done));
        store.Put(kKindImage, key, std::move(done));
    }
    return {EchoChunk(scale, request, number)};
}

}  // namespace

SCALESIM_HANDLER(0x401C, HandleImageAsk);
SCALESIM_HANDLER(0x401D, HandleImageSend);
SCALESIM_HANDLER(0x401E, ForgetFiles({kKindImage}));

}  // namespace scalink::sim
