// Notes (data types 5-8: Note1..Note4) and YH messages (26): one text record per packet, the text
// with its line count and byte length, attribute codes shown as tags in the text files.
#pragma once

#include "items/custom_item.h"

namespace scalink {

class TSDKSttpNotesItem : public TSDKSttpCustomItem {
public:
    explicit TSDKSttpNotesItem(TSDKTaskContext* SttpProtocol);

    void InitFields() override;
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Up_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    TSDKSttpSendResult Del_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Del_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The note table of a layout (6 or 8 digits of note number); empty for another count.
    static TSDKRAMFieldDynArray NoteFields(int32_t LFCodeCount);

    // The Value field starts with the line-count byte and the 2-byte length that precede the text:
    // nSize = 3 + the text's 1011 bytes.
    static void SetNoteValue(const std::u16string& sValue, uint8_t* lpData, int32_t nSize, uint32_t CodePage);
    static std::u16string GetNoteValue(const uint8_t* lpData, int32_t nSize, uint32_t CodePage);

    uint16_t FCMD = 0;
    TSDKSttpSendResult FFlag = srNone;

private:
    bool RefuseWithoutLayout();
    bool FHasLayout = true;
};

inline constexpr int32_t kNoteRecordSize = 1024;
inline constexpr int32_t kNoteTextSize = 1011;
// An upload answer needs at least this much data.
inline constexpr int32_t kNoteAnswerSize = 1017;

}  // namespace scalink
