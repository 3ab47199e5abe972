/*
 * Scalink: talk to networked label-printing weighing scales.
 *
 * Public C interface of libscalink. Usable from C (C11, for char16_t from <uchar.h>) and C++.
 *
 * Every export is safe to call from any thread unless its note says otherwise. No export throws or
 * shows a user interface; task results arrive only through the progress callback.
 *
 * Records marked packed are laid out byte after byte as they travel between the library, the host
 * and the scale; their sizes are checked at compile time below.
 */
#ifndef SCALINK_SCALINK_H
#define SCALINK_SCALINK_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#define SCALINK_VERSION_MAJOR 1
#define SCALINK_VERSION_MINOR 0
#define SCALINK_VERSION_PATCH 0
#define SCALINK_VERSION_STRING "1.0.0"

/* Calling convention of every export and of the progress callback: the standard Windows one on
 * 32-bit Windows, the platform's default everywhere else. */
#if defined(_WIN32) && !defined(_WIN64)
#define SDK_CALL __stdcall
#else
#define SDK_CALL
#endif

/* On Windows the exports come from scalink.dll: the library's own build defines SCALINK_BUILDING_DLL,
 * a program that links the library's objects statically (its tests) defines SCALINK_STATIC, and every
 * other host imports. */
#if defined(_WIN32) && defined(SCALINK_BUILDING_DLL)
#define SDK_API __declspec(dllexport)
#elif defined(_WIN32) && defined(SCALINK_STATIC)
#define SDK_API
#elif defined(_WIN32)
#define SDK_API __declspec(dllimport)
#elif defined(__GNUC__)
#define SDK_API __attribute__((visibility("default")))
#else
#define SDK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A Boolean result: one byte, 0 or 1. */
typedef uint8_t SDK_BOOL;

/* A task handle: the address of the running task object; -1 means that no task was created. */
typedef intptr_t SDK_TASK;
#define SDK_NO_TASK ((SDK_TASK)-1)

/* ---------------------------------------------------------------------------------------------
 * Enumerations. Each is stored in one byte; the values are part of the interface.
 * ------------------------------------------------------------------------------------------- */

/* Wire protocol a device speaks; ptNone means that no device answered. */
typedef uint8_t TSDKProtocolType;
enum { ptNone = 0, ptSttp = 1 };

/* Action of a task. */
typedef uint8_t TSDKProcType;
enum {
    ptDown = 0,   /* download: PC to scale, from an import file */
    ptUp = 1,     /* upload: scale to PC, into an export file */
    ptDel = 2,    /* delete on the scale */
    ptStream = 3  /* produce the scale's data without a scale */
};

/* ---------------------------------------------------------------------------------------------
 * Data-type codes (the DataType argument of the task exports).
 * ------------------------------------------------------------------------------------------- */
enum {
    SDK_DT_PLU = 0,
    SDK_DT_DEPARTMENT = 1,
    SDK_DT_UNIT = 2,
    SDK_DT_HOTKEY = 3,
    SDK_DT_CUSTOM_BARCODE = 4,
    SDK_DT_NOTE1 = 5,
    SDK_DT_NOTE2 = 6,
    SDK_DT_NOTE3 = 7,
    SDK_DT_NOTE4 = 8,
    SDK_DT_ADVERTISEMENT = 11,
    SDK_DT_SYSTEM_OPTIONS = 12,
    SDK_DT_TIME = 13,
    SDK_DT_OPERATOR = 14,
    SDK_DT_WIFI = 15,
    SDK_DT_UP_DELETE_WATER_RECORD = 17,
    SDK_DT_PLU_ALIAS = 18, /* treated as SDK_DT_PLU by SDK_ExecTask */
    SDK_DT_RX4_PARAMETER = 19,
    SDK_DT_RX4_HOTKEY = 20,
    SDK_DT_LOG = 21,
    SDK_DT_SCALE_WEIGHT = 23,
    SDK_DT_CHANGE_PRICE_LOG = 24,
    SDK_DT_LOG_FILE_ZIP = 25,
    SDK_DT_YH_NOTE = 26,
    SDK_DT_FILE_DB = 27,
    SDK_DT_ONE_PLU = 28,
    SDK_DT_GROUP_PLU = 29,
    SDK_DT_PLU_DELETE = 30,
    SDK_DT_IP_AND_PORT = 31,
    SDK_DT_TRAY = 32,
    SDK_DT_ADVANCE_BARCODE = 33,
    SDK_DT_POINT_PLU = 34,
    SDK_DT_TTF1 = 35,
    SDK_DT_TTF2 = 36,
    SDK_DT_TTF3 = 37,
    SDK_DT_TTF4 = 38,
    SDK_DT_CUSTOM_TEXT = 39,
    SDK_DT_IMG_MAP_FILE = 40,
    SDK_DT_PLU_EXTRA = 41,
    SDK_DT_CURRENCY = 42,
    SDK_DT_IMG_MD5 = 43,
    SDK_DT_TEXT = 44,
    SDK_DT_MULTI_DEVICE_CHANGE_PRICE_LOG = 45,
    SDK_DT_CUSTOM_TEXT2 = 46,
    SDK_DT_NUTRITION = 47,
    SDK_DT_SUPPLIER = 48,
    SDK_DT_CONFIG = 49,
    SDK_DT_FONT = 0x1000,
    SDK_DT_FIRMWARE = 0x1001,
    SDK_DT_AD_MODULE = 0x1002,
    SDK_DT_PRINTER_MODULE = 0x1003,
    SDK_DT_FLASH_ERASE = 0x1004,
    SDK_DT_BOOT_SYSTEM = 0x1005,
    SDK_DT_UP_DELETE_L1_MEMORY = 0x1006,
    SDK_DT_LOGO = 0x1007,
    SDK_DT_AD_IMAGE = 0x1008,
    SDK_DT_AD_VIDEO = 0x1009,
    SDK_DT_AUTO_MODE_FORM = 0x100A,
    SDK_DT_LABEL = 0x2000,
    SDK_DT_LABEL_BACKGROUND = 0x2001,
    SDK_DT_LABEL_FILE = 0x2002,
    SDK_DT_ZIP_FILE = 0x3000,
    SDK_DT_RX4_HOTKEY_FILE = 0x3001,
    SDK_DT_RX4_PROGRAM = 0x3002,
    SDK_DT_TOUCH_PARAM_SETTING = 0x3003,
    SDK_DT_TOUCH_SCALE_HOTKEY = 0x3004,
    SDK_DT_DEL_HOTKEY = 0x3005
};

/* ---------------------------------------------------------------------------------------------
 * Progress and error codes passed to the callback (nErrorCode), in one list from which the named
 * constants and SDK_CodeText() are made.
 * Rule: codes are only ever added, never removed or renumbered.
 * A new name for a number already listed goes into SDK_CODE_ALIASES.
 *
 * SDK_CODE_LIST(X) calls X(name, number, text) once per number, in rising order. 0 ends a task
 * successfully, 1 reports progress (Index units of Total done); every other code says why a task
 * ended, except 264, which means that no task was started. 265..274 are the scale's error answer
 * with reason byte 1..10 (264 + reason), 511 the same with reason 0 or above 10. The bindings
 * generate their tables from this list: keep one entry a line, text without quotes inside.
 * ------------------------------------------------------------------------------------------- */
#define SDK_CODE_LIST(X) \
    X(SDK_OK, 0, "finished successfully") \
    X(SDK_PROGRESS, 1, "in progress") \
    X(SDK_ERR_ANSWER_FORM, 2, "the scale's answer was too short or numbered beyond the expected count") \
    X(SDK_ERR_EXCEPTION, 257, "internal failure (or no item for this data type); the task was ended") \
    X(SDK_ERR_IMPORT_LOAD, 258, "the import file could not be loaded") \
    X(SDK_ERR_FIELD_COUNT, 259, "an import row has a different number of fields than the header line") \
    X(SDK_ERR_SHORT_DATA, 260, "the scale's answer carries too little data") \
    X(SDK_ERR_EXPORT_CREATE, 262, "the export file could not be created") \
    X(SDK_ERR_PARAM_MISMATCH, 263, "the scale kept answering with another package number") \
    X(SDK_ERR_NO_DEVICE, 264, "no scale answered the identity request") \
    X(SDK_ERR_DEVICE_REASON_1, 265, "the scale refused the request (reason 1)") \
    X(SDK_ERR_DEVICE_REASON_2, 266, "the scale refused the request (reason 2)") \
    X(SDK_ERR_DEVICE_REASON_3, 267, "the scale refused the request (reason 3)") \
    X(SDK_ERR_DEVICE_REASON_4, 268, "the scale refused the request (reason 4)") \
    X(SDK_ERR_DEVICE_REASON_5, 269, "the scale refused the request (reason 5)") \
    X(SDK_ERR_DEVICE_REASON_6, 270, "the scale refused the request (reason 6)") \
    X(SDK_ERR_DEVICE_REASON_7, 271, "the scale refused the request (reason 7), or a tray answer had an unexpected form") \
    X(SDK_ERR_DEVICE_REASON_8, 272, "the scale refused the request (reason 8)") \
    X(SDK_ERR_DEVICE_REASON_9, 273, "the scale refused the request (reason 9)") \
    X(SDK_ERR_DEVICE_REASON_10, 274, "the scale refused the request (reason 10), or an uploaded file failed its check") \
    X(SDK_ERR_ERROR_LENGTH, 275, "the scale's error answer has an unexpected length") \
    X(SDK_ERR_ANSWER_SHORT, 276, "the scale's answer is shorter than 13 bytes") \
    X(SDK_ERR_UNEXPECTED_CMD, 277, "the scale answered with an unexpected command") \
    X(SDK_ERR_NO_LABEL, 278, "the label number does not exist on the scale") \
    X(SDK_ERR_FINAL_PACKAGE, 279, "the final package of the transfer was not confirmed") \
    X(SDK_ERR_NO_ANSWER, 280, "no answer from the scale (timed out)") \
    X(SDK_ERR_FIRMWARE_REJECTED, 289, "firmware file rejected by its name or size") \
    X(SDK_ERR_FIRMWARE_TOO_SMALL, 290, "firmware file is smaller than the minimum") \
    X(SDK_ERR_FIRMWARE_TOO_LARGE, 291, "firmware file is larger than the maximum") \
    X(SDK_ERR_FIRMWARE_NAME, 292, "firmware file name not accepted") \
    X(SDK_ERR_NO_RECORD_LAYOUT, 293, "the scale's board type has no record layout for this data; nothing was sent") \
    X(SDK_ERR_VALUE_TOO_LONG, 300, "an advance barcode value is longer than 1020 bytes and does not fit a packet") \
    X(SDK_ERR_IMPORT_EMPTY, 310, "the import file is missing or empty (not even a header line); nothing was sent") \
    X(SDK_ERR_SETTING_MISSING, 311, "the import file has no data row with every value the setting needs; nothing was sent") \
    X(SDK_ERR_FILE_TOO_LARGE, 312, "the file is larger than its transfer can announce; nothing was sent") \
    X(SDK_ERR_NOTHING_TO_SEND, 320, "the file to send is empty or missing; nothing was sent") \
    X(SDK_ERR_LABEL_FILE_DAMAGED, 330, "the label file from the scale is damaged (its lengths or compressed data do not hold together)") \
    X(SDK_ERR_LABEL_FILE_TOO_LARGE, 331, "the label definition file is too large for a label file; nothing was sent") \
    X(SDK_ERR_LABEL_PICTURE, 332, "the label's background picture could not be made (the label is too large); nothing was sent") \
    X(SDK_ERR_FONT_NO_FILES, 340, "the font package names no font file for the scale's language; nothing was sent") \
    X(SDK_ERR_FILE_UNREADABLE, 341, "a file that the import file names cannot be read, or its name is longer than 255 bytes") \
    X(SDK_ERR_DEVICE_REASON_OTHER, 511, "the scale refused the request (unknown reason)")

/* Second names of numbers in SDK_CODE_LIST: X(name, number). 264 is also the base of the reason
 * codes, 271 also reports a tray upload answer of an unexpected form, 274 also an uploaded file
 * that does not match its check value. */
#define SDK_CODE_ALIASES(X) \
    X(SDK_ERR_DEVICE_REASON_BASE, 264) \
    X(SDK_ERR_TRAY_FORM, 271) \
    X(SDK_ERR_FILE_CHECK, 274)

#define SDK_CODE_ENUM_ENTRY_(name, number, text) name = number,
#define SDK_CODE_ALIAS_ENTRY_(name, number) name = number,
enum { SDK_CODE_LIST(SDK_CODE_ENUM_ENTRY_) SDK_CODE_ALIASES(SDK_CODE_ALIAS_ENTRY_) };
#undef SDK_CODE_ENUM_ENTRY_
#undef SDK_CODE_ALIAS_ENTRY_

/* ---------------------------------------------------------------------------------------------
 * Records.
 * ------------------------------------------------------------------------------------------- */
#pragma pack(push, 1)

/* The last 32 bytes of a scale's identity answer. */
typedef struct TSDKSttpContextInfo {
    int32_t CodePage;        /* code page of the scale's text (little-endian) */
    double LastSyncDateTime; /* days since 1899-12-30; not interpreted */
    uint8_t Reserve[20];     /* handed over unchanged */
} TSDKSttpContextInfo;

/* The payload of a scale's identity answer, stored unchanged. Multi-byte fields other than
 * AContext.CodePage are big-endian, so they are kept as bytes. */
typedef struct TSDKSttpDeviceInfo {
    uint8_t AFlag[3];          /* "Q=Q" */
    uint8_t ADeviceNo[16];
    uint8_t AVersion[2];
    uint8_t AIP[4];
    uint8_t ALanguage;
    uint8_t AUnitPriceDot;
    uint8_t AAmountDot;
    uint8_t AWeightDot;
    uint8_t ADiscountDot;
    uint8_t AKeyType;
    uint8_t ALcdType;
    uint8_t ALcdMode;
    uint8_t APLUStorage[2];
    uint8_t ANote1Storage[2];
    uint8_t ANote2Storage[2];
    uint8_t ANote3Storage[2];
    uint8_t ANote4Storage[2];
    uint8_t AElementStorage[2];
    uint8_t APreKeyNum[2];
    uint8_t ABoardType;
    uint8_t APrintEnableDate[7];
    uint8_t APrintLength[4];
    uint8_t ALabelPage[4];
    uint8_t AEthernetMode;
    uint8_t AMacAddr[17];
    uint8_t AReserve[143];
    TSDKSttpContextInfo AContext;
} TSDKSttpDeviceInfo;

/* One scale's identity answer as the library keeps it. The three bytes after the answer pad the
 * record to its fixed size of 268 bytes and are always zero. */
typedef struct TSDKDeviceRawData {
    uint32_t PeerIP;   /* address the answer came from (first octet most significant) */
    uint32_t PeerPort; /* port the answer came from */
    TSDKProtocolType ProtocolType;
    TSDKSttpDeviceInfo SttpDeviceRawData;
    uint8_t Padding[3];
} TSDKDeviceRawData;

/* A scale's identity as handed to the host; integers in host byte order. */
typedef struct TSDKDeviceInfo {
    uint32_t Addr;
    uint32_t Port;
    uint32_t ProtocolType; /* 1 for a scale that answered, 0 for none */
    uint8_t DeviceNo[16];
    uint32_t Version;
    uint8_t LanguageID;
    uint8_t KeyID;
    uint16_t PLUStorage;
    uint16_t Note1Storage;
    uint16_t Note2Storage;
    uint16_t Note3Storage;
    uint16_t Note4Storage;
    uint8_t BoardType;
    uint8_t PrintEnableDate[7];
    double PrinterKm;
    uint32_t PrinterPaperCount;
    uint8_t EthernetMode;
    uint8_t MacAddr[17];
    uint8_t ConfigVersion;
    uint32_t ConfigFileCrc;
    uint8_t AReserve[138];
    TSDKSttpContextInfo AContext;
} TSDKDeviceInfo;

#pragma pack(pop)

#ifdef __cplusplus
#define SCALINK_STATIC_ASSERT static_assert
#else
#define SCALINK_STATIC_ASSERT _Static_assert
#endif
SCALINK_STATIC_ASSERT(sizeof(TSDKSttpContextInfo) == 32, "TSDKSttpContextInfo must be 32 bytes");
SCALINK_STATIC_ASSERT(sizeof(TSDKSttpDeviceInfo) == 256, "TSDKSttpDeviceInfo must be 256 bytes");
SCALINK_STATIC_ASSERT(sizeof(TSDKDeviceRawData) == 268, "TSDKDeviceRawData must be 268 bytes");
SCALINK_STATIC_ASSERT(sizeof(TSDKDeviceInfo) == 257, "TSDKDeviceInfo must be 257 bytes");
SCALINK_STATIC_ASSERT(offsetof(TSDKSttpDeviceInfo, AContext) == 224, "AContext at 224");
SCALINK_STATIC_ASSERT(offsetof(TSDKDeviceInfo, AContext) == 225, "AContext at 225");
SCALINK_STATIC_ASSERT(offsetof(TSDKDeviceInfo, PrinterKm) == 52, "PrinterKm at 52");

/* ---------------------------------------------------------------------------------------------
 * Progress callback. Called on the task's own thread (code 264 on the caller's thread, inside the
 * task export). The transfer waits for it: return quickly, and never wait for or stop the task
 * from inside its own callback.
 * ------------------------------------------------------------------------------------------- */
typedef void(SDK_CALL *TSDKOnProgressEvent)(uint32_t nErrorCode, uint32_t Index, uint32_t Total,
                                            void *lpUserData);

/* ---------------------------------------------------------------------------------------------
 * Library lifecycle. The library initialises itself when loaded and finalises when unloaded;
 * calling these is optional.
 * ------------------------------------------------------------------------------------------- */

/* Non-blocking. Builds the library's lists; a second call changes nothing. Always returns 1. */
SDK_API SDK_BOOL SDK_CALL SDK_Initialize(int32_t Reserved);

/* Blocks until every running task has been stopped and has ended. Called from a task's callback it
 * stops every task and waits for all of them except the calling one. */
SDK_API void SDK_CALL SDK_Finalize(void);

/* ---------------------------------------------------------------------------------------------
 * Device information. Each blocks for the identity request: up to GetDeviceTimeOut milliseconds
 * per attempt (see docs/configuration.md). Any thread.
 * ------------------------------------------------------------------------------------------- */

/* The identity of the scale at Addr (first octet in the most significant byte); 257 zero bytes
 * when none answered. */
SDK_API TSDKDeviceInfo SDK_CALL SDK_GetDeviceInfo(uint32_t Addr);

/* As SDK_GetDeviceInfo, copied to *Info; returns 1 exactly when a scale answered. */
SDK_API SDK_BOOL SDK_CALL SDK_GetDevicesInfo(uint32_t Addr, TSDKDeviceInfo *Info);

/* Sends the identity request to Addr (a directed broadcast address such as x.y.z.255, or one
 * scale) and writes up to Count answers, in arrival order, to DeviceInfos. Returns the number
 * written. Blocks until GetDeviceTimeOut milliseconds pass without a further answer. */
SDK_API int32_t SDK_CALL SDK_GetNetworkSectionDevicesInfo(uint32_t Addr, TSDKDeviceInfo *DeviceInfos,
                                                          int32_t Count);

/* ---------------------------------------------------------------------------------------------
 * Tasks. A task is one job against one scale (download, upload or delete of one data type), run on
 * a thread of its own; progress and errors arrive only through OnProgress (may be null), which is
 * called on the task's thread (code 264 on the calling thread, before the export returns).
 *
 * Addr: IPv4 address, first octet in the most significant byte. ProcType: a TSDKProcType value in
 * the low byte. FileName: the import file (ptDown) or export file (ptUp); it may end in
 * "?<code page>" (e.g. "plu.txt?936"), a byte-order mark in an import file taking precedence. A
 * null FileName reads as empty. Data type 18 is taken as 0.
 *
 * The ExecTask and ExecPort functions block while the scale is identified: up to
 * GetDeviceTryCount x GetDeviceTimeOut milliseconds when it is silent, plus up to 500 ms for an
 * echo request. They return the task's handle, or SDK_NO_TASK (-1) when no scale answered (the
 * callback then got (264, 0, 0)). A handle is valid only while its task runs. Any thread.
 * ------------------------------------------------------------------------------------------- */

/* FileName in UTF-16. The task talks to the port from which the scale answered on port 7001. */
SDK_API SDK_TASK SDK_CALL SDK_ExecTask(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                       const char16_t *FileName, TSDKOnProgressEvent OnProgress,
                                       void *UserData);
/* The same as SDK_ExecTask. */
SDK_API SDK_TASK SDK_CALL SDK_ExecTaskW(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char16_t *FileName, TSDKOnProgressEvent OnProgress,
                                        void *UserData);
/* FileName in the process locale's character set. */
SDK_API SDK_TASK SDK_CALL SDK_ExecTaskA(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char *FileName, TSDKOnProgressEvent OnProgress,
                                        void *UserData);

/* As SDK_ExecTask, but the scale is asked on Port (low 16 bits). */
SDK_API SDK_TASK SDK_CALL SDK_ExecPort(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                       const char16_t *FileName, TSDKOnProgressEvent OnProgress,
                                       void *UserData, int32_t Port);
SDK_API SDK_TASK SDK_CALL SDK_ExecPortW(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char16_t *FileName, TSDKOnProgressEvent OnProgress,
                                        void *UserData, int32_t Port);
SDK_API SDK_TASK SDK_CALL SDK_ExecPortA(uint32_t Addr, int32_t ProcType, int32_t DataType,
                                        const char *FileName, TSDKOnProgressEvent OnProgress,
                                        void *UserData, int32_t Port);

/* Asks the task (every task when Task is 0) to stop and blocks until it has ended. A stop takes
 * effect between two exchanges with the scale, so it may wait for one receive time-out. After the
 * request the task reports no further progress, only error codes. An unknown handle is ignored.
 * Any thread. Called from a task's own callback it does not wait for that task, which ends once
 * the callback has returned. */
SDK_API void SDK_CALL SDK_StopTask(SDK_TASK Task);

/* Blocks until the task has ended; returns at once for an unknown or ended handle, and from the
 * task's own callback (where the task cannot end). Any thread. */
SDK_API void SDK_CALL SDK_WaitForTask(SDK_TASK Task);

/* Always 0: task results reach the host only through the callback. Non-blocking. */
SDK_API int32_t SDK_CALL SDK_GetLastTaskError(void);

/* ---------------------------------------------------------------------------------------------
 * Data caches: the bytes a download would send, made from an import file without a scale and
 * written to OutFileName (its missing folders are created, an existing file is replaced). Blocks
 * the caller while it works; any thread.
 *
 * DataType 0 (PLU): InFileName is a UTF-8 PLU import file; the result is one 528-byte 0xD520 packet
 * per row (8-digit PLU numbers, text in code page 936, device number 0).
 *
 * DataType 8192, 8193, 8194 (label format, background, label file): InFileName is a label definition
 * file (UTF-16 little-endian unless it starts with the mark of UTF-8 or UTF-16 big-endian) or a packed
 * label file, which is first rewritten in place as the label definition it carries (UTF-16 LE with
 * mark). The result is every page or block packet the download would send (device number 0).
 *
 * Other data types without a data cache return 0.
 *
 * Returns 1 on success, 0 otherwise (no data cache for DataType, unreadable input, unwritable
 * output).
 * ------------------------------------------------------------------------------------------- */

/* File names in the process locale's character set. */
SDK_API int32_t SDK_CALL SDK_GetDataCache(const char *InFileName, const char *OutFileName, int32_t DataType);
/* File names in UTF-16. */
SDK_API int32_t SDK_CALL SDK_GetDataCacheW(const char16_t *InFileName, const char16_t *OutFileName,
                                           int32_t DataType);

/* ---------------------------------------------------------------------------------------------
 * HTTP caches: the bytes a scale keeps for PLUs, hotkeys, notes or labels, built from an import
 * text without a scale, for another party to hand to scales (a web server they poll, say). Each
 * call blocks the caller while it works; any thread; calls may run side by side (not into the same
 * output file). Each returns 1 on success and 0 otherwise.
 *
 * DataType  input (tab-separated, header line of column names)   cache
 * 0         PLU rows                     one 512-byte record per row (at most 20000)
 * 3         ButtonIndex, Value           the 210 key records, 1680 bytes
 * 5 to 8    LFCode, Value (notes 1-4)    one 1024-byte record per row (at most 10000)
 * 8195      a label definition file      label format, background and label file caches, then
 *           or a packed label file       their three lengths (32-bit little-endian) in 12 bytes
 *           (SDK_GetHttpCache/W and SDK_GetHttpStream/W only)
 * Texts in the records are in code page 936. A row with another number of values than the header
 * ends the cache there; the result is still 1. Input files are read in the encoding their
 * byte-order mark names (UTF-8, UTF-16 LE or BE); without one in the locale's character set, but a
 * label definition file without one in UTF-16 LE. A packed label file is read, never rewritten.
 * ------------------------------------------------------------------------------------------- */
enum { SDK_DT_LABEL_CACHE = 0x2003 };

/* A byte stream the host owns; the library only empties it and appends to it, and never keeps it. */
typedef struct TSDKHostStream {
    void *Context;                                                        /* the host's, passed back */
    void (SDK_CALL *Clear)(void *Context);                                /* size 0, position 0 */
    int32_t (SDK_CALL *Write)(void *Context, const void *Data, int32_t Count); /* append; returns bytes taken */
} TSDKHostStream;

/* Builds the cache of InFileName into OutFileName (its missing folders are created; an existing
 * file is replaced whole). File names in the process locale's character set. */
SDK_API int32_t SDK_CALL SDK_GetHttpCache(const char *InFileName, const char *OutFileName, int32_t DataType);
/* File names in UTF-16. */
SDK_API int32_t SDK_CALL SDK_GetHttpCacheW(const char16_t *InFileName, const char16_t *OutFileName,
                                           int32_t DataType);

/* Builds the cache of InFileName into the host's stream: Clear, then Write calls with the bytes.
 * OutStream points to the stream pointer (read once). Returns 0 without calling the stream for a
 * null pointer or stream, a refused data type or an unreadable input; a Write that takes fewer
 * bytes than offered ends the call with 0. No file is written. */
SDK_API int32_t SDK_CALL SDK_GetHttpStream(const char *InFileName, TSDKHostStream *const *OutStream,
                                           int32_t DataType);
/* InFileName in UTF-16, the stream given directly. */
SDK_API int32_t SDK_CALL SDK_GetHttpStreamW(const char16_t *InFileName, TSDKHostStream *OutStream,
                                            int32_t DataType);

/* Builds the cache of an import text held in InString (UTF-16; null reads as empty text) into the
 * host's stream as SDK_GetHttpStreamW does. Data types 0, 3 and 5 to 8. */
SDK_API int32_t SDK_CALL SDK_GetStringStream(const char16_t *InString, TSDKHostStream *OutStream,
                                             int32_t DataType);

/* ---------------------------------------------------------------------------------------------
 * PLUs by number, in one blocking call each: the call starts a task, waits for its end (no time
 * limit) and returns -1 when no scale answered the identity request, otherwise the last code the
 * task reported other than 1 (0: done). Any thread; calls on different threads run at once. Not
 * from a task's callback.
 * ------------------------------------------------------------------------------------------- */

/* Reads PLU ALFCode into the export file FileName (UTF-8, a header line and the PLU's line). A PLU
 * the scale does not hold gives the scale's refusal (269). */
SDK_API int32_t SDK_CALL SDK_GetOnePLU(uint32_t Addr, int32_t ALFCode, const char16_t *FileName);
/* The same with the file name in the process locale's character set. */
SDK_API int32_t SDK_CALL SDK_GetOnePLUA(uint32_t Addr, int32_t ALFCode, const char *FileName);
/* Reads the PLUs numbered in InFileName, one number a line, into OutFileName: one line per line of
 * the list, empty for a line without a valid number and for a PLU the scale does not hold. */
SDK_API int32_t SDK_CALL SDK_GetGroupPLU(uint32_t Addr, const char16_t *InFileName, const char16_t *OutFileName);
SDK_API int32_t SDK_CALL SDK_GetGroupPLUA(uint32_t Addr, const char *InFileName, const char *OutFileName);
/* Deletes PLU ALFCode on the scale. */
SDK_API int32_t SDK_CALL SDK_DeleteOnePLU(uint32_t Addr, int32_t ALFCode);

/* ---------------------------------------------------------------------------------------------
 * The price-change log in one call: the upload of data type 24 into FileName (an export file as
 * for SDK_ExecTask) and, only when that upload ended with 0, the delete that clears the log on the
 * scale, waited for (its outcome is not reported). A log that the scale ends with an error answer
 * is not cleared. Blocks until both tasks have ended; any thread, but not from a task's callback.
 *
 * Returns -1 when no scale answered, else the upload's last code other than progress: 0 when the
 * whole log was written, an error code (SDK_CodeText) otherwise.
 * ------------------------------------------------------------------------------------------- */

/* FileName in UTF-16. */
SDK_API int32_t SDK_CALL SDK_UpChangePriceLog(uint32_t Addr, const char16_t *FileName);
/* FileName in the process locale's character set. */
SDK_API int32_t SDK_CALL SDK_UpChangePriceLogA(uint32_t Addr, const char *FileName);

/* ---------------------------------------------------------------------------------------------
 * Packed label files. Blocks the caller while it works (it paints the label); any thread.
 * ------------------------------------------------------------------------------------------- */

/* Rewrites the label definition file FileName (UTF-16) as a packed label file: three parts, each a
 * 32-bit little-endian byte count and its bytes: the file as it was, the label format (element
 * records in 256-byte pages), the packed background picture. A part that cannot be made is left out.
 * Returns 1 when both the format and the picture were made; 0 otherwise, and for a missing file (no
 * file is created then). The file is replaced only once the new content is complete. */
SDK_API SDK_BOOL SDK_CALL SDK_ExecExportFileName(const char16_t *FileName);

/* ---------------------------------------------------------------------------------------------
 * English text for every progress and error code of SDK_CODE_LIST, "unknown code" for any other
 * number; header-only, not exported.
 * ------------------------------------------------------------------------------------------- */
static inline const char *SDK_CodeText(uint32_t code)
{
    switch (code) {
#define SDK_CODE_TEXT_CASE_(name, number, text) case number: return text;
    SDK_CODE_LIST(SDK_CODE_TEXT_CASE_)
#undef SDK_CODE_TEXT_CASE_
    default: return "unknown code";
    }
}

#ifdef __cplusplus
}
#endif

#endif /* SCALINK_SCALINK_H */
