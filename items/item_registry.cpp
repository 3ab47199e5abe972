// The item of every data-type code. An item that is built adds its header above and enables its
// line below; a code whose line is still commented out has no item yet, so its tasks end with 257.
// Codes 9, 10, 16, 22 and codes not listed never have an item.
//
// One explicit table rather than registrars in each item's file: the tests and tools link the
// static library normally, and the linker would drop registrar objects that nothing refers to.
// The blank lines between entries keep enabling neighbouring entries from conflicting in merges.
#include "items/item_factory.h"

#include "items/commodity/advance_barcode_item.h"
#include "items/commodity/currency_item.h"
#include "items/commodity/custom_barcode_item.h"
#include "items/commodity/del_hotkey.h"
#include "items/commodity/department_item.h"
#include "items/commodity/group_plu_item.h"
#include "items/commodity/hotkey_item.h"
#include "items/commodity/notes_item.h"
#include "items/commodity/nutrition_item.h"
#include "items/commodity/one_plu_item.h"
#include "items/commodity/operator_item.h"
#include "items/commodity/plu_delete_item.h"
#include "items/commodity/plu_extra_item.h"
#include "items/commodity/plu_item.h"
#include "items/commodity/point_plu_item.h"
#include "items/commodity/supplier_item.h"
#include "items/commodity/text_file_items.h"
#include "items/commodity/tray_item.h"
#include "items/commodity/unit_item.h"
#include "items/device/advertising_item.h"
#include "items/device/boot_flash_items.h"
#include "items/device/config_item.h"
#include "items/device/device_param_item.h"
#include "items/device/down_rx4_hotkey_item.h"
#include "items/device/down_rx4_parameter_item.h"
#include "items/device/file_db_item.h"
#include "items/device/ip_and_port_item.h"
#include "items/device/log_item.h"
#include "items/device/muitdevice_change_price_log_item.h"
#include "items/device/new_change_price_log_item.h"
#include "items/device/rx4_hotkey_file_item.h"
#include "items/device/rx4_program_item.h"
#include "items/device/scale_weight_item.h"
#include "items/device/time_item.h"
#include "items/device/touch_file_item.h"
#include "items/device/up_delete_l1_memory.h"
#include "items/device/up_delete_water_item.h"
#include "items/device/up_log_file_zip_item.h"
#include "items/device/wifi_item.h"
#include "label/label_background_item.h"
#include "label/label_file_item.h"
#include "label/label_format_item.h"
#include "label/ad_module_firmware_item.h"
#include "label/font_item.h"
#include "label/image_file_items.h"
#include "label/img_map_file_item.h"
#include "label/img_md5_item.h"
#include "label/img_zip_file_item.h"
#include "label/main_firmware_item.h"
#include "label/printer_firmware_item.h"

namespace scalink {

namespace {

// Keep the table sorted by code; it is searched linearly.
const TSDKItemRegistration kItemClasses[] = {
    // Placeholder so that the table is never empty; code -1 is no data type.
    {-1, TSDKSttpCustomItemClass{}},

    {0, ItemClassOf<TSDKSttpPLUItem>()},

    {1, ItemClassOf<TSDKSttpDepartmentItem>()},

    {2, ItemClassOf<TSDKSttpUnitItem>()},

    {3, ItemClassOf<TSDKSttpHotkeytItem>()},

    {4, ItemClassOf<TSDKSttpCustomBarcodeItem>()},

    {5, ItemClassOf<TSDKSttpNotesItem>()},

    {6, ItemClassOf<TSDKSttpNotesItem>()},

    {7, ItemClassOf<TSDKSttpNotesItem>()},

    {8, ItemClassOf<TSDKSttpNotesItem>()},

    {11, ItemClassOf<TSDKSttpAdvertisingItem>()},

    {12, ItemClassOf<TSDKSttpDeviceParamItem>()},

    {13, ItemClassOf<TSDKSttpTimeItem>()},

    {14, ItemClassOf<TSDKSttpOperatorItem>()},

    {15, ItemClassOf<TSDKSttpWifiItem>()},

    {17, ItemClassOf<TSDKSttpUpDeleteWaterItem>()},

    {19, ItemClassOf<TSDKSttpDownRx4ParameterItem>()},

    {20, ItemClassOf<TSDKSttpDownRx4HotkeyItem>()},

    {21, ItemClassOf<TSDKSttpLogItem>()},

    {23, ItemClassOf<TSDKSttpScaleWeightItem>()},

    {24, ItemClassOf<TSDKSttpNewChangePriceLogItem>()},

    {25, ItemClassOf<TSDKSttpUpLogFileZipItem>()},

    {26, ItemClassOf<TSDKSttpNotesItem>()},

    {27, ItemClassOf<TSDKSttpFileDBItem>()},

    {28, ItemClassOf<TSDKSttpOnePLUItem>()},

    {29, ItemClassOf<TSDKSttpGroupPLUItem>()},

    {30, ItemClassOf<TSDKSttpPLU_Delete_Item>()},

    {31, ItemClassOf<TSDKIPAndPortItem>()},

    {32, ItemClassOf<TSDKSttpTrayItem>()},

    {33, ItemClassOf<TSDKSttpAdvanceBarcodeItem>()},

    {34, ItemClassOf<TSDKSttpPointPluItem>()},

    {35, ItemClassOf<TSDKSttpTTF1Item>()},

    {36, ItemClassOf<TSDKSttpTTF2Item>()},

    {37, ItemClassOf<TSDKSttpTTF3Item>()},

    {38, ItemClassOf<TSDKSttpTTF4Item>()},

    {39, ItemClassOf<TSDKSttpCustomTextItem>()},

    {40, ItemClassOf<TSDKSttpImgMapFileItem>()},

    {41, ItemClassOf<TSDKSttpPLUExtraItem>()},

    {42, ItemClassOf<TSDKSttpCurrencyItem>()},

    {43, ItemClassOf<TSDKSttpImgMD5Item>()},

    {44, ItemClassOf<TSDKSttpTextItem>()},

    {45, ItemClassOf<TSDKSttpMuitdeviceChangePriceLogItem>()},

    {46, ItemClassOf<TSDKSttpCustomText2Item>()},

    {47, ItemClassOf<TSDKSttpNutritionItem>()},

    {48, ItemClassOf<TSDKSttpSupplierItem>()},

    {49, ItemClassOf<TSDKSttpConfigItem>()},

    {4096, ItemClassOf<TSDKSttpFontItem>()},

    {4097, ItemClassOf<TSDKSttpMainFirmwareItem>()},

    {4098, ItemClassOf<TSDKSttpADModuleFirmwareItem>()},

    {4099, ItemClassOf<TSDKSttpPrinterFirmwareItem>()},

    {4100, ItemClassOf<TSDKSttpFlash_EraseItem>()},

    {4101, ItemClassOf<TSDKSttpBootSystemItem>()},

    {4102, ItemClassOf<TSDKSttpUpDeleteL1Memory>()},

    {4103, ItemClassOf<TSDKSttpLogoItem>()},

    {4104, ItemClassOf<TSDKSttpADImgItem>()},

    {4105, ItemClassOf<TSDKSttpADVedioItem>()},

    {4106, ItemClassOf<TSDKSttpAutoModeFormItem>()},

    {8192, ItemClassOf<TSDKSttpLabelFormatItem>()},

    {8193, ItemClassOf<TSDKSttpLabelBackGroundItem>()},

    {8194, ItemClassOf<TSDKSttpLabelFileItem>()},

    {12288, ItemClassOf<TSDKSttpImgZipFileItem>()},

    {12289, ItemClassOf<TSDKSttpRx4HotkeyFileItem>()},

    {12290, ItemClassOf<TSDKSttpRX4ProgramItem>()},

    {12291, ItemClassOf<TSDKSttpTouchParamSetingItem>()},

    {12292, ItemClassOf<TSDKSttpTouchScaleHotKeyItem>()},

    {12293, ItemClassOf<TSDKSttpDelHotkey>()},
};

}  // namespace

std::span<const TSDKItemRegistration> BuiltInItemClasses() { return kItemClasses; }

}  // namespace scalink
