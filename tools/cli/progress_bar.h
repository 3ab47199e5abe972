// Task progress on the terminal: a bar redrawn in place (done/total, percentage, rate; for files in
// bytes also the time left), or, when the output is not a terminal, one plain line per tenth of the
// work and one at the end. The bar is drawn by a thread of its own, ten times a second: the task's
// thread only hands over the counts, so a slow terminal (a remote one, a console emulated under
// Wine) never holds up the transfer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace scalink::cli {

// What the counts of a bar are: records of a table, bytes of a file, or the packets of a file whose
// bytes per packet the bar does not know.
enum class ProgressUnit { Records, Bytes, Packets };

class ProgressBar {
public:
    ProgressBar(std::FILE* out, bool terminal, std::string label, ProgressUnit unit = ProgressUnit::Records);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Called from the task's thread with the counts of a progress report (code 1).
    void Update(uint64_t done, uint64_t total);
    // Ends the bar's line (terminal) or writes the final plain line.
    void Finish();

    // Records: "[#####.....]   500/1000  50.0%  250 rec/s" in width columns for the bar itself
    // (packets: "pkt/s").
    // Bytes:   "[#####.....]  1.50/3.00 MiB  50.0%  2.10 MB/s  0:01 left".
    static std::string BarLine(uint64_t done, uint64_t total, double seconds, int width,
                               ProgressUnit unit = ProgressUnit::Records);
    // "500/1000 records (50.0%), 250 rec/s", "5/10 packets (50.0%), 20 pkt/s" or
    // "1.50/3.00 MiB (50.0%), 2.10 MB/s, 0:01 left".
    static std::string PlainLine(uint64_t done, uint64_t total, double seconds,
                                 ProgressUnit unit = ProgressUnit::Records);

private:
    double Elapsed() const;
    void DrawWhileRunning();
    void StopDrawing();

    std::FILE* out_;
    bool terminal_;
    std::string label_;
    ProgressUnit unit_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastUpdate_{};
    std::mutex lock_;
    std::condition_variable wake_;
    uint64_t done_ = 0;
    uint64_t total_ = 0;
    int lastTenth_ = -1;
    bool started_ = false;
    bool changed_ = false;   // counts not drawn yet
    bool stopping_ = false;  // the drawing thread is to end
    std::thread drawer_;     // terminal only
};

}  // namespace scalink::cli
