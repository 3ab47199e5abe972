// The task exports and the task engine, end to end against the emulated scale.
#include "integration/engine_fixture.h"

#include "protocol/sttp_frame.h"
#include "sdk/task_list.h"
#include "support/ip_address.h"
#include "support/temp_dir.h"
#include "tools/scalesim/generic_handlers.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace scalink::test {
namespace {

// A silent address makes every start export fail on the spot. Each form must return SDK_NO_TASK
// and call back exactly once with 264, on the calling thread. The forms cover the three string
// widths, both exports, null names and several actions.
TEST_F(EngineTest, NoDeviceGivesMinusOneAndOne264OnTheCallingThread)
{
    const uint32_t silent = scales_.SilentAddr();
    struct Form {
        const char* name;
        SDK_TASK (*start)(uint32_t, TTaskProbe&);
    };
    // constexpr lets the captureless lambdas below use it, which keeps them convertible to the
    // plain function pointer that Form holds.
    constexpr TSDKOnProgressEvent kOn = &TTaskProbe::OnProgress;
    const Form forms[] = {
        {"ExecTask", [](uint32_t a, TTaskProbe& p) { return SDK_ExecTask(a, ptDown, 0, u"x.txt", kOn, &p); }},
        {"ExecTaskW", [](uint32_t a, TTaskProbe& p) { return SDK_ExecTaskW(a, ptDel, 3, nullptr, kOn, &p); }},
        {"ExecTaskA", [](uint32_t a, TTaskProbe& p) { return SDK_ExecTaskA(a, ptUp, 0, "x.txt", kOn, &p); }},
        {"ExecPort",
         [](uint32_t a, TTaskProbe& p) { return SDK_ExecPort(a, ptDown, 0, u"", kOn, &p, 7001); }},
        {"ExecPortW",
         [](uint32_t a, TTaskProbe& p) { return SDK_ExecPortW(a, ptDown, 18, nullptr, kOn, &p, 7001); }},
        {"ExecPortA",
         [](uint32_t a, TTaskProbe& p) { return SDK_ExecPortA(a, ptUp, 1, nullptr, kOn, &p, 7001); }},
    };
    for (const Form& form : forms) {
        TTaskProbe probe;
        EXPECT_EQ(form.start(silent, probe), SDK_NO_TASK) << form.name;
        const auto reports = probe.ReportsCopy();
        ASSERT_EQ(reports.size(), 1u) << form.name;
        EXPECT_EQ(Triples(reports)[0], Triple(264, 0, 0)) << form.name;
        // The failure is reported before any task thread exists.
        EXPECT_EQ(reports[0].Thread, std::this_thread::get_id()) << form.name;
    }
    // Without a callback there is nobody to tell.
    EXPECT_EQ(SDK_ExecTask(silent, ptDown, 0, u"", nullptr, nullptr), SDK_NO_TASK);
}

// A second scale on the silent address answers only on its own ports. Starting with that port must
// reach it, while the default export must not.
TEST_F(EngineTest, ExecPortAsksTheGivenPortAndTheTaskTalksToIt)
{
    sim::TSimScaleConfig config;
    config.Address = AddrToText8(scales_.SilentAddr());
    config.UdpPort = 7101;
    config.TcpPort = 7102;
    config.ListenBroadcast = false;
    sim::TSimScale& scale = scales_.Simulator().AddScale(config);
    // Gives the new scale the same acknowledging handler that SetUp gives the fixture's scales.
    scale.SetHandler(kProbeCmd, sim::AckHandler());

    TTaskProbe probe;
    probe.Total = 2;
    // Only the low 16 bits of the port count.
    const SDK_TASK task = SDK_ExecPort(scale.Addr(), ptDown, kProbeDataType, u"", &TTaskProbe::OnProgress,
                                       &probe, 0x10000 + 7101);
    // 0x10000 + 7101 is 72637, whose low 16 bits are 7101, the UDP port configured above.
    ASSERT_NE(task, SDK_NO_TASK);
    SDK_WaitForTask(task);
    EXPECT_EQ(Triples(probe.ReportsCopy()),
              (std::vector<Triple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));
    int probeFrames = 0;
    for (const auto& frame : scale.Received()) {
        probeFrames += TSttpProtocol::GetHeadInfo(frame.Frame).CMD == kProbeCmd;
    }
    // Total 2 means indexes 0 and 1, one frame each.
    EXPECT_EQ(probeFrames, 2);

    TTaskProbe onDefaultPort;
    // Without a port argument the same scale cannot be found, so the result is no task and a
    // single 264.
    EXPECT_EQ(SDK_ExecTask(scale.Addr(), ptDown, kProbeDataType, u"", &TTaskProbe::OnProgress,
                           &onDefaultPort),
              SDK_NO_TASK);
    EXPECT_EQ(onDefaultPort.Codes(), (std::vector<uint32_t>{264}));
}

TEST_F(EngineTest, DataTypesWithoutItemReportOnly257)
{
    // No item is registered for these types: the task still starts, but its only report is 257 and
    // nothing reaches the scale.
    for (int32_t dataType : {16, 22, 50, 9, 10}) {
        TTaskProbe probe;
        EXPECT_EQ(Triples(Run(probe, ptDown, dataType)), (std::vector<Triple>{{257, 0, 0}})) << dataType;
    }
    EXPECT_TRUE(ProbeParamsReceived().empty());
}

TEST_F(EngineTest, DataType18RunsAsDataType0)
{
    // Overrides data type 0 for this test only; the fixture's registration under kProbeDataType
    // stays in place.
    ProbeItemRegistration asPlu(0);
    TTaskProbe probe;
    probe.Total = 2;
    const auto reports = Run(probe, ptDown, 18);
    EXPECT_EQ(Triples(reports), (std::vector<Triple>{{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}}));
    // Every report comes from the task's own thread, not from the caller.
    for (const TReport& r : reports) EXPECT_NE(r.Thread, std::this_thread::get_id());
    EXPECT_EQ(ProbeParamsReceived(), (std::vector<uint16_t>{0, 1}));
    // The item uses the device number the scale gave, not the 0 it starts with.
    EXPECT_EQ(probe.SeenDeviceNo, scales_[0].DeviceNumber());
}

TEST_F(EngineTest, ExportFilesGetTheByteOrderMarkOfTheirCodePage)
{
    ProbeItemRegistration asPlu(0);
    ProbeItemRegistration asZipFile(12288);
    ProbeItemRegistration asFileDb(27);
    struct Case {
        int32_t dataType;
        const char16_t* suffix;
        std::string bom;
    };
    // The probe's upload writes no records, so the whole file must equal the expected mark. Type 0
    // gets the same mark with or without ?1200, type 12288 gets one that depends on the suffix,
    // and type 27 never gets one.
    const Case cases[] = {
        {0, u"", "\xEF\xBB\xBF"},             {0, u"?1200", "\xEF\xBB\xBF"},
        {12288, u"", ""},                     {12288, u"?1200", "\xFF\xFE"},
        {12288, u"?1201", "\xFE\xFF"},        {12288, u"?65001", "\xEF\xBB\xBF"},
        {12288, u"?936", ""},
        // The scale's own file, byte for byte (its MD5 is checked against it): never a mark.
        {27, u"?1200", ""},                   {27, u"?65001", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh file for each case, so a mark left by an earlier case cannot be read. n is
        // already advanced when the failure message prints it.
        const auto file = dir_ / ("out" + std::to_string(n++) + ".txt");
        TTaskProbe probe;
        Run(probe, ptUp, c.dataType, U16(file) + c.suffix);
        EXPECT_EQ(ReadFileBytes(file), c.bom) << c.dataType << " " << n;
        EXPECT_EQ(probe.Codes(), (std::vector<uint32_t>{1, 0}));
    }
}

// Missing folders on the export path are created. A path under a regular file, an empty name and a
// name that cannot be converted each end with a single 262 and no start report.
TEST_F(EngineTest, ExportFolderIsCreatedAndAnImpossibleOneReports262)
{
    const auto file = dir_ / "a" / "b" / "c" / "out.txt";
    TTaskProbe probe;
    Run(probe, ptUp, kProbeDataType, U16(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(probe.Codes(), (std::vector<uint32_t>{1, 0}));

    // A folder that would have to be created inside a file.
    WriteFileBytes(dir_ / "plain", "x");
    const std::u16string noPath = U16(dir_.path()) + u"/bad\xD800.txt";  // a lone surrogate
    for (const std::u16string& name : {U16(dir_ / "plain" / "out.txt"), std::u16string(), noPath}) {
        TTaskProbe failing;
        EXPECT_EQ(Triples(Run(failing, ptUp, kProbeDataType, name)),
                  (std::vector<Triple>{{262, 0, 0}}));
    }
}

TEST_F(EngineTest, TheTaskFileIsDeletedAtTheEndWhenTheItemAsksForIt)
{
    for (int32_t procType : {ptUp, ptDown}) {
        const auto file = dir_ / "task.txt";
        // The file has content so that the download has a real file to open before the item asks
        // for its deletion.
        WriteFileBytes(file, "ID\r\n");
        TTaskProbe probe;
        probe.Total = 0;
        probe.DeleteTaskFile = true;
        Run(probe, procType, kProbeDataType, U16(file));
        EXPECT_EQ(probe.Codes(), (std::vector<uint32_t>{1, 0})) << procType;
        EXPECT_FALSE(std::filesystem::exists(file)) << procType;
    }
}

TEST_F(EngineTest, ImportFileIsLoadedWithTheCodePageOfItsMark)
{
    // The explicit length of 6 keeps the embedded NUL bytes, which would otherwise end the string
    // at the first \0.
    WriteFileBytes(dir_ / "utf16.txt", std::string("\xFF\xFE" "I\0D\0", 6));
    WriteFileBytes(dir_ / "plain.txt", "ID\r\n");
    std::filesystem::create_directory(dir_ / "folder.txt");
    struct Case {
        std::u16string name;
        int32_t dataType;
        int32_t codePage;
        int64_t streamSize;  // -1: no stream
        std::vector<uint32_t> codes;
    };
    const std::vector<uint32_t> emptyRun = {1, 0};
    // A mark in the file overrides the ?936 suffix. Without a suffix the code page is 0. A missing
    // file still runs the item with no stream. A folder or an unconvertible name stops the task at
    // 258 before the item is built, leaving the defaults -1 and -2.
    const Case cases[] = {
        {U16(dir_ / "utf16.txt") + u"?936", kProbeDataType, 1200, 6, emptyRun},
        {U16(dir_ / "plain.txt") + u"?936", kProbeDataType, 936, 4, emptyRun},
        {U16(dir_ / "plain.txt"), kProbeDataType, 0, 4, emptyRun},
        {U16(dir_ / "missing.txt") + u"?936", kProbeDataType, 936, -1, emptyRun},
        {U16(dir_ / "plain.txt"), 13, 0, -1, emptyRun},  // the clock needs no import file
        {U16(dir_ / "folder.txt"), kProbeDataType, 0, -2, {258}},
        {U16(dir_.path()) + u"/bad\xD800.txt", kProbeDataType, 0, -2, {258}},
    };
    // Registered only for the case that uses data type 13, which gets no stream even though the
    // file exists.
    ProbeItemRegistration asClock(13);
    for (const Case& c : cases) {
        TTaskProbe probe;
        probe.Total = 0;
        Run(probe, ptDown, c.dataType, c.name);
        EXPECT_EQ(probe.Codes(), c.codes);
        // The code page is checked only when the item ran (more than one code); otherwise the
        // default -1 must remain.
        EXPECT_EQ(probe.SeenFileCodePage, c.codes.size() > 1 ? c.codePage : -1);
        EXPECT_EQ(probe.SeenFileStreamSize, c.streamSize);
    }
}

TEST_F(EngineTest, EightBitFileNamesAreConvertedFromTheLocaleCharset)
{
    // The tests run in the C locale, whose character set the library takes as UTF-8.
    const auto file = dir_ / "f\xC3\xBCr.txt";
    TTaskProbe probe;
    // The path's UTF-8 bytes go through the 8-bit export, and the file must appear under the same
    // name written as a UTF-8 literal.
    const SDK_TASK task = SDK_ExecTaskA(scales_.Addr(0), ptUp, kProbeDataType,
                                        reinterpret_cast<const char*>(file.u8string().c_str()),
                                        &TTaskProbe::OnProgress, &probe);
    ASSERT_NE(task, SDK_NO_TASK);
    SDK_WaitForTask(task);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / u8"f\u00FCr.txt"));
}

TEST_F(EngineTest, StopAndWaitIgnoreHandlesThatAreNotRunning)
{
    SDK_StopTask(0);
    // Waiting on or stopping handles that were never issued must return without effect or error.
    for (SDK_TASK bogus : {SDK_TASK{0}, SDK_NO_TASK, SDK_TASK{12345}}) {
        SDK_WaitForTask(bogus);
        SDK_StopTask(bogus);
    }
    TTaskProbe probe;
    probe.Total = 0;
    const SDK_TASK task = Start(probe);
    ASSERT_NE(task, SDK_NO_TASK);
    SDK_WaitForTask(task);
    // After the first wait the task is no longer running, so this exercises the same ignore path
    // with a real handle.
    SDK_WaitForTask(task);  // ended: returns at once
    SDK_StopTask(task);
    // None of the calls above may leave a last-task error behind.
    EXPECT_EQ(SDK_GetLastTaskError(), 0);
}

// A host whose callback throws, or stops or awaits the task it reports for, or finalizes the library.
struct TMisbehavingHost : TTaskProbe {
    enum TMode { mThrow, mStopAll, mStopOwn, mWaitOwn, mFinalize } Mode = mThrow;
    // Written by the test thread once SDK_ExecTask returns, and read by the callback on the task
    // thread.
    std::atomic<SDK_TASK> Task{SDK_NO_TASK};
    // The exchange lets only the first report act; later reports are recorded and return.
    std::atomic<bool> Acted{false};

    static void SDK_CALL OnProgress(uint32_t Code, uint32_t Index, uint32_t Total, void* UserData)
    {
        // Recording first means the report that triggers the action is in the list too. In mThrow
        // every report throws after it has been recorded.
        TTaskProbe::OnProgress(Code, Index, Total, UserData);
        // The user data was passed as TTaskProbe*, so it is cast back through the base to reach
        // the host.
        auto* host = static_cast<TMisbehavingHost*>(static_cast<TTaskProbe*>(UserData));
        if (host->Mode == mThrow) throw std::runtime_error("host failure");
        if (host->Acted.exchange(true)) return;
        // The first report may come before SDK_ExecTask has returned the handle.
        while (host->Task == SDK_NO_TASK) std::this_thread::yield();
        switch (host->Mode) {
        case mStopAll: SDK_StopTask(0); break;
        case mStopOwn: SDK_StopTask(host->Task); break;
        case mFinalize: SDK_Finalize(); break;
        // This branch serves mWaitOwn, since mThrow has already returned above.
        default: SDK_WaitForTask(host->Task); break;
        }
    }
};

TEST_F(EngineTest, CallbacksThatThrowOrStopOrAwaitTheirOwnTaskDoNotHang)
{
    const std::vector<Triple> all = {{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {0, 2, 2}};
    struct Case {
        TMisbehavingHost::TMode mode;
        std::vector<Triple> reports;
        std::vector<uint16_t> sent;
    };
    // A throwing callback and a callback waiting on its own task still see the whole run. Stopping
    // or finalizing from the first report ends the task with nothing sent.
    const Case cases[] = {
        {TMisbehavingHost::mThrow, all, {0, 1}},
        {TMisbehavingHost::mWaitOwn, all, {0, 1}},
        {TMisbehavingHost::mStopAll, {{1, 0, 2}}, {}},
        {TMisbehavingHost::mStopOwn, {{1, 0, 2}}, {}},
        {TMisbehavingHost::mFinalize, {{1, 0, 2}}, {}},
    };
    for (const Case& c : cases) {
        // Clears the received frames so that ProbeParamsReceived sees only this case's frames.
        scales_[0].ClearReceived();
        TMisbehavingHost host;
        host.Mode = c.mode;
        host.Total = 2;
        host.Task = SDK_ExecTask(scales_.Addr(0), ptDown, kProbeDataType, u"", &TMisbehavingHost::OnProgress,
                                 static_cast<TTaskProbe*>(&host));
        ASSERT_NE(host.Task, SDK_NO_TASK);
        // A stopped task has left the running list already: wait for its thread instead.
        ASSERT_TRUE(task_threads::AwaitFor(10000)) << c.mode;
        EXPECT_EQ(Triples(host.ReportsCopy()), c.reports) << c.mode;
        EXPECT_EQ(ProbeParamsReceived(), c.sent) << c.mode;
        // Initializes the library again for the next case, which is needed after mFinalize has
        // finalized it from inside the callback.
        SDK_Initialize(0);
    }
}

}  // namespace
}  // namespace scalink::test
