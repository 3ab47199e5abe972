// Firmware files against an emulated scale: the packets of each kind and the file the scale put
// together with its MD5, the size and name checks before anything is sent, silence after the
// closing packet and after a chunk, answers for other packets, and the data cache of the main
// firmware.
#include "integration/file_transfer_fixture.h"

#include "items/md5_text.h"
#include "protocol/sttp_frame.h"
#include "tools/scalesim/generic_handlers.h"
#include "tools/scalesim/sim_dumper.h"

namespace scalink::test {
namespace {

using sim::TSimFault;

class FirmwareTest : public FileTransferTest {};

struct FirmwareKind {
    int32_t DataType;
    uint16_t Cmd;
    const char* Name;
    size_t Size;
};

TEST_F(FirmwareTest, PacketsAndTheFileTheScaleKeeps)
{
    // The main firmware at the smallest size (a multiple of 1024: no short chunk), the others with
    // a short last chunk; names in other letter cases, the printer's "C_" in a folder name.
    const FirmwareKind kinds[] = {
        {4097, 0xDFA1, "x_zel_rv2_main.zel", 204800},
        {4098, 0xDFAD, "ZEL_AD_Module7.BIN", 31000},
        {4099, 0xDFA2, "C_print/module.Bin", 45000},
    };
    for (const FirmwareKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        ForgetReceived();
        const std::string content = PatternBytes(kind.Size);
        const auto file = PatternFile(kind.Name, kind.Size);
        const uint32_t chunks = static_cast<uint32_t>((kind.Size + 1023) / 1024);
        const uint32_t total = chunks + 2;

        const auto reports = RunTask(ptDown, kind.DataType, file);
        ASSERT_EQ(reports.size(), total + 2);
        EXPECT_EQ(reports.front(), TTriple(1, 0, total));
        EXPECT_EQ(reports[1], TTriple(1, 1, total));
        EXPECT_EQ(Last(reports), TTriple(0, total, total));

        const auto frames = Received(kind.Cmd);
        ASSERT_EQ(frames.size(), total);
        const uint32_t size = static_cast<uint32_t>(kind.Size);
        EXPECT_EQ(frames[0].Data,
                  (TMyBytes{uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)}));
        for (uint32_t k = 0; k < total; ++k) {
            EXPECT_EQ(frames[k].Head.Param, k);
            EXPECT_EQ(frames[k].Head.DeviceID, scales_[0].DeviceNumber());
            EXPECT_EQ(frames[k].Head.PackageNO, 0);
        }
        EXPECT_EQ(frames[1].Data, Bytes(content.substr(0, 1024)));
        EXPECT_EQ(frames[chunks].Data, Bytes(content.substr((chunks - 1) * 1024)));
        EXPECT_EQ(frames[total - 1].Data, Bytes(Md5Text(Bytes(content))));
        EXPECT_EQ(Held(kind.DataType), Bytes(content));
    }
    // What --dump writes: the file as the scale holds it, beside its MD5.
    ASSERT_TRUE(sim::DumpScale(scales_[0], dir_ / "dump"));
    const auto folder = dir_ / "dump" / scales_[0].Address() / "firmware";
    EXPECT_EQ(ReadFileBytes(folder / "firmware.bin"), PatternBytes(204800));
    EXPECT_EQ(ReadFileBytes(folder / "firmware.bin.md5"), Md5Text(Bytes(PatternBytes(204800))) + "  firmware.bin\n");
}

struct CheckCase {
    int32_t DataType;
    const char* Name;
    size_t Size;
    uint32_t Code;  // 0: accepted
};

TEST_F(FirmwareTest, SizeAndNameChecksComeFirst)
{
    const CheckCase cases[] = {
        {4097, "ZEL_RV2_a.ZEL", 204799, 290},
        {4097, "fw_zel_rv2_x.zel", 204800, 0},
        {4097, "ZEL_RV2_a.ZEL", 3145728, 0},
        {4097, "ZEL_RV2_a.ZEL", 3145729, 291},
        {4097, "ZEL_RV2_a.BIN", 204800, 292},
        {4097, "RV2_a.ZEL", 204800, 292},
        {4097, "ZEL_RV2_dir/fw.ZEL", 204800, 292},  // the folder does not count
        {4097, "ZEL_RV2_a.ZEL.bak", 204800, 292},
        {4097, "bad.txt", 100, 290},      // smallest size before the name
        {4097, "bad.txt", 3145729, 291},  // largest size before the name
        {4098, "ZEL_AD_Module.Bin", 30719, 290},
        {4098, "zel_ad_module.bin", 30720, 0},
        {4098, "ZEL_AD_Module.Bin", 51200, 0},
        {4098, "ZEL_AD_Module.Bin", 51201, 291},
        {4098, "AD_Module.Bin", 40000, 292},
        {4099, "C_printer.bin", 40959, 290},
        {4099, "C_printer.bin", 40960, 0},
        {4099, "c_dir/printer.BIN", 153600, 0},  // the whole path counts
        {4099, "C_printer.bin", 153601, 291},
        {4099, "printer.bin", 50000, 289},
        {4099, "C_printer.hex", 50000, 289},
    };
    for (const CheckCase& check : cases) {
        SCOPED_TRACE(std::string(check.Name) + " " + std::to_string(check.Size));
        ForgetReceived();
        const auto reports = RunTask(ptDown, check.DataType, PatternFile(check.Name, check.Size));
        const uint32_t total = static_cast<uint32_t>((check.Size + 1023) / 1024) + 2;
        if (check.Code == 0) {
            EXPECT_EQ(Last(reports), TTriple(0, total, total));
            continue;
        }
        EXPECT_EQ(reports, (std::vector<TTriple>{{1, 0, total}, {check.Code, 0, total}}));
        EXPECT_TRUE(Received(0xDFA1).empty() && Received(0xDFAD).empty() && Received(0xDFA2).empty());
    }
}

TEST_F(FirmwareTest, MissingFileIsTooSmall)
{
    EXPECT_EQ(RunTask(ptDown, 4097, U16(dir_ / "ZEL_RV2_none.ZEL")),
              (std::vector<TTriple>{{1, 0, 2}, {290, 0, 2}}));
}

TEST_F(FirmwareTest, OnlyTheClosingPacketToleratesSilence)
{
    TSDKTimeOutParams timeouts = ShortTimeOuts();
    timeouts.SyncTryCount = 1;
    SetTimeOutParams(timeouts);
    const auto file = PatternFile("ZEL_AD_Module.Bin", 30720);  // 30 chunks: the closing packet is 31
    TSimFault silent = TSimFault::Drop(0xDFAD, 4);
    silent.Param = 31;
    scales_[0].Faults().Add(silent);
    EXPECT_EQ(Last(RunTask(ptDown, 4098, file)), TTriple(0, 32, 32));

    scales_[0].Faults().Clear();
    silent.Times = 5;
    scales_[0].Faults().Add(silent);
    EXPECT_EQ(Last(RunTask(ptDown, 4098, file)), TTriple(279, 32, 32));

    scales_[0].Faults().Clear();
    TSimFault silentChunk = TSimFault::Drop(0xDFAD);
    silentChunk.Param = 3;
    scales_[0].Faults().Add(silentChunk);
    EXPECT_EQ(Last(RunTask(ptDown, 4098, file)), TTriple(280, 4, 32));
}

TEST_F(FirmwareTest, AnswersForOtherPackets)
{
    const auto ad = PatternFile("ZEL_AD_Module.Bin", 30720);
    // The modules wait past a few answers to older packets; the count starts again after each
    // confirmation, so two before every right answer never add up ...
    scales_[0].SetHandler(0xDFAD, sim::StaleThenAckHandler(2));
    EXPECT_EQ(Last(RunTask(ptDown, 4098, ad)), TTriple(0, 32, 32));
    // ... and 263 ends the task when they keep coming.
    scales_[0].SetHandler(0xDFAD, sim::StaleThenAckHandler(7));
    EXPECT_EQ(RunTask(ptDown, 4098, ad), (std::vector<TTriple>{{1, 0, 32}, {263, 1, 32}}));
    scales_[0].SetHandler(0xDFAD, {});

    // The main firmware ends with 263 rather than silently when packet 5 is only ever answered for
    // packet 4 (waited past a few times, as an echo could be) or at once for packet 6.
    const auto main = PatternFile("ZEL_RV2_a.ZEL", 204800);
    for (int by : {1, -1}) {
        scales_[0].Faults().Clear();
        TSimFault stale = TSimFault::StaleParam(0xDFA1, by);
        stale.Param = 5;
        scales_[0].Faults().Add(stale);
        EXPECT_EQ(Last(RunTask(ptDown, 4097, main)), TTriple(263, 6, 202)) << by;
        EXPECT_TRUE(Held(4097).empty()) << by;
    }
    // Every answer sent twice: each echo of the packet before is waited past.
    scales_[0].Faults().Clear();
    scales_[0].Faults().Add(TSimFault::Duplicate(1.0));
    EXPECT_EQ(Last(RunTask(ptDown, 4097, main)), TTriple(0, 202, 202));
    EXPECT_FALSE(Held(4097).empty());
}

TEST_F(FirmwareTest, RefusedChunkAndWrongChecksumEndTheTask)
{
    const auto file = PatternFile("ZEL_AD_Module.Bin", 30720);
    scales_[0].Faults().Add(TSimFault::Error(7, 0xDFAD));
    EXPECT_EQ(RunTask(ptDown, 4098, file), (std::vector<TTriple>{{1, 0, 32}, {271, 1, 32}}));

    // A chunk altered on its way: the scale's MD5 check fails and keeps nothing.
    scales_[0].Faults().Clear();
    TSimFault corrupt;
    corrupt.Kind = sim::TSimFaultKind::PatchData;
    corrupt.Side = sim::TSimFaultSide::Request;
    corrupt.Cmd = 0xDFAD;
    corrupt.Param = 9;
    corrupt.Value = 10;
    corrupt.Bytes = {0xEE};
    scales_[0].Faults().Add(corrupt);
    EXPECT_EQ(Last(RunTask(ptDown, 4098, file)), TTriple(274, 32, 32));
    EXPECT_TRUE(Held(4098).empty());
}

TEST_F(FirmwareTest, DataCacheOfTheMainFirmware)
{
    const std::string content = PatternBytes(204801);
    const auto in = PatternFile("ZEL_RV2_cache.ZEL", 204801);
    const auto out = U16(dir_ / "cache" / "fw.bin");
    ASSERT_EQ(SDK_GetDataCacheW(in.c_str(), out.c_str(), 4097), 1);
    TMyBytes expected = TSttpProtocol::Package(0xF400, 0, 0xDFA1, 0, 0, TMyBytes{0, 3, 0x20, 1});
    for (uint16_t k = 1; k <= 201; ++k) {
        const TMyBytes chunk = Bytes(content.substr((k - 1) * 1024u, 1024));
        const TMyBytes packet = TSttpProtocol::Package(0xF400, 0, 0xDFA1, k, 0, chunk);
        expected.insert(expected.end(), packet.begin(), packet.end());
    }
    const TMyBytes closing =
        TSttpProtocol::Package(0xF400, 0, 0xDFA1, 202, 0, Bytes(Md5Text(Bytes(content))));
    expected.insert(expected.end(), closing.begin(), closing.end());
    EXPECT_EQ(Bytes(ReadFileBytes(dir_ / "cache" / "fw.bin")), expected);

    // Below the smallest size nothing is written and the cache fails; the name is not checked.
    const auto small = PatternFile("small.bin", 204799);
    const auto smallOut = U16(dir_ / "small.cache");
    EXPECT_EQ(SDK_GetDataCacheW(small.c_str(), smallOut.c_str(), 4097), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "small.cache"));
    // The other file kinds have no data cache.
    for (const int32_t dataType : {4096, 4098, 4099, 4103, 12288}) {
        EXPECT_EQ(SDK_GetDataCacheW(in.c_str(), smallOut.c_str(), dataType), 0) << dataType;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "small.cache")) << dataType;
    }
}

}  // namespace
}  // namespace scalink::test
