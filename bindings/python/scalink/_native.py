"""ctypes declarations of libscalink's 29 exports and of the records they exchange.

Every declaration follows include/scalink/scalink.h: packed records, one-byte Booleans, UTF-16 file
names (char16_t, which is not ctypes' wchar_t on Linux), and the standard Windows calling convention
for the exports and the callbacks on 32-bit Windows.
"""
import ctypes
import ctypes.util
import os
import sys
from typing import List, Optional, Union

from . import _codes

LIBRARY_VARIABLE = "SCALINK_LIBRARY"

_WINDOWS = sys.platform == "win32"
# WINFUNCTYPE is __stdcall on 32-bit Windows and the platform's one convention on 64-bit Windows.
CALLBACK_TYPE = ctypes.WINFUNCTYPE if _WINDOWS else ctypes.CFUNCTYPE
_LOADER = ctypes.WinDLL if _WINDOWS else ctypes.CDLL

SDK_BOOL = ctypes.c_uint8
SDK_TASK = ctypes.c_ssize_t  # intptr_t
SDK_NO_TASK = -1
# A pointer to a null-terminated UTF-16 string; see utf16().
CHAR16_P = ctypes.c_void_p


class TSDKSttpContextInfo(ctypes.Structure):
    _pack_ = 1
    _fields_ = [
        ("CodePage", ctypes.c_int32),
        ("LastSyncDateTime", ctypes.c_double),
        ("Reserve", ctypes.c_uint8 * 20),
    ]


class TSDKSttpDeviceInfo(ctypes.Structure):
    _pack_ = 1
    _fields_ = [
        ("AFlag", ctypes.c_uint8 * 3),
        ("ADeviceNo", ctypes.c_uint8 * 16),
        ("AVersion", ctypes.c_uint8 * 2),
        ("AIP", ctypes.c_uint8 * 4),
        ("ALanguage", ctypes.c_uint8),
        ("AUnitPriceDot", ctypes.c_uint8),
        ("AAmountDot", ctypes.c_uint8),
        ("AWeightDot", ctypes.c_uint8),
        ("ADiscountDot", ctypes.c_uint8),
        ("AKeyType", ctypes.c_uint8),
        ("ALcdType", ctypes.c_uint8),
        ("ALcdMode", ctypes.c_uint8),
        ("APLUStorage", ctypes.c_uint8 * 2),
        ("ANote1Storage", ctypes.c_uint8 * 2),
        ("ANote2Storage", ctypes.c_uint8 * 2),
        ("ANote3Storage", ctypes.c_uint8 * 2),
        ("ANote4Storage", ctypes.c_uint8 * 2),
        ("AElementStorage", ctypes.c_uint8 * 2),
        ("APreKeyNum", ctypes.c_uint8 * 2),
        ("ABoardType", ctypes.c_uint8),
        ("APrintEnableDate", ctypes.c_uint8 * 7),
        ("APrintLength", ctypes.c_uint8 * 4),
        ("ALabelPage", ctypes.c_uint8 * 4),
        ("AEthernetMode", ctypes.c_uint8),
        ("AMacAddr", ctypes.c_uint8 * 17),
        ("AReserve", ctypes.c_uint8 * 143),
        ("AContext", TSDKSttpContextInfo),
    ]


class TSDKDeviceRawData(ctypes.Structure):
    _pack_ = 1
    _fields_ = [
        ("PeerIP", ctypes.c_uint32),
        ("PeerPort", ctypes.c_uint32),
        ("ProtocolType", ctypes.c_uint8),
        ("SttpDeviceRawData", TSDKSttpDeviceInfo),
        ("Padding", ctypes.c_uint8 * 3),
    ]


class TSDKDeviceInfo(ctypes.Structure):
    _pack_ = 1
    _fields_ = [
        ("Addr", ctypes.c_uint32),
        ("Port", ctypes.c_uint32),
        ("ProtocolType", ctypes.c_uint32),
        ("DeviceNo", ctypes.c_uint8 * 16),
        ("Version", ctypes.c_uint32),
        ("LanguageID", ctypes.c_uint8),
        ("KeyID", ctypes.c_uint8),
        ("PLUStorage", ctypes.c_uint16),
        ("Note1Storage", ctypes.c_uint16),
        ("Note2Storage", ctypes.c_uint16),
        ("Note3Storage", ctypes.c_uint16),
        ("Note4Storage", ctypes.c_uint16),
        ("BoardType", ctypes.c_uint8),
        ("PrintEnableDate", ctypes.c_uint8 * 7),
        ("PrinterKm", ctypes.c_double),
        ("PrinterPaperCount", ctypes.c_uint32),
        ("EthernetMode", ctypes.c_uint8),
        ("MacAddr", ctypes.c_uint8 * 17),
        ("ConfigVersion", ctypes.c_uint8),
        ("ConfigFileCrc", ctypes.c_uint32),
        ("AReserve", ctypes.c_uint8 * 138),
        ("AContext", TSDKSttpContextInfo),
    ]


# (nErrorCode, Index, Total, lpUserData)
TSDKOnProgressEvent = CALLBACK_TYPE(None, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_void_p)
HostStreamClear = CALLBACK_TYPE(None, ctypes.c_void_p)
HostStreamWrite = CALLBACK_TYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int32)


class TSDKHostStream(ctypes.Structure):
    _fields_ = [
        ("Context", ctypes.c_void_p),
        ("Clear", HostStreamClear),
        ("Write", HostStreamWrite),
    ]


RECORDS = {cls.__name__: cls for cls in (TSDKSttpContextInfo, TSDKSttpDeviceInfo, TSDKDeviceRawData, TSDKDeviceInfo)}

_u32, _i32, _str8 = ctypes.c_uint32, ctypes.c_int32, ctypes.c_char_p
_TASK_ARGS = [_u32, _i32, _i32, CHAR16_P, TSDKOnProgressEvent, ctypes.c_void_p]
_TASK_ARGS_A = [_u32, _i32, _i32, _str8, TSDKOnProgressEvent, ctypes.c_void_p]

# name: (result, argument types)
EXPORTS = {
    "SDK_Initialize": (SDK_BOOL, [_i32]),
    "SDK_Finalize": (None, []),
    "SDK_GetDeviceInfo": (TSDKDeviceInfo, [_u32]),
    "SDK_GetDevicesInfo": (SDK_BOOL, [_u32, ctypes.POINTER(TSDKDeviceInfo)]),
    "SDK_GetNetworkSectionDevicesInfo": (_i32, [_u32, ctypes.POINTER(TSDKDeviceInfo), _i32]),
    "SDK_ExecTask": (SDK_TASK, _TASK_ARGS),
    "SDK_ExecTaskW": (SDK_TASK, _TASK_ARGS),
    "SDK_ExecTaskA": (SDK_TASK, _TASK_ARGS_A),
    "SDK_ExecPort": (SDK_TASK, _TASK_ARGS + [_i32]),
    "SDK_ExecPortW": (SDK_TASK, _TASK_ARGS + [_i32]),
    "SDK_ExecPortA": (SDK_TASK, _TASK_ARGS_A + [_i32]),
    "SDK_StopTask": (None, [SDK_TASK]),
    "SDK_WaitForTask": (None, [SDK_TASK]),
    "SDK_GetLastTaskError": (_i32, []),
    "SDK_GetDataCache": (_i32, [_str8, _str8, _i32]),
    "SDK_GetDataCacheW": (_i32, [CHAR16_P, CHAR16_P, _i32]),
    "SDK_GetHttpCache": (_i32, [_str8, _str8, _i32]),
    "SDK_GetHttpCacheW": (_i32, [CHAR16_P, CHAR16_P, _i32]),
    "SDK_GetHttpStream": (_i32, [_str8, ctypes.POINTER(ctypes.POINTER(TSDKHostStream)), _i32]),
    "SDK_GetHttpStreamW": (_i32, [CHAR16_P, ctypes.POINTER(TSDKHostStream), _i32]),
    "SDK_GetStringStream": (_i32, [CHAR16_P, ctypes.POINTER(TSDKHostStream), _i32]),
    "SDK_GetOnePLU": (_i32, [_u32, _i32, CHAR16_P]),
    "SDK_GetOnePLUA": (_i32, [_u32, _i32, _str8]),
    "SDK_GetGroupPLU": (_i32, [_u32, CHAR16_P, CHAR16_P]),
    "SDK_GetGroupPLUA": (_i32, [_u32, _str8, _str8]),
    "SDK_DeleteOnePLU": (_i32, [_u32, _i32]),
    "SDK_UpChangePriceLog": (_i32, [_u32, CHAR16_P]),
    "SDK_UpChangePriceLogA": (_i32, [_u32, _str8]),
    "SDK_ExecExportFileName": (SDK_BOOL, [CHAR16_P]),
}


def utf16(text: "Optional[Union[str, os.PathLike[str]]]") -> "Optional[ctypes.Array[ctypes.c_char]]":
    """A null-terminated UTF-16 copy of text for a char16_t argument; keep it while the call runs."""
    if text is None:
        return None
    return ctypes.create_string_buffer(os.fspath(text).encode("utf-16-le") + b"\0\0")


def check_records() -> None:
    """Raises RuntimeError unless every record the header checks has the header's size and offsets."""
    problems = []
    for name, size in _codes.RECORD_SIZES.items():
        record = RECORDS.get(name)
        if record is None:
            problems.append("%s has no declaration here" % name)
        elif ctypes.sizeof(record) != size:
            problems.append("%s is %d bytes here, %d in the header" % (name, ctypes.sizeof(record), size))
    for (name, field), offset in _codes.FIELD_OFFSETS.items():
        record = RECORDS.get(name)
        actual = getattr(getattr(record, field, None), "offset", None)
        if actual != offset:
            problems.append("%s.%s is at %s here, %d in the header" % (name, field, actual, offset))
    if problems:
        raise RuntimeError("scalink: the declarations do not match the library's header: " + "; ".join(problems))


def _candidates() -> List[str]:
    path = os.environ.get(LIBRARY_VARIABLE)
    if path:
        return [path]
    if _WINDOWS:
        names = ["scalink.dll"]
    elif sys.platform == "darwin":
        names = ["libscalink.dylib"]
    else:
        names = ["libscalink.so.1", "libscalink.so"]
    found = ctypes.util.find_library("scalink")
    return names + ([found] if found and found not in names else [])


def load() -> ctypes.CDLL:
    """Loads the library (the path in $SCALINK_LIBRARY, else by its name) with every export declared."""
    check_records()
    failures = []
    for candidate in _candidates():
        try:
            library = _LOADER(candidate)
            break
        except OSError as error:
            failures.append(str(error))
    else:
        raise OSError("scalink: cannot load the library (set %s to its path): %s"
                      % (LIBRARY_VARIABLE, "; ".join(failures)))
    for name, (result, arguments) in EXPORTS.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library
