// Declarations of libscalink's 29 exports and of the records they exchange, as
// include/scalink/scalink.h gives them: packed records, one-byte Booleans, UTF-16 file names and the
// standard Windows calling convention (CallingConvention.Winapi: __stdcall on 32-bit Windows, the
// platform's convention elsewhere).
//
// The exports are bound when the library is loaded, from the path in the environment variable
// SCALINK_LIBRARY or else by the library's name (scalink.dll, libscalink.so.1). A [DllImport] name is
// fixed when compiling and cannot follow a path chosen at run time on every runtime, so each export is
// a delegate over the function's address; the delegate types carry the same marshalling a [DllImport]
// would. Plain .NET Framework / .NET and Mono API only.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Scalink
{
    [StructLayout(LayoutKind.Sequential, Pack = 1)]
    public unsafe struct TSDKSttpContextInfo
    {
        public int CodePage;
        public double LastSyncDateTime;
        public fixed byte Reserve[20];
    }

    /// <summary>A scale's identity answer as it sent it; multi-byte fields are big-endian bytes.</summary>
    [StructLayout(LayoutKind.Sequential, Pack = 1)]
    public unsafe struct TSDKSttpDeviceInfo
    {
        public fixed byte AFlag[3];
        public fixed byte ADeviceNo[16];
        public fixed byte AVersion[2];
        public fixed byte AIP[4];
        public byte ALanguage;
        public byte AUnitPriceDot;
        public byte AAmountDot;
        public byte AWeightDot;
        public byte ADiscountDot;
        public byte AKeyType;
        public byte ALcdType;
        public byte ALcdMode;
        public fixed byte APLUStorage[2];
        public fixed byte ANote1Storage[2];
        public fixed byte ANote2Storage[2];
        public fixed byte ANote3Storage[2];
        public fixed byte ANote4Storage[2];
        public fixed byte AElementStorage[2];
        public fixed byte APreKeyNum[2];
        public byte ABoardType;
        public fixed byte APrintEnableDate[7];
        public fixed byte APrintLength[4];
        public fixed byte ALabelPage[4];
        public byte AEthernetMode;
        public fixed byte AMacAddr[17];
        public fixed byte AReserve[143];
        public TSDKSttpContextInfo AContext;
    }

    [StructLayout(LayoutKind.Sequential, Pack = 1)]
    public unsafe struct TSDKDeviceRawData
    {
        public uint PeerIP;
        public uint PeerPort;
        public byte ProtocolType;
        public TSDKSttpDeviceInfo SttpDeviceRawData;
        public fixed byte Padding[3];
    }

    /// <summary>A scale's identity as the library hands it over (257 bytes).</summary>
    [StructLayout(LayoutKind.Sequential, Pack = 1)]
    public unsafe struct TSDKDeviceInfo
    {
        public uint Addr;
        public uint Port;
        public uint ProtocolType;
        public fixed byte DeviceNo[16];
        public uint Version;
        public byte LanguageID;
        public byte KeyID;
        public ushort PLUStorage;
        public ushort Note1Storage;
        public ushort Note2Storage;
        public ushort Note3Storage;
        public ushort Note4Storage;
        public byte BoardType;
        public fixed byte PrintEnableDate[7];
        public double PrinterKm;
        public uint PrinterPaperCount;
        public byte EthernetMode;
        public fixed byte MacAddr[17];
        public byte ConfigVersion;
        public uint ConfigFileCrc;
        public fixed byte AReserve[138];
        public TSDKSttpContextInfo AContext;
    }

    /// <summary>The progress callback: called on the task's thread (264 on the caller's).</summary>
    [UnmanagedFunctionPointer(CallingConvention.Winapi)]
    public delegate void TSDKOnProgressEvent(uint nErrorCode, uint Index, uint Total, IntPtr lpUserData);

    [UnmanagedFunctionPointer(CallingConvention.Winapi)]
    public delegate void TSDKHostStreamClear(IntPtr Context);

    [UnmanagedFunctionPointer(CallingConvention.Winapi)]
    public delegate int TSDKHostStreamWrite(IntPtr Context, IntPtr Data, int Count);

    /// <summary>A byte stream the host owns: Clear and Write are function pointers
    /// (Marshal.GetFunctionPointerForDelegate of the delegates above, kept alive during the call).</summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct TSDKHostStream
    {
        public IntPtr Context;
        public IntPtr Clear;
        public IntPtr Write;
    }

    /// <summary>The loaded library: one field per export, called like the C function.</summary>
    public sealed class Native
    {
        public const string LibraryVariable = "SCALINK_LIBRARY";
        public static readonly IntPtr NoTask = new IntPtr(-1);

        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        [return: MarshalAs(UnmanagedType.U1)]
        public delegate bool InitializeFn(int Reserved);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate void FinalizeFn();
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate TSDKDeviceInfo GetDeviceInfoFn(uint Addr);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        [return: MarshalAs(UnmanagedType.U1)]
        public delegate bool GetDevicesInfoFn(uint Addr, out TSDKDeviceInfo Info);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetNetworkSectionDevicesInfoFn(uint Addr, [In, Out] TSDKDeviceInfo[] DeviceInfos, int Count);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate IntPtr ExecTaskFn(uint Addr, int ProcType, int DataType,
            [MarshalAs(UnmanagedType.LPWStr)] string FileName, TSDKOnProgressEvent OnProgress, IntPtr UserData);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate IntPtr ExecTaskAFn(uint Addr, int ProcType, int DataType,
            [MarshalAs(UnmanagedType.LPStr)] string FileName, TSDKOnProgressEvent OnProgress, IntPtr UserData);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate IntPtr ExecPortFn(uint Addr, int ProcType, int DataType,
            [MarshalAs(UnmanagedType.LPWStr)] string FileName, TSDKOnProgressEvent OnProgress, IntPtr UserData, int Port);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate IntPtr ExecPortAFn(uint Addr, int ProcType, int DataType,
            [MarshalAs(UnmanagedType.LPStr)] string FileName, TSDKOnProgressEvent OnProgress, IntPtr UserData, int Port);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate void TaskFn(IntPtr Task);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetLastTaskErrorFn();
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int FilesAFn([MarshalAs(UnmanagedType.LPStr)] string InFileName,
            [MarshalAs(UnmanagedType.LPStr)] string OutFileName, int DataType);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int FilesWFn([MarshalAs(UnmanagedType.LPWStr)] string InFileName,
            [MarshalAs(UnmanagedType.LPWStr)] string OutFileName, int DataType);
        /// <summary>OutStream: the address of a pointer to a TSDKHostStream (read once).</summary>
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetHttpStreamFn([MarshalAs(UnmanagedType.LPStr)] string InFileName, ref IntPtr OutStream, int DataType);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int StreamWFn([MarshalAs(UnmanagedType.LPWStr)] string Input, ref TSDKHostStream OutStream, int DataType);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetOnePLUFn(uint Addr, int ALFCode, [MarshalAs(UnmanagedType.LPWStr)] string FileName);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetOnePLUAFn(uint Addr, int ALFCode, [MarshalAs(UnmanagedType.LPStr)] string FileName);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetGroupPLUFn(uint Addr, [MarshalAs(UnmanagedType.LPWStr)] string InFileName,
            [MarshalAs(UnmanagedType.LPWStr)] string OutFileName);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int GetGroupPLUAFn(uint Addr, [MarshalAs(UnmanagedType.LPStr)] string InFileName,
            [MarshalAs(UnmanagedType.LPStr)] string OutFileName);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int DeleteOnePLUFn(uint Addr, int ALFCode);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int UpChangePriceLogFn(uint Addr, [MarshalAs(UnmanagedType.LPWStr)] string FileName);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        public delegate int UpChangePriceLogAFn(uint Addr, [MarshalAs(UnmanagedType.LPStr)] string FileName);
        [UnmanagedFunctionPointer(CallingConvention.Winapi)]
        [return: MarshalAs(UnmanagedType.U1)]
        public delegate bool ExecExportFileNameFn([MarshalAs(UnmanagedType.LPWStr)] string FileName);

        public readonly InitializeFn SDK_Initialize;
        public readonly FinalizeFn SDK_Finalize;
        public readonly GetDeviceInfoFn SDK_GetDeviceInfo;
        public readonly GetDevicesInfoFn SDK_GetDevicesInfo;
        public readonly GetNetworkSectionDevicesInfoFn SDK_GetNetworkSectionDevicesInfo;
        public readonly ExecTaskFn SDK_ExecTask;
        public readonly ExecTaskFn SDK_ExecTaskW;
        public readonly ExecTaskAFn SDK_ExecTaskA;
        public readonly ExecPortFn SDK_ExecPort;
        public readonly ExecPortFn SDK_ExecPortW;
        public readonly ExecPortAFn SDK_ExecPortA;
        public readonly TaskFn SDK_StopTask;
        public readonly TaskFn SDK_WaitForTask;
        public readonly GetLastTaskErrorFn SDK_GetLastTaskError;
        public readonly FilesAFn SDK_GetDataCache;
        public readonly FilesWFn SDK_GetDataCacheW;
        public readonly FilesAFn SDK_GetHttpCache;
        public readonly FilesWFn SDK_GetHttpCacheW;
        public readonly GetHttpStreamFn SDK_GetHttpStream;
        public readonly StreamWFn SDK_GetHttpStreamW;
        public readonly StreamWFn SDK_GetStringStream;
        public readonly GetOnePLUFn SDK_GetOnePLU;
        public readonly GetOnePLUAFn SDK_GetOnePLUA;
        public readonly GetGroupPLUFn SDK_GetGroupPLU;
        public readonly GetGroupPLUAFn SDK_GetGroupPLUA;
        public readonly DeleteOnePLUFn SDK_DeleteOnePLU;
        public readonly UpChangePriceLogFn SDK_UpChangePriceLog;
        public readonly UpChangePriceLogAFn SDK_UpChangePriceLogA;
        public readonly ExecExportFileNameFn SDK_ExecExportFileName;

        static readonly Lazy<Native> loaded = new Lazy<Native>(() => new Native());

        /// <summary>The library, loaded on first use; throws when it cannot be found or when a record
        /// declared here does not match the header it was built with.</summary>
        public static Native Instance { get { return loaded.Value; } }

        Native()
        {
            CheckRecords();
            IntPtr module = PlatformLoader.Open();
            foreach (var field in typeof(Native).GetFields())
            {
                if (field.IsStatic || !field.Name.StartsWith("SDK_", StringComparison.Ordinal)) continue;
                IntPtr address = PlatformLoader.Symbol(module, field.Name);
                if (address == IntPtr.Zero) throw new EntryPointNotFoundException("libscalink has no " + field.Name);
                field.SetValue(this, Marshal.GetDelegateForFunctionPointer(address, field.FieldType));
            }
            // Tasks still running at exit are stopped while the runtime can still take their last
            // callbacks; the library would stop them only when it is unloaded, after the runtime.
            AppDomain.CurrentDomain.ProcessExit += (sender, e) => SDK_StopTask(IntPtr.Zero);
        }

        /// <summary>Throws unless every record the header checks has the header's size and field offsets.</summary>
        public static void CheckRecords()
        {
            var problems = new List<string>();
            foreach (var entry in CodeTables.RecordSizes)
            {
                Type record = RecordType(entry.Key);
                if (record == null) { problems.Add(entry.Key + " has no declaration here"); continue; }
                int size = Marshal.SizeOf(record);
                if (size != entry.Value) problems.Add(entry.Key + " is " + size + " bytes here, " + entry.Value + " in the header");
            }
            foreach (var entry in CodeTables.FieldOffsets)
            {
                string[] parts = entry.Key.Split('.');
                Type record = RecordType(parts[0]);
                int offset = -1;
                try { if (record != null) offset = Marshal.OffsetOf(record, parts[1]).ToInt32(); }
                catch (ArgumentException) { }
                if (offset != entry.Value) problems.Add(entry.Key + " is at " + offset + " here, " + entry.Value + " in the header");
            }
            if (problems.Count > 0)
                throw new InvalidOperationException("Scalink: the declarations do not match the library's header: " +
                                                    string.Join("; ", problems.ToArray()));
        }

        static Type RecordType(string name)
        {
            return typeof(TSDKDeviceInfo).Assembly.GetType("Scalink." + name);
        }
    }

    /// <summary>Opens a shared library and finds its functions with the platform's own loader.</summary>
    static class PlatformLoader
    {
        static bool Windows { get { return Environment.OSVersion.Platform == PlatformID.Win32NT; } }

        public static IntPtr Open()
        {
            string path = Environment.GetEnvironmentVariable(Native.LibraryVariable);
            string[] candidates = !string.IsNullOrEmpty(path) ? new[] { path }
                : Windows ? new[] { "scalink.dll" } : new[] { "libscalink.so.1", "libscalink.so" };
            var failures = new List<string>();
            foreach (string candidate in candidates)
            {
                IntPtr module = Windows ? LoadLibraryW(candidate) : dlopen(candidate, RtldNow);
                if (module != IntPtr.Zero) return module;
                failures.Add(candidate + ": " + (Windows ? "error " + Marshal.GetLastWin32Error() : DlError()));
            }
            throw new DllNotFoundException("Scalink: cannot load the library (set " + Native.LibraryVariable +
                                           " to its path): " + string.Join("; ", failures.ToArray()));
        }

        public static IntPtr Symbol(IntPtr module, string name)
        {
            return Windows ? GetProcAddress(module, name) : dlsym(module, name);
        }

        static string DlError()
        {
            IntPtr text = dlerror();
            return text == IntPtr.Zero ? "not found" : Marshal.PtrToStringAnsi(text);
        }

        const int RtldNow = 2;

        [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
        static extern IntPtr LoadLibraryW(string fileName);
        [DllImport("kernel32", CharSet = CharSet.Ansi, ExactSpelling = true)]
        static extern IntPtr GetProcAddress(IntPtr module, string name);
        [DllImport("libdl.so.2")]
        static extern IntPtr dlopen(string fileName, int flags);
        [DllImport("libdl.so.2")]
        static extern IntPtr dlsym(IntPtr handle, string name);
        [DllImport("libdl.so.2")]
        static extern IntPtr dlerror();
    }
}
