// Keeps DIR/<scale address>/ (DIR/<address>_<UDP port>/ for a scale not on port 7001) showing what each scale of a simulator holds (the writers are in
// dump_writers.h): every scale is dumped when the dumper starts, again once its records have stayed
// unchanged for a moment after a change (so a transfer in progress is not dumped packet by packet),
// and a last time when the dumper stops.
#pragma once

#include "tools/scalesim/simulator.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace scalink::sim {

// The folder of a scale's dump: its address, with its UDP port when that is not 7001 (scales that
// share an address differ by port).
std::string DumpFolderName(const TSimScale& scale);

// Writes the dump of one scale into dir/DumpFolderName(scale)/ now: one folder per kind that holds records,
// folders of kinds that hold none any more removed. False when some writer failed (each failure is
// logged; the other kinds are still written).
bool DumpScale(TSimScale& scale, const std::filesystem::path& dir, const TSimLog& log = {});

class TSimDumper {
public:
    // Creates dir and dumps every scale once; throws std::filesystem::filesystem_error when dir cannot
    // be created.
    TSimDumper(TSimulator& simulator, std::filesystem::path dir, TSimLog log = {}, int quietMs = 250);
    ~TSimDumper();
    TSimDumper(const TSimDumper&) = delete;
    TSimDumper& operator=(const TSimDumper&) = delete;

    // Dumps the scales changed since their last dump and ends the watch.
    void Stop();

private:
    void Run();
    // Dumps the scales whose store changed since their last dump: all of them, or only those that
    // stayed unchanged since the previous look.
    void DumpChanged(bool quietOnly);

    TSimulator& simulator_;
    std::filesystem::path dir_;
    TSimLog log_;
    int quietMs_;

    std::vector<uint64_t> dumped_, seen_;  // store versions per scale index (watch thread only)

    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace scalink::sim
