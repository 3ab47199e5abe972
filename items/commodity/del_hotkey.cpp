/*
 * Hotkey file transfer: a ChunkedFileItem with the hotkey commands and a size packet, sized as
 * soon as it is built.
 */
#include "items/commodity/del_hotkey.h"

namespace scalink {

TSDKSttpDelHotkey::TSDKSttpDelHotkey(TSDKTaskContext* SttpProtocol)
    : ChunkedFileItem(SttpProtocol, kCmdHotkeyFileDown, kCmdHotkeyFileDelete)
{
    PrepareTransfer();
}

}  // namespace scalink
