// The two scale-ready forms of a label made without any scale, for the packed label file: the label
// format (element records) and the packed background picture. Never driven by a task.
#pragma once

#include "items/custom_item.h"
#include "support/my_types.h"

#include <cstdint>
#include <string>

namespace scalink {

// What both have: the 46 save-label columns, the data made and the label number.
class TSDKSttpSaveLabelItem : public TSDKSttpCustomItem {
public:
    TSDKSttpSaveLabelItem();
    void InitFields() override;
    // Reads the label definition file and fills FTotalData and FTotal; false when anything fails or
    // there is nothing to pack.
    virtual bool InitTotalData(const std::u16string& FileName) = 0;

    TMyBytes FTotalData;
    int32_t FLabelNo = 1;

protected:
    // The rows of the label definition file, read as the label items read it.
    static TMyStringsDynArray ReadRows(const std::u16string& FileName);
};

class TSDKSttpSaveLabelFormatItem : public TSDKSttpSaveLabelItem {
public:
    // The label format (FTotal pages of 256 bytes); false when the file gives no record.
    bool InitTotalData(const std::u16string& FileName) override;
};

class TSDKSttpSaveLabelBackGroundItem : public TSDKSttpSaveLabelItem {
public:
    // The packed background (FTotal pages of 256 bytes); false when the picture cannot be made or is
    // empty. Rows that cannot be painted are left out without failing.
    bool InitTotalData(const std::u16string& FileName) override;
};

}  // namespace scalink
