// Scalink in C#'s idiom: scales by address, tasks as Task with IProgress and CancellationToken,
// failures as ScalinkException with the code and its text.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;
using System.Threading;
using System.Threading.Tasks;

namespace Scalink
{
    /// <summary>A task or call ended with an error code; Code and Text say why.</summary>
    public sealed class ScalinkException : Exception
    {
        public uint Code { get; private set; }
        public string Text { get; private set; }

        public ScalinkException(uint code, string action = null)
            : base((action != null ? action + ": " : "") + Codes.Text(code) + " (code " + code + ")")
        {
            Code = code;
            Text = Codes.Text(code);
        }
    }

    /// <summary>Units (records, packets or bytes) the scale confirmed, of Total.</summary>
    public struct TaskProgress
    {
        public uint Done;
        public uint Total;
        public TaskProgress(uint done, uint total) { Done = done; Total = total; }
    }

    /// <summary>The header's codes and data types.</summary>
    public static class Codes
    {
        /// <summary>The English text of a progress or error code, as the C header's SDK_CodeText.</summary>
        public static string Text(uint code)
        {
            KeyValuePair<string, string> entry;
            return CodeTables.Codes.TryGetValue(code, out entry) ? entry.Value : CodeTables.UnknownCodeText;
        }

        /// <summary>A data-type code from its header name without SDK_DT_ ("plu", "note1", "label-file")
        /// or a number.</summary>
        public static int DataType(string name)
        {
            int code;
            if (int.TryParse(name, out code)) return code;
            if (CodeTables.DataTypes.TryGetValue(name.Trim().ToUpperInvariant().Replace('-', '_'), out code)) return code;
            throw new ArgumentException("unknown data type \"" + name + "\"", "name");
        }

        /// <summary>The address as the library takes it: the first octet in the most significant byte.</summary>
        public static uint Address(string text)
        {
            string[] parts = text.Split('.');
            uint value = 0;
            byte octet;
            foreach (string part in parts)
            {
                if (parts.Length != 4 || part.Length == 0 || part.Length > 3 || !byte.TryParse(part, out octet) || part[0] == '+')
                    throw new ArgumentException("not an IPv4 address: \"" + text + "\"", "text");
                value = value << 8 | octet;
            }
            return value;
        }

        public static string AddressText(uint value)
        {
            return (value >> 24) + "." + ((value >> 16) & 255) + "." + ((value >> 8) & 255) + "." + (value & 255);
        }
    }

    /// <summary>What a scale says about itself in its identity answer.</summary>
    public sealed class ScaleIdentity
    {
        public string Address;
        public uint Port;
        public string DeviceNo;
        public uint Version;
        public byte LanguageId;
        public byte KeyId;
        public ushort PluStorage;
        public ushort[] NoteStorage;
        public byte BoardType;
        public byte[] PrintEnableDate;
        public double PrinterKm;
        public uint PrinterPaperCount;
        public byte EthernetMode;
        public string MacAddress;
        public byte[] ContextReserve;

        internal static unsafe ScaleIdentity From(TSDKDeviceInfo info)
        {
            return new ScaleIdentity {
                Address = Codes.AddressText(info.Addr), Port = info.Port, DeviceNo = Text(info.DeviceNo, 16),
                Version = info.Version, LanguageId = info.LanguageID, KeyId = info.KeyID, PluStorage = info.PLUStorage,
                NoteStorage = new[] { info.Note1Storage, info.Note2Storage, info.Note3Storage, info.Note4Storage },
                BoardType = info.BoardType, PrintEnableDate = Bytes(info.PrintEnableDate, 7), PrinterKm = info.PrinterKm,
                PrinterPaperCount = info.PrinterPaperCount, EthernetMode = info.EthernetMode,
                MacAddress = Text(info.MacAddr, 17), ContextReserve = Bytes(info.AContext.Reserve, 20)
            };
        }

        static unsafe byte[] Bytes(byte* source, int count)
        {
            var bytes = new byte[count];
            Marshal.Copy((IntPtr)source, bytes, 0, count);
            return bytes;
        }

        static unsafe string Text(byte* source, int count)
        {
            int length = 0;
            while (length < count && source[length] != 0) ++length;
            return Encoding.GetEncoding("iso-8859-1").GetString(Bytes(source, length));
        }
    }

    /// <summary>A scale at one IPv4 address.</summary>
    public sealed class Scale
    {
        public const int Download = 0, Upload = 1, Delete = 2;

        public string Address { get; private set; }
        readonly uint addr;

        public Scale(string address)
        {
            addr = Codes.Address(address);
            Address = Codes.AddressText(addr);
        }

        /// <summary>Every scale that answers a search sent to section (a broadcast address such as
        /// 192.168.1.255), in the order they answered, at most limit. Blocks until the network was
        /// silent for GetDeviceTimeOut milliseconds.</summary>
        public static IList<ScaleIdentity> Discover(string section, int limit = 256)
        {
            var found = new TSDKDeviceInfo[limit];
            int count = Native.Instance.SDK_GetNetworkSectionDevicesInfo(Codes.Address(section), found, limit);
            var result = new List<ScaleIdentity>();
            for (int i = 0; i < count; ++i) result.Add(ScaleIdentity.From(found[i]));
            return result;
        }

        /// <summary>The scale's identity; throws ScalinkException (264) when it does not answer.</summary>
        public ScaleIdentity Identity()
        {
            TSDKDeviceInfo info;
            if (!Native.Instance.SDK_GetDevicesInfo(addr, out info)) throw new ScalinkException(264, Address);
            return ScaleIdentity.From(info);
        }

        /// <summary>Sends an import file; completes when the scale has it all.</summary>
        public Task PushAsync(string dataType, string fileName, IProgress<TaskProgress> progress = null,
                              CancellationToken cancel = default(CancellationToken))
        {
            return Start(Download, dataType, fileName, progress, cancel);
        }

        /// <summary>Writes what the scale holds into an export file.</summary>
        public Task PullAsync(string dataType, string fileName, IProgress<TaskProgress> progress = null,
                              CancellationToken cancel = default(CancellationToken))
        {
            return Start(Upload, dataType, fileName, progress, cancel);
        }

        /// <summary>Deletes the data type's records on the scale.</summary>
        public Task DeleteAsync(string dataType, IProgress<TaskProgress> progress = null,
                                CancellationToken cancel = default(CancellationToken))
        {
            return Start(Delete, dataType, null, progress, cancel);
        }

        /// <summary>Runs one task (Download, Upload or Delete). The Task fails with ScalinkException
        /// carrying the code that ended it, and is cancelled when cancel stops it first. Progress is
        /// reported on the task's thread; cancelling returns once the task has ended.</summary>
        public Task Start(int procType, string dataType, string fileName, IProgress<TaskProgress> progress,
                          CancellationToken cancel)
        {
            int code = Codes.DataType(dataType);
            var run = new TaskRun(progress);
            return Task.Factory.StartNew(() => run.Execute(addr, procType, code, fileName, cancel), cancel,
                                         TaskCreationOptions.LongRunning, TaskScheduler.Default);
        }

        /// <summary>Writes PLU number into fileName; throws ScalinkException (269 for a PLU the scale lacks).</summary>
        public void ReadPlu(int number, string fileName)
        {
            Check(Native.Instance.SDK_GetOnePLU(addr, number, fileName), "read PLU");
        }

        /// <summary>Deletes PLU number on the scale.</summary>
        public void DeletePlu(int number)
        {
            Check(Native.Instance.SDK_DeleteOnePLU(addr, number), "delete PLU");
        }

        static void Check(int result, string action)
        {
            if (result == -1) throw new ScalinkException(264, action);
            if (result != 0) throw new ScalinkException((uint)result, action);
        }

        /// <summary>The HTTP cache the library builds from an import file, through a host stream.</summary>
        public static byte[] HttpCache(string dataType, string fileName)
        {
            var cache = new MemoryStream();
            TSDKHostStreamClear clear = context => cache.SetLength(0);
            TSDKHostStreamWrite write = (context, data, count) => {
                var chunk = new byte[count];
                Marshal.Copy(data, chunk, 0, count);
                cache.Write(chunk, 0, count);
                return count;
            };
            var stream = new TSDKHostStream {
                Clear = Marshal.GetFunctionPointerForDelegate(clear),
                Write = Marshal.GetFunctionPointerForDelegate(write)
            };
            int made = Native.Instance.SDK_GetHttpStreamW(fileName, ref stream, Codes.DataType(dataType));
            GC.KeepAlive(clear);
            GC.KeepAlive(write);
            if (made != 1) throw new IOException("no HTTP cache made from " + fileName);
            return cache.ToArray();
        }
    }

    /// <summary>One task from its start to its end; owns the callback the library calls.</summary>
    sealed class TaskRun
    {
        readonly IProgress<TaskProgress> progress;
        readonly object gate = new object();
        volatile IntPtr handle;
        volatile uint lastCode;
        volatile bool finished, stopped, ended;
        Exception progressFailure;

        public TaskRun(IProgress<TaskProgress> progress) { this.progress = progress; }

        public void Execute(uint addr, int procType, int dataType, string fileName, CancellationToken cancel)
        {
            // A local that lives past the wait below: the library calls it until the task has ended.
            TSDKOnProgressEvent callback = OnProgress;
            handle = Native.Instance.SDK_ExecTask(addr, procType, dataType, fileName, callback, IntPtr.Zero);
            if (handle == Native.NoTask) throw new ScalinkException(lastCode, "no task");
            if (progressFailure != null) Native.Instance.SDK_StopTask(handle);  // it failed before the handle was known
            using (cancel.Register(Stop))
            {
                Native.Instance.SDK_WaitForTask(handle);
                lock (gate) ended = true;
            }
            GC.KeepAlive(callback);
            if (progressFailure != null) throw new InvalidOperationException("the progress report failed", progressFailure);
            if (lastCode != 0) throw new ScalinkException(lastCode);
            if (stopped && !finished) throw new OperationCanceledException(cancel);
        }

        // Stops the task; waits for its end unless called from the task's own callback.
        void Stop()
        {
            lock (gate)
            {
                if (ended) return;
                stopped = true;
                Native.Instance.SDK_StopTask(handle);
            }
        }

        void OnProgress(uint code, uint index, uint total, IntPtr userData)
        {
            // On the task's thread; nothing may be thrown back into the library.
            if (code != 1)
            {
                lastCode = code;
                finished = code == 0;
                return;
            }
            if (progress == null || progressFailure != null) return;
            try
            {
                progress.Report(new TaskProgress(index, total));
            }
            catch (Exception e)
            {
                progressFailure = e;
                IntPtr known = handle;  // zero before SDK_ExecTask returned: Execute stops it then
                if (known != IntPtr.Zero) Native.Instance.SDK_StopTask(known);
            }
        }
    }
}
