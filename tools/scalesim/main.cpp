// scalesim: emulated label scales on loopback addresses, for trying Scalink without hardware.
//   scalesim --scale 127.0.0.11 --scale 127.0.0.12 --board-type 1 --firmware-version 0x1500 --code-page 936
//   scalesim --count 3 --first 127.0.0.11 --fault delay=200,cmd=0x6551
//   scalesim --count 3 --first 127.0.0.1 --udp-port 17011 --port-step 10   (one address, ports apart)
//   scalesim --scale 127.0.0.11 --dump /tmp/scales
// Runs until interrupted (or --run-for seconds, or with --stop-at-eof until its standard input ends)
// and logs every frame it receives. With --dump, what
// each scale holds is written under DIR/<address>/ shortly after it changes (pictures, texts, records).
#include "support/ip_address.h"
#include "support/local_time.h"
#include "support/stream.h"
#include "tools/scalesim/record_log_seed.h"
#include "tools/scalesim/scale_layout.h"
#include "tools/scalesim/scale_file_handlers.h"
#include "tools/scalesim/sim_dumper.h"
#include "tools/scalesim/simulator.h"
#include "tools/scalesim/stop_request.h"
#include "tools/scalesim/weight_handlers.h"

#include <CLI/CLI.hpp>
#include <scalink/scalink.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

using namespace scalink;
using namespace scalink::sim;

namespace {

// Searches go to this port of a section address, whatever port the scales listen on.
constexpr uint16_t kSearchPort = 7001;

// Serialises PrintLine calls from the simulator's event-loop threads so that their lines do not
// interleave.
std::mutex g_outputLock;

void PrintLine(const std::string& line)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the current second, added to the local hh:mm:ss that time_t alone cannot
    // carry.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::tm local = LocalTimeOf(seconds);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
    // The stamp is built before the lock is taken, so only the write itself is serialised.
    std::lock_guard guard(g_outputLock);
    std::cout << stamp << ' ' << line << std::endl;
}

// Accepts decimal or 0x... for the numbers people copy from scale menus.
template <typename T>
CLI::Option* AddNumber(CLI::App& app, const std::string& name, T& target, const std::string& help)
{
    // Parses through a string instead of T directly, so hexadecimal and range errors are reported
    // under the option's name.
    return app.add_option_function<std::string>(
               name,
               [&target, name](const std::string& text) {
                   char* end = nullptr;
                   errno = 0;
                   // Base 0 takes decimal, 0x-prefixed hexadecimal and 0-prefixed octal; errno
                   // reports values beyond long long.
                   const long long value = std::strtoll(text.c_str(), &end, 0);
                   // Trailing characters left at end, such as "12ab", are rejected, as is any
                   // value outside T's range, for example 300 for a uint8_t field.
                   if (errno || *end || value < static_cast<long long>(std::numeric_limits<T>::min()) ||
                       value > static_cast<long long>(std::numeric_limits<T>::max()))
                       throw CLI::ValidationError(name, "not a number in range: " + text);
                   target = static_cast<T>(value);
               },
               help)
        ->type_name("N");
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"scalesim: emulated label-printing scales on loopback addresses", "scalesim"};
    app.set_version_flag("--version", std::string("scalesim ") + SCALINK_VERSION_STRING, "print the version and exit");
    // Every option below fills these two; each scale later starts from a copy of base, so the
    // values apply to all scales.
    TScaleLayout layout;
    TSimScaleConfig base;
    std::vector<std::string> faultTexts;
    bool quiet = false, noSection = false, stopAtEof = false;
    double runFor = 0;
    std::string dumpDir;

    app.add_option("--scale", layout.Scales,
                   "one scale at ADDR (repeat for more); with :PORT it takes UDP PORT and TCP PORT+1")
        ->type_name("ADDR[:PORT]");
    app.add_option("--count", layout.Count, "number of scales on consecutive addresses from --first")
        ->check(CLI::Range(1, 250));
    app.add_option("--first", layout.First, "first address for --count")->capture_default_str();
    AddNumber(app, "--udp-port", layout.UdpPort, "UDP port of a scale given without one (7001)");
    AddNumber(app, "--tcp-port", layout.TcpPort, "TCP port of a scale given without one (default: its UDP port + 1)");
    app.add_option("--port-step", layout.PortStep,
                   "scale i (from 0) listens on --udp-port + i*N and --tcp-port + i*N; the --count scales then "
                   "all share the --first address (the way to serve several scales on Windows)")
        ->check(CLI::Range(1, 1000))->type_name("N");
    // The flag's callback writes directly into the shared config instead of into a separate bool.
    app.add_flag("--no-broadcast", [&](int64_t) { base.ListenBroadcast = false; }, "do not listen on 127.255.255.255");
    app.add_flag("--no-section", noSection,
                 "do not serve the x.y.z.255 address of the scales' sections (on UDP port 7001, where searches go)");

    // Identity options write into base.Identity, so every scale reports the same identity, apart
    // from the fields described as derived from the address.
    TSimIdentity& id = base.Identity;
    app.add_option("--device-no", id.DeviceNo, "device number text (default: made from the address)");
    AddNumber(app, "--board-type", id.BoardType, "board type");
    AddNumber(app, "--firmware-version", id.Version, "firmware version the scales report, e.g. 0x1500");
    AddNumber(app, "--code-page", id.CodePage, "code page of the scale's text, e.g. 936");
    AddNumber(app, "--language", id.Language, "language id");
    AddNumber(app, "--key-type", id.KeyType, "keyboard type");
    AddNumber(app, "--unit-price-dot", id.UnitPriceDot, "decimals of unit prices");
    AddNumber(app, "--weight-dot", id.WeightDot, "decimals of weights");
    AddNumber(app, "--plu-storage", id.PLUStorage, "PLU capacity");
    AddNumber(app, "--print-length", id.PrintLength, "printed length in metres");
    AddNumber(app, "--label-page", id.LabelPage, "printed label count");
    AddNumber(app, "--ethernet-mode", id.EthernetMode, "ethernet mode");
    app.add_option("--mac", id.MacAddr, "MAC address text (default: made from the address)");
    app.add_option("--fault", faultTexts,
                   "fault for every scale: KIND[=VALUE][,cmd=N][,param=N][,skip=N][,times=N][,every=N][,chance=P][,request]; "
                   "KIND is drop, silence, delay, truncate, bad-crc, corrupt, bad-flag, patch, short, stale-param, fixed-param, error, "
                   "dup; or random network faults loss=P,dup=P,delay=MS (P a probability from 0 to 1)")
        ->type_name("SPEC");
    std::optional<uint64_t> seed;
    app.add_option("--seed", seed, "seed of the random faults, for repeatable runs (default: a new one each run)")
        ->type_name("N");
    size_t sales = 0, priceChanges = 0, operationLog = 0;
    app.add_option("--sales", sales, "sale records every scale starts with (made up, realistic)")->type_name("N");
    app.add_option("--price-changes", priceChanges, "price changes every scale's log starts with (made up)")->type_name("N");
    std::string logArchive, database;
    app.add_option("--log-archive", logArchive, "file every scale hands out as its zipped log archive")
        ->check(CLI::ExistingFile)->type_name("FILE");
    app.add_option("--database", database, "file every scale hands out as its database file")
        ->check(CLI::ExistingFile)->type_name("FILE");
    int64_t weight = 0;
    app.add_option("--weight", weight, "grams on every scale's platter (negative: below zero)")->type_name("GRAMS");
    app.add_option("--operation-log", operationLog, "operation-log records every scale starts with (made up)")->type_name("N");
    app.add_flag("--quiet", quiet, "log only start and stop");
    app.add_option("--dump", dumpDir, "keep files showing what each scale holds in DIR/<address>/")->type_name("DIR");
    app.add_option("--run-for", runFor, "stop after this many seconds (default: until interrupted)");
    app.add_flag("--stop-at-eof", stopAtEof,
                 "stop also when standard input ends (for a parent program that cannot send Ctrl-C: it closes "
                 "the pipe)");
    // Returns from main on a parse error, --help or --version, before anything is loaded or bound.
    CLI11_PARSE(app, argc, argv);

    // Without --seed a fresh seed is drawn; it is printed when faults are active so the run can be
    // repeated.
    if (!seed) seed = std::random_device{}();
    TMemoryStream logArchiveContent, databaseContent;
    // Both files are read into memory once, before any scale exists, and each scale gets the same
    // bytes. A read failure ends with exit code 2, the code for bad arguments or input.
    try {
        if (!logArchive.empty()) logArchiveContent.LoadFromFile(logArchive);
        if (!database.empty()) databaseContent.LoadFromFile(database);
    } catch (const std::exception& e) {
        std::cerr << "scalesim: " << e.what() << "\n";
        return 2;
    }

    std::vector<TSimFault> faults;
    for (const std::string& text : faultTexts) {
        std::string error;
        // One --fault text can yield several faults, for example random loss and delay together;
        // all are appended, and the first bad text ends the program.
        const auto parsed = ParseFaults(text, &error);
        if (!parsed) {
            std::cerr << "scalesim: --fault " << text << ": " << error << "\n";
            return 2;
        }
        faults.insert(faults.end(), parsed->begin(), parsed->end());
    }
    if (!dumpDir.empty()) {
        std::error_code error;
        // Missing parent folders are created too. is_directory catches a path that already exists
        // as a plain file, which create_directories does not report as an error.
        std::filesystem::create_directories(dumpDir, error);
        if (error || !std::filesystem::is_directory(dumpDir)) {
            std::cerr << "scalesim: --dump " << dumpDir << ": not a folder that can be written\n";
            return 2;
        }
    }
    std::string layoutError;
    // Produces each scale's address and ports from --scale, --count, --first and the port options;
    // contradictory options end here with exit code 2.
    const auto places = LayOutScales(layout, &layoutError);
    if (!places) {
        std::cerr << "scalesim: " << layoutError << "\n";
        return 2;
    }

    // Ctrl-C stops the scales below, before the process ends.
    CatchStopRequests();
    if (stopAtEof) StopAtEndOfInput();

    // One event loop per processor serves every scale; no thread per scale.
    TSimulator simulator(quiet ? TSimLog{} : TSimLog{PrintLine}, std::max(1u, std::thread::hardware_concurrency()));
    std::set<uint32_t> sections;
    try {
        for (const TScalePlace& place : *places) {
            // Each scale starts from a copy of base, so changes made here do not carry over to the
            // next scale.
            TSimScaleConfig config = base;
            config.Address = place.Address;
            config.UdpPort = place.UdpPort;
            config.TcpPort = place.TcpPort;
            config.RecordReceived = false;  // nobody asks; a long run would only grow
            TSimScale& scale = simulator.AddScale(config);
            // Every scale gets its own copy of each fault.
            for (const TSimFault& fault : faults) scale.Faults().Add(fault);
            // Each scale draws from its own sequence, so a run repeats whatever order frames arrive in.
            const uint64_t port = place.UdpPort == 7001 ? 0 : place.UdpPort;
            // The address takes the low 32 bits and the port the high 32. Multiplying by an odd
            // constant is one-to-one modulo 2^64, and so is XOR with the seed, so scales with
            // different address-and-port pairs never share a fault sequence.
            scale.Faults().Seed(*seed ^ ((uint64_t{scale.Addr()} | port << 32) * 0x9E3779B97F4A7C15ull));
            // The seeded records, weight and files are placed before the event loops see any
            // request for this scale.
            SeedSales(scale, sales);
            SeedPriceChanges(scale, priceChanges);
            SeedOperationLog(scale, operationLog);
            SetWeight(scale, weight);
            SetScaleFile(scale, kKindLogArchive, logArchiveContent.Bytes());
            SetScaleFile(scale, kKindDatabase, databaseContent.Bytes());
            sections.insert(scale.Addr() | 0xFFu);
        }
    } catch (const std::exception& e) {
        std::cerr << "scalesim: " << e.what() << "\n";
        return 1;
    }
    std::string served;
    for (uint32_t section : sections) {
        // With --no-section the loop ends at once and no section is served.
        if (noSection) break;
        const std::string text = AddrToText8(section);
        // A section that cannot be bound only gets a warning line; the scales keep running,
        // reachable by their own addresses.
        if (simulator.ServeSection(text, kSearchPort))
            served += " " + text + ":" + std::to_string(kSearchPort);
        else
            PrintLine("section " + text + ":" + std::to_string(kSearchPort) +
                      " is taken (by another process; under Wine by anything on that port): searches sent there do "
                      "not reach these scales");
    }
    std::unique_ptr<TSimDumper> dumper;
    if (!dumpDir.empty()) {
        try {
            // Created only after every scale is added and every section served; a failure here
            // ends with exit code 1, the code for setup failures rather than bad arguments.
            dumper = std::make_unique<TSimDumper>(simulator, dumpDir, PrintLine);
        } catch (const std::exception& e) {
            std::cerr << "scalesim: --dump " << dumpDir << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::string list;
    for (const TScalePlace& place : *places) list += (list.empty() ? " " : ", ") + PlaceText(place);
    // The seed only matters when there are faults, so it is printed only then.
    if (!faults.empty()) PrintLine("faults seeded with --seed " + std::to_string(*seed));
    // One summary line lists every scale, the sections served, whether broadcast is heard and the
    // dump folder.
    PrintLine("ready: " + std::to_string(places->size()) + " scale(s):" + list +
              (served.empty() ? "" : "; sections:" + served) +
              (base.ListenBroadcast ? "; broadcast 127.255.255.255" : "") + (dumper ? "; dump in " + dumpDir : ""));

    // A runFor of 0 waits until Ctrl-C or, with --stop-at-eof, until standard input ends.
    WaitForStopRequest(runFor);
    // The scales are stopped before the dumper, so the dumper stops last.
    simulator.Stop();
    if (dumper) dumper->Stop();
    PrintLine("stopped");
    return 0;
}
