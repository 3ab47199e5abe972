// The C# binding against libscalink and the scalesim program on loopback.
//
// Run by ctest with: SCALINK_LIBRARY (the built library), SCALINK_CONFIG (short time-outs), SCALESIM,
// SCALINK_CLI, SCALINK_CODE_TEXTS (prints SDK_CodeText for every code) and SCALINK_EXAMPLES.
// Prints one line per check; exits with 1 when any failed.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using System.Text;
using System.Threading;
using System.Threading.Tasks;
using Scalink;

static class BindingTests
{
    static string section;
    static string work;
    static readonly string PluSample = Path.Combine(Env("SCALINK_EXAMPLES"), "plu_sample.txt");

    static int Main()
    {
        work = Path.Combine(Path.GetTempPath(), "scalink-dotnet-" + Process.GetCurrentProcess().Id);
        Directory.CreateDirectory(work);
        var checks = new List<KeyValuePair<string, Action>> {
            Check("code texts equal the header's for every code", CodeTextsEqualTheHeaders),
            Check("records are checked against the header", RecordsAreChecked),
            Check("data types and addresses", DataTypesAndAddresses),
            Check("discover finds the three scales", DiscoverFindsTheThreeScales),
            Check("identity fields, also returned by value", IdentityFields),
            Check("push, pull and delete 300 PLUs byte for byte", PushPullAndDelete300Plus),
            Check("one PLU read and delete", OnePluReadAndDelete),
            Check("an absent scale is error 264 with its text", AbsentScale),
            Check("HTTP cache through a host stream equals the CLI's", HttpCacheEqualsTheCli),
            Check("a cancelled task stops and reports nothing more", CancelledTask),
            Check("an IProgress that throws stops the task", ThrowingProgress),
            Check("the callback outlives garbage collections during a 20000-PLU push", CallbackOutlivesCollections),
        };
        Process sim = null;
        int failed = 0;
        try
        {
            sim = StartScalesim(3);
            foreach (var check in checks)
            {
                try
                {
                    check.Value();
                    Console.WriteLine("ok   " + check.Key);
                }
                catch (Exception e)
                {
                    ++failed;
                    Console.WriteLine("FAIL " + check.Key + ": " + e);
                }
            }
        }
        finally
        {
            if (sim != null && !sim.HasExited) { sim.Kill(); sim.WaitForExit(); }
            Directory.Delete(work, true);
        }
        Console.WriteLine(failed == 0 ? "all " + checks.Count + " checks passed" : failed + " of " + checks.Count + " checks failed");
        return failed == 0 ? 0 : 1;
    }

    static KeyValuePair<string, Action> Check(string name, Action action)
    {
        return new KeyValuePair<string, Action>(name, action);
    }

    static string Env(string name)
    {
        string value = Environment.GetEnvironmentVariable(name);
        if (string.IsNullOrEmpty(value)) throw new InvalidOperationException(name + " is not set");
        return value;
    }

    static void Expect(bool condition, string what)
    {
        if (!condition) throw new Exception("expected: " + what);
    }

    static void Equal<T>(T expected, T actual, string what)
    {
        if (!EqualityComparer<T>.Default.Equals(expected, actual))
            throw new Exception(what + ": expected <" + expected + ">, got <" + actual + ">");
    }

    static T Throws<T>(Action action, string what) where T : Exception
    {
        try { action(); }
        catch (T e) { return e; }
        catch (AggregateException e) when (e.InnerException is T) { return (T)e.InnerException; }
        throw new Exception(what + ": no " + typeof(T).Name);
    }

    static string Run(string program, string arguments)
    {
        var start = new ProcessStartInfo(program, arguments) { UseShellExecute = false, RedirectStandardOutput = true };
        using (var process = Process.Start(start))
        {
            string output = process.StandardOutput.ReadToEnd();
            process.WaitForExit();
            Equal(0, process.ExitCode, program + " " + arguments);
            return output;
        }
    }

    // scalesim with count scales on a loopback section that no other process serves.
    static Process StartScalesim(int count)
    {
        var random = new Random();
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            string candidate = "127." + random.Next(1, 255) + "." + random.Next(1, 255) + ".";
            string log = Path.Combine(work, "scalesim.log");
            var start = new ProcessStartInfo("/bin/sh", "-c 'exec \"$0\" \"$@\" >\"" + log + "\" 2>&1' '" + Env("SCALESIM") +
                "' --count " + count + " --first " + candidate + "1 --no-broadcast --quiet --firmware-version 0x1500 --board-type 1" +
                " --print-length 12345 --plu-storage 4000 --device-no SIM-0042 --mac 02:00:5E:10:20:30 --code-page 936")
                { UseShellExecute = false };
            Process process = Process.Start(start);
            string text = "";
            for (int i = 0; i < 250 && !text.Contains("ready:") && !process.HasExited; ++i)
            {
                Thread.Sleep(20);
                text = File.Exists(log) ? File.ReadAllText(log) : "";
            }
            if (text.Contains("ready:") && text.Contains("sections: " + candidate + "255"))
            {
                section = candidate;
                return process;
            }
            if (!process.HasExited) process.Kill();
            process.WaitForExit();
        }
        throw new Exception("no free loopback section for scalesim");
    }

    static Scale ScaleNo(int n) { return new Scale(section + n); }

    static string WorkFile(string name) { return Path.Combine(work, name); }

    static void WritePluFile(string path, int count)
    {
        var text = new StringBuilder("LFCode\tName1\tUnitPrice\r\n");
        for (int n = 1; n <= count; ++n) text.Append(n + "\tItem " + n + "\t" + (n % 1000) + ".25\r\n");
        File.WriteAllText(path, text.ToString(), new UTF8Encoding(false));
    }

    static void CodeTextsEqualTheHeaders()
    {
        string[] lines = Run(Env("SCALINK_CODE_TEXTS"), "").Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
        Expect(lines.Length > 1024, "a line per code");
        foreach (string line in lines)
        {
            string[] parts = line.Split(new[] { '\t' }, 2);
            Equal(parts[1], Codes.Text(uint.Parse(parts[0])), "text of code " + parts[0]);
        }
        var error = new ScalinkException(269, "read PLU");
        Equal(Codes.Text(269), error.Text, "the exception's text");
        Expect(error.Message.Contains("(code 269)"), "the message names the code");
    }

    static void RecordsAreChecked()
    {
        Native.CheckRecords();
        var cases = new[] {
            new { Name = "a size differs", Key = "TSDKDeviceInfo", Value = 258, Offsets = false },
            new { Name = "a record has no declaration", Key = "TSDKNewRecord", Value = 8, Offsets = false },
            new { Name = "an offset differs", Key = "TSDKDeviceInfo.PrinterKm", Value = 53, Offsets = true },
        };
        foreach (var c in cases)
        {
            var table = c.Offsets ? CodeTables.FieldOffsets : CodeTables.RecordSizes;
            int saved;
            bool had = table.TryGetValue(c.Key, out saved);
            table[c.Key] = c.Value;
            try { Throws<InvalidOperationException>(Native.CheckRecords, c.Name); }
            finally { if (had) table[c.Key] = saved; else table.Remove(c.Key); }
        }
        Native.CheckRecords();
    }

    static void DataTypesAndAddresses()
    {
        Equal("0 0 5 8194 8195", string.Join(" ", new[] { "plu", "PLU", "note1", "label-file", "8195" }.Select(n => Codes.DataType(n).ToString()).ToArray()), "codes");
        Throws<ArgumentException>(() => Codes.DataType("plus"), "an unknown name");
        Equal(0xC0A80164u, Codes.Address("192.168.1.100"), "address");
        Equal("127.0.0.1", Codes.AddressText(0x7F000001), "address text");
        foreach (string bad in new[] { "1.2.3", "1.2.3.256", "a.b.c.d", "1..2.3", "1.2.3.4.5" })
            Throws<ArgumentException>(() => Codes.Address(bad), bad);
    }

    static void DiscoverFindsTheThreeScales()
    {
        var found = Scale.Discover(section + "255").Select(s => s.Address).OrderBy(a => a).ToArray();
        Equal(section + "1 " + section + "2 " + section + "3", string.Join(" ", found), "scales found");
        Equal(1, Scale.Discover(section + "255", 1).Count, "limit 1");
    }

    static void IdentityFields()
    {
        ScaleIdentity identity = ScaleNo(2).Identity();
        Equal(section + "2", identity.Address, "address");
        Equal(7001u, identity.Port, "port");
        Equal("SIM-0042", identity.DeviceNo, "device number");
        Equal("02:00:5E:10:20:30", identity.MacAddress, "MAC");
        Equal(0x1500u, identity.Version, "version");
        Equal((byte)1, identity.BoardType, "board type");
        Equal((ushort)4000, identity.PluStorage, "PLU storage");
        Expect(Math.Abs(identity.PrinterKm - 12.345) < 1e-9, "printer km 12.345");
        // The by-value form returns the 257-byte record through a hidden result pointer.
        TSDKDeviceInfo byValue = Native.Instance.SDK_GetDeviceInfo(Codes.Address(section + "2"));
        Equal(1u, byValue.ProtocolType, "protocol type by value");
        Equal(0x1500u, byValue.Version, "version by value");
        Equal(12.345, byValue.PrinterKm, "printer km by value");
        Equal(0u, Native.Instance.SDK_GetDeviceInfo(Codes.Address(section + "200")).ProtocolType, "nobody at .200");
    }

    sealed class Recorder : IProgress<TaskProgress>
    {
        public readonly List<TaskProgress> Reports = new List<TaskProgress>();
        public Action<TaskProgress> Also;
        public void Report(TaskProgress value)
        {
            lock (Reports) Reports.Add(value);
            if (Also != null) Also(value);
        }
        public int Count { get { lock (Reports) return Reports.Count; } }
        public TaskProgress Last { get { lock (Reports) return Reports[Reports.Count - 1]; } }
    }

    static void PushPullAndDelete300Plus()
    {
        var recorder = new Recorder();
        Scale scale = ScaleNo(1);
        scale.PushAsync("plu", PluSample, recorder).Wait();
        Equal(0u, recorder.Reports[0].Done, "first report");
        Equal(300u, recorder.Last.Done, "last report");
        Equal(300u, recorder.Last.Total, "total");
        scale.PullAsync("plu", WorkFile("pulled.txt")).Wait();
        byte[] sample = File.ReadAllBytes(PluSample);
        Expect(sample.SequenceEqual(File.ReadAllBytes(WorkFile("pulled.txt"))), "the pulled file equals the pushed one byte for byte");
        scale.DeleteAsync("plu").Wait();
        scale.PullAsync("plu", WorkFile("emptied.txt")).Wait();
        Expect(sample.Take(Array.IndexOf(sample, (byte)'\n') + 1).SequenceEqual(File.ReadAllBytes(WorkFile("emptied.txt"))),
               "after the delete, the header line alone");
    }

    static void OnePluReadAndDelete()
    {
        Scale scale = ScaleNo(2);
        scale.PushAsync("plu", PluSample).Wait();
        string[] sample = File.ReadAllLines(PluSample, Encoding.UTF8);
        int number = int.Parse(sample[1].Split('\t')[0]);
        scale.ReadPlu(number, WorkFile("one.txt"));
        string[] one = File.ReadAllLines(WorkFile("one.txt"), Encoding.UTF8);
        var pushed = Row(sample[0], sample[1]);
        var read = Row(one[0], one[1]);
        foreach (string column in new[] { "LFCode", "ItemCode", "Name1", "Name2", "UnitPrice", "ProducedDateTime" })
            Equal(pushed[column], read[column], column);
        scale.DeletePlu(number);
        var refused = Throws<ScalinkException>(() => scale.ReadPlu(number, WorkFile("gone.txt")), "a deleted PLU");
        Equal(269u, refused.Code, "code");
        Equal(Codes.Text(269), refused.Text, "text");
    }

    static Dictionary<string, string> Row(string header, string line)
    {
        string[] names = header.Split('\t'), values = line.Split('\t');
        var row = new Dictionary<string, string>();
        for (int i = 0; i < names.Length; ++i) row[names[i]] = i < values.Length ? values[i] : null;
        return row;
    }

    static void AbsentScale()
    {
        var absent = Throws<ScalinkException>(() => ScaleNo(200).PushAsync("plu", PluSample).Wait(), "nobody at .200");
        Equal(264u, absent.Code, "code");
        Equal("no scale answered the identity request", absent.Text, "text");
        Equal(264u, Throws<ScalinkException>(() => ScaleNo(200).Identity(), "identity of nobody").Code, "identity");
    }

    static void HttpCacheEqualsTheCli()
    {
        byte[] cached = Scale.HttpCache("plu", PluSample);
        Run(Env("SCALINK_CLI"), "httpcache plu \"" + PluSample + "\" \"" + WorkFile("cli.bin") + "\"");
        Expect(cached.SequenceEqual(File.ReadAllBytes(WorkFile("cli.bin"))), "the same bytes as scalink httpcache");
        Equal(300 * 512, cached.Length, "size");
        // The 8-bit form takes a pointer to the stream pointer.
        var bytes = new MemoryStream();
        TSDKHostStreamClear clear = context => bytes.SetLength(0);
        TSDKHostStreamWrite write = (context, data, count) => {
            var chunk = new byte[count];
            Marshal.Copy(data, chunk, 0, count);
            bytes.Write(chunk, 0, count);
            return count;
        };
        IntPtr stream = Marshal.AllocHGlobal(Marshal.SizeOf(typeof(TSDKHostStream)));
        try
        {
            Marshal.StructureToPtr(new TSDKHostStream {
                Clear = Marshal.GetFunctionPointerForDelegate(clear),
                Write = Marshal.GetFunctionPointerForDelegate(write) }, stream, false);
            Equal(1, Native.Instance.SDK_GetHttpStream(PluSample, ref stream, 0), "the 8-bit form");
        }
        finally { Marshal.FreeHGlobal(stream); }
        GC.KeepAlive(clear);
        GC.KeepAlive(write);
        Expect(cached.SequenceEqual(bytes.ToArray()), "the same bytes through the 8-bit form");
        Throws<IOException>(() => Scale.HttpCache("plu", WorkFile("missing.txt")), "a missing input");
    }

    static void CancelledTask()
    {
        WritePluFile(WorkFile("stop.txt"), 20000);
        var started = new ManualResetEventSlim();
        var recorder = new Recorder { Also = p => { if (p.Done >= 100) started.Set(); } };
        using (var cancel = new CancellationTokenSource())
        {
            Task push = ScaleNo(3).PushAsync("plu", WorkFile("stop.txt"), recorder, cancel.Token);
            Expect(started.Wait(60000), "the push got going");
            cancel.Cancel();  // returns once the task has ended
            int seen = recorder.Count;
            Throws<OperationCanceledException>(() => push.GetAwaiter().GetResult(), "a cancelled push");
            Expect(push.IsCanceled, "the Task is cancelled");
            Thread.Sleep(300);  // a report after the stop would arrive in this time
            Equal(seen, recorder.Count, "reports after the stop");
            Expect(recorder.Last.Done < 20000, "stopped before the end");
        }
    }

    static void ThrowingProgress()
    {
        var recorder = new Recorder { Also = p => { if (p.Done >= 50) throw new ApplicationException("host failure at " + p.Done); } };
        Task push = ScaleNo(1).PushAsync("plu", PluSample, recorder);
        var failure = Throws<InvalidOperationException>(() => push.GetAwaiter().GetResult(), "the push");
        Equal("host failure at 50", failure.InnerException.Message, "the host's exception inside");
    }

    static void CallbackOutlivesCollections()
    {
        WritePluFile(WorkFile("many.txt"), 20000);
        var recorder = new Recorder();
        recorder.Also = p => { if (p.Done % 2000 == 0) { GC.Collect(); GC.WaitForPendingFinalizers(); } };
        Task push = ScaleNo(3).PushAsync("plu", WorkFile("many.txt"), recorder);
        while (!push.IsCompleted)
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            push.Wait(50);
        }
        push.Wait();
        Equal(20000u, recorder.Last.Done, "records confirmed");
    }
}
