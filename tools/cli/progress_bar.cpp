#include "progress_bar.h"

#include <algorithm>

namespace scalink::cli {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

double Percent(uint32_t done, uint32_t total) { return total == 0 ? 100.0 : 100.0 * done / total; }

std::string Rate(uint32_t done, double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f rec/s", seconds > 0 ? done / seconds : 0.0);
    return buf;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool terminal, std::string label)
    : out_(out), terminal_(terminal), label_(std::move(label))
{
}

double ProgressBar::Elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string ProgressBar::BarLine(uint32_t done, uint32_t total, double seconds, int width)
{
    const double fraction = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / total);
    const int filled = static_cast<int>(fraction * width);
    std::string line = "[" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
    char counts[64];
    std::snprintf(counts, sizeof counts, " %6u/%-6u %5.1f%%  ", done, total, Percent(done, total));
    return line + counts + Rate(done, seconds);
}

std::string ProgressBar::PlainLine(uint32_t done, uint32_t total, double seconds)
{
    char counts[64];
    std::snprintf(counts, sizeof counts, "%u/%u records (%.1f%%), ", done, total, Percent(done, total));
    return counts + Rate(done, seconds);
}

void ProgressBar::Update(uint32_t done, uint32_t total)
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
        if (drawn_ && now - lastDraw_ < kRedrawEvery && done < total) return;
        lastDraw_ = now;
        drawn_ = true;
        std::fprintf(out_, "\r%s %s\x1b[K", label_.c_str(), BarLine(done, total, Elapsed(), 30).c_str());
        std::fflush(out_);
        return;
    }
    const int tenth = total == 0 ? 10 : static_cast<int>(10.0 * done / total);
    if (tenth == lastTenth_ || tenth >= 10) return;
    lastTenth_ = tenth;
    std::fprintf(out_, "%s %s\n", label_.c_str(), PlainLine(done, total, Elapsed()).c_str());
    std::fflush(out_);
}

void ProgressBar::Finish()
{
    std::lock_guard guard(lock_);
    // The rate up to the last record, not up to the moment the task's end was seen.
    const double seconds = started_ ? std::chrono::duration<double>(lastUpdate_ - start_).count() : 0.0;
    if (terminal_) {
        std::fprintf(out_, "\r%s %s\x1b[K\n", label_.c_str(), BarLine(done_, total_, seconds, 30).c_str());
    } else {
        std::fprintf(out_, "%s %s\n", label_.c_str(), PlainLine(done_, total_, seconds).c_str());
    }
    std::fflush(out_);
}

}  // namespace scalink::cli
