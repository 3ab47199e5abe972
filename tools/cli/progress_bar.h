// Task progress on the terminal: a bar redrawn in place (records done/total, percentage, rate),
// or, when the output is not a terminal, one plain line per tenth of the work and one at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace scalink::cli {

class ProgressBar {
public:
    ProgressBar(std::FILE* out, bool terminal, std::string label);

    // Called from the task's thread with the counts of a progress report (code 1).
    void Update(uint32_t done, uint32_t total);
    // Ends the bar's line (terminal) or writes the final plain line.
    void Finish();

    // "[#####.....]   500/1000  50.0%  250 rec/s" in width columns for the bar itself.
    static std::string BarLine(uint32_t done, uint32_t total, double seconds, int width);
    // "500/1000 records (50.0%), 250 rec/s".
    static std::string PlainLine(uint32_t done, uint32_t total, double seconds);

private:
    double Elapsed() const;

    std::FILE* out_;
    bool terminal_;
    std::string label_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDraw_{};
    std::chrono::steady_clock::time_point lastUpdate_{};
    std::mutex lock_;
    uint32_t done_ = 0;
    uint32_t total_ = 0;
    int lastTenth_ = -1;
    bool drawn_ = false;
    bool started_ = false;
};

}  // namespace scalink::cli
