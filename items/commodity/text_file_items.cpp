/*
 * The free-text items reuse ChunkedFileItem: each constructor names its download and delete
 * commands and then calls PrepareTransfer. Custom text first rewrites the task's stream in place,
 * decoding it from the file code page and re-encoding it in the device's, so the chunks sent are
 * already converted. The text item can also read back: request 0 asks for the file size, which
 * sets FTotal, and each later request fetches one chunk that is appended to the task's stream.
 */
#include "items/commodity/text_file_items.h"

#include "items/code_page.h"
#include "items/commodity/table_steps.h"
#include "items/item_columns.h"
#include "protocol/sttp_frame.h"
#include "support/stream.h"

#include <algorithm>

namespace scalink {

TMyBytes ConvertTextFile(const TMyBytes& Source, int32_t SourceCodePage, int32_t DestCodePage)
{
    std::u16string text = DecodeText(Source, SourceCodePage);
    // The mark is removed after decoding, so it is found whatever the source code page.
    if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    return EncodeText(text, DestCodePage);
}

// ---- custom text ----

TSDKSttpCustomTextItem::TSDKSttpCustomTextItem(TSDKTaskContext* SttpProtocol)
    : ChunkedFileItem(SttpProtocol, kCmdCustomTextDown, kCmdCustomTextDelete)
{
    const TSKDExecParams& params = ExecParams();
    if (params.ProcType == ptDown && params.FileStream) {
        // The whole file at once: converting it block by block would break a character that a block
        // boundary cuts.
        TStream& stream = *params.FileStream;
        stream.SetPosition(0);
        const TMyBytes converted = ConvertTextFile(stream.ReadRest(), params.FileCodePage, DeviceCodePage());
        // Truncating first keeps no old bytes past the end when the converted text is shorter.
        stream.SetSize(0);
        stream.SetPosition(0);
        stream.WriteBytes(converted);
    }
    // Runs after the rewrite, so the transfer works on the converted bytes.
    PrepareTransfer();
}

void TSDKSttpCustomTextItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes =
        "Any text file; it reaches the scale in the scale's code page (a byte-order mark is dropped, "
        "characters the code page lacks become \"?\"), sent in chunks of 1024 bytes; not a table.";
}

// ---- custom text 2 ----

TSDKSttpCustomText2Item::TSDKSttpCustomText2Item(TSDKTaskContext* SttpProtocol)
    : ChunkedFileItem(SttpProtocol, kCmdCustomText2, kCmdCustomText2)
{
    PrepareTransfer();
}

// ---- text ----

TSDKSttpTextItem::TSDKSttpTextItem(TSDKTaskContext* SttpProtocol)
    : ChunkedFileItem(SttpProtocol, kCmdTextDown, kCmdTextDelete)
{
    PrepareTransfer();
}

void TSDKSttpTextItem::DescribeColumns(TSDKItemColumns& Columns) const
{
    Columns.Notes =
        "Any file, sent byte for byte in chunks of 1024 bytes; a pull writes exactly the scale's bytes "
        "(no byte-order mark, no header line); not a table.";
}

TSDKSttpSendResult TSDKSttpTextItem::Up_GetSendData(int32_t Index, TMyBytes& Data)
{
    if (Index < 0 || Index >= FTotal) {
        DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
        return srExit;
    }
    TMyBytes payload;
    // Every request carries its index; request 0 also carries the chunk size.
    AppendLE32(payload, static_cast<uint32_t>(Index));
    if (Index == 0) AppendLE32(payload, kFileChunkSize);
    Data = Package(kCmdTextUp, static_cast<uint16_t>(Index), payload);
    return srContinue;
}

TSDKSttpRecvCheck TSDKSttpTextItem::Up_SetRecvData(int32_t Index, const TMyBytes& Data)
{
    const auto index = static_cast<uint32_t>(Index) + 1;
    if (Data.size() <= 12 || TSttpProtocol::GetHeadInfo(Data).CMD != kCmdTextUp) {
        DoCommonProgress(Data, index, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    TStream* file = ExecParams().FileStream;
    if (Index > 0) {
        // Chunk answers go through ConfirmEcho, and each payload is written without its first four
        // bytes.
        return ConfirmEcho(Index, Data, [file](const TMyBytes& Payload) {
            file->WriteBuffer(Payload.data() + 4, static_cast<int64_t>(Payload.size()) - 4);
        });
    }
    // The size is read at data offset 4, so the first answer needs 8 data bytes and a stream to
    // write to.
    if (AnswerDataLength(Data) < 8 || !file) {
        DoProgress(SDK_ERR_SHORT_DATA, index, static_cast<uint32_t>(FTotal));
        return rcStop;
    }
    const uint32_t size = ReadLE32(TSttpProtocol::GetData(Data), 4);
    // One request per 1020-byte chunk, plus request 0: a 2500-byte file gives 3 chunks and FTotal
    // 4. The sum is done in 64 bits so a size near the 32-bit limit cannot wrap.
    FTotal = static_cast<int32_t>((int64_t{size} + kTextUploadChunkSize - 1) / kTextUploadChunkSize + 1);
    // The file holds exactly the scale's bytes: drop the byte-order mark written at its creation.
    file->SetSize(0);
    file->SetPosition(0);
    return rcContinue;
}

}  // namespace scalink
