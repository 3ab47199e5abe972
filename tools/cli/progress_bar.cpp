/*
 * Formats and shows a task's progress. Update runs on the task's thread and stores the counts
 * under lock_. On a terminal, the thread the constructor starts redraws the bar when the counts
 * have changed, at most every 100 ms. Otherwise Update itself prints a plain line when a new tenth
 * is reached. Finish stops and joins that thread before writing the last line, so the two never
 * write at the same time. The destructor also stops the thread but writes no final line.
 */
#include "progress_bar.h"

#include <algorithm>
#include <cinttypes>

namespace scalink::cli {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// A total of 0 counts as complete: 100%.
double Percent(uint64_t done, uint64_t total)
{
    return total == 0 ? 100.0 : 100.0 * static_cast<double>(done) / static_cast<double>(total);
}

double PerSecond(uint64_t done, double seconds)
{
    return seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
}

std::string Rate(uint64_t done, double seconds, ProgressUnit unit)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %s", PerSecond(done, seconds), unit == ProgressUnit::Packets ? "pkt/s" : "rec/s");
    return buf;
}

// "2.10 MB/s, 0:01 left" (MB of 10^6 bytes, as transfer rates are given); no time left before the
// first bytes or once all are done.
std::string ByteRate(uint64_t done, uint64_t total, double seconds, const char* separator)
{
    const double perSecond = PerSecond(done, seconds);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.2f MB/s", perSecond / 1e6);
    if (perSecond > 0 && done < total) {
        // The time left is rounded to whole seconds. For example, with 1,500,000 of 3,000,000
        // bytes done at 2.1e6 bytes per second, that gives 1.5e6 / 2.1e6 + 0.5 ≈ 1.21, so "0:01
        // left".
        const auto left = static_cast<uint64_t>(static_cast<double>(total - done) / perSecond + 0.5);
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%s%" PRIu64 ":%02" PRIu64 " left",
                      separator, left / 60, left % 60);
    }
    return buf;
}

// "1.50/3.00 MiB", or KiB for files below one MiB.
std::string ByteCounts(uint64_t done, uint64_t total)
{
    // Both counts use the unit chosen by the total, so "done" and "total" read alike.
    const bool mebi = total >= (1u << 20);
    const double unit = mebi ? 1048576.0 : 1024.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f/%.2f %s", static_cast<double>(done) / unit,
                  static_cast<double>(total) / unit, mebi ? "MiB" : "KiB");
    return buf;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool terminal, std::string label, ProgressUnit unit)
    : out_(out), terminal_(terminal), label_(std::move(label)), unit_(unit)
{
    // The drawing thread is only started for a terminal. Plain output is written by Update on the
    // task's thread.
    if (terminal_) drawer_ = std::thread(&ProgressBar::DrawWhileRunning, this);
}

ProgressBar::~ProgressBar() { StopDrawing(); }

void ProgressBar::DrawWhileRunning()
{
    std::unique_lock guard(lock_);
    while (!stopping_) {
        // Waits up to 100 ms, or ends early once stopping_ is set. The predicate covers wakeups
        // that arrive before the wait starts.
        wake_.wait_for(guard, kRedrawEvery, [this] { return stopping_; });
        if (stopping_ || !changed_) continue;
        changed_ = false;
        // \r returns to the start of the line, and \x1b[K clears whatever is left of a longer
        // earlier line.
        const std::string line = "\r" + label_ + " " + BarLine(done_, total_, Elapsed(), 30, unit_) + "\x1b[K";
        guard.unlock();  // the task may report on while the terminal takes the line
        std::fputs(line.c_str(), out_);
        std::fflush(out_);
        guard.lock();
    }
}

// This can run twice, from Finish and then from the destructor. Setting the flag is harmless, and
// the join happens only while the thread is joinable.
void ProgressBar::StopDrawing()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (drawer_.joinable()) drawer_.join();
}

double ProgressBar::Elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string ProgressBar::BarLine(uint64_t done, uint64_t total, double seconds, int width, ProgressUnit unit)
{
    // The fraction is capped at 1, so a done count above total cannot overrun the width. A total
    // of 0 draws a full bar.
    const double fraction =
        total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    // With width 30 and 500 of 1000 done, this gives 15 '#' and 15 '.'.
    const int filled = static_cast<int>(fraction * width);
    std::string line = "[";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(width - filled), '.');
    line += ']';
    char counts[96];
    if (unit == ProgressUnit::Bytes) {
        std::snprintf(counts, sizeof counts, " %s %5.1f%%  ", ByteCounts(done, total).c_str(),
                      Percent(done, total));
        return line + counts + ByteRate(done, total, seconds, "  ");
    }
    // The counts are padded to 6 columns so the redrawn line keeps its length as they grow.
    std::snprintf(counts, sizeof counts, " %6" PRIu64 "/%-6" PRIu64 " %5.1f%%  ", done, total,
                  Percent(done, total));
    return line + counts + Rate(done, seconds, unit);
}

std::string ProgressBar::PlainLine(uint64_t done, uint64_t total, double seconds, ProgressUnit unit)
{
    char counts[96];
    if (unit == ProgressUnit::Bytes) {
        std::snprintf(counts, sizeof counts, "%s (%.1f%%), ", ByteCounts(done, total).c_str(),
                      Percent(done, total));
        return counts + ByteRate(done, total, seconds, ", ");
    }
    std::snprintf(counts, sizeof counts, "%" PRIu64 "/%" PRIu64 " %s (%.1f%%), ", done, total,
                  unit == ProgressUnit::Packets ? "packets" : "records", Percent(done, total));
    return counts + Rate(done, seconds, unit);
}

void ProgressBar::Update(uint64_t done, uint64_t total)
{
    std::lock_guard guard(lock_);
    const auto now = std::chrono::steady_clock::now();
    // The rate counts from the task's start report, not from the identity request before it.
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    done_ = done;
    total_ = total;
    lastUpdate_ = now;
    if (terminal_) {
        changed_ = true;
        return;
    }
    // For example, 250 of 1000 done gives tenth 2. A line is printed once per new tenth. 10 and
    // above, including a total of 0, is left for Finish's line.
    const int tenth =
        total == 0 ? 10 : static_cast<int>(10.0 * static_cast<double>(done) / static_cast<double>(total));
    if (tenth == lastTenth_ || tenth >= 10) return;
    lastTenth_ = tenth;
    std::fprintf(out_, "%s %s\n", label_.c_str(), PlainLine(done, total, Elapsed(), unit_).c_str());
    std::fflush(out_);
}

void ProgressBar::Finish()
{
    StopDrawing();
    std::lock_guard guard(lock_);
    // The rate up to the last record, not up to the moment the task's end was seen.
    const double seconds = started_ ? std::chrono::duration<double>(lastUpdate_ - start_).count() : 0.0;
    // On a terminal the last drawn line is overwritten with the final counts and then ended.
    if (terminal_) {
        std::fprintf(out_, "\r%s %s\x1b[K\n", label_.c_str(),
                     BarLine(done_, total_, seconds, 30, unit_).c_str());
    } else {
        std::fprintf(out_, "%s %s\n", label_.c_str(), PlainLine(done_, total_, seconds, unit_).c_str());
    }
    std::fflush(out_);
}

}  // namespace scalink::cli
