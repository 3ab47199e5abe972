// What the label format, background and label file items share: the label definition file they read
// (the task's import file, or in stream mode a file of their own), the prepared data sent page by
// page, and the scale's answer to a page.
#pragma once

#include "items/custom_item.h"
#include "items/exec_params.h"
#include "support/my_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scalink {

class TMemoryStream;

class TSDKSttpLabelDataItem : public TSDKSttpCustomItem {
public:
    ~TSDKSttpLabelDataItem() override;

    // Page Index of FTotal; (0, Index, FTotal) and srExit after the last. When the data could not be
    // prepared, (FPrepareError, 0, 0) and srExit at once.
    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override;
    // The success command goes on to the next page; anything else ends the task through
    // DoCommonProgress.
    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override;
    // The download's packets without progress reports, device number 0.
    TSDKSttpSendResult Stream_GetSendData(int32_t Index, TMyBytes& Data) override;
    TSDKSttpRecvCheck Stream_SetRecvData(int32_t Index, const TMyBytes& Data) override;

    // The whole content of a file; EStreamError when it cannot be read or is a folder.
    static TMyBytes LoadDefinitionFile(const std::u16string& AFileName);

    TMyBytes FTotalData;
    int32_t FLabelNo = 1;
    TSKDExecParams AParams;
    int32_t DeviceCodePage = 936;
    std::unique_ptr<TMemoryStream> FileStream;  // stream mode: the loaded label definition file

protected:
    // Task mode: AParams is the task's, DeviceCodePage the scale's.
    explicit TSDKSttpLabelDataItem(TSDKTaskContext* SttpProtocol);
    // Stream mode: reads Definition, the content of the label definition file AFileName (or what
    // stands for it); its text is UTF-16 little-endian unless it starts with the mark of UTF-16
    // big-endian or UTF-8.
    TSDKSttpLabelDataItem(const std::u16string& AFileName, TMyBytes Definition);

    // Set by a task-mode constructor whose data could not be made, so that the download reports it
    // instead of sending nothing and calling that a success.
    uint32_t FPrepareError = 0;

    // The data of page Index, 0 <= Index < FTotal, and the packet that carries it to a scale.
    virtual TMyBytes PageData(int32_t Index) const = 0;
    virtual TMyBytes PagePacket(int32_t Index) const = 0;

    // The rows of the import file (row 0 the header, cells split at TAB); indexes FImportLinesInfo
    // (under the task's lock in task mode), maps the header to FImportFieldIndexs and sets FTotal to
    // the number of rows after the header.
    TMyStringsDynArray ReadDefinitionRows();
    // The one-request upload of the label format and background: the first 24 bytes of the answer
    // exported as an element record through the fields with an export codec.
    TSDKSttpRecvCheck ExportFirstRecord(int32_t Index, const TMyBytes& Answer, uint16_t Cmd);
};

}  // namespace scalink
