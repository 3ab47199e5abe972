/*
 * Turns target text into a list of scales: Collector splits the text at commas and sends each
 * piece to the parser for its form (@FILE, ADDRESS:PORT, ADDRESS/BITS, ADDRESS-LAST or one
 * address), and files recurse back into Add one level deeper. All forms share one targets_ list
 * and one seen_ set, so a scale named twice, even in two forms, is kept once at its first
 * position. The kMaxTargets limit covers the whole command. ParseTargets drives one Collector and
 * rejects an empty result.
 */
#include "fleet_targets.h"
#include "text_trim.h"

#include "device_output.h"
#include "utf8_path.h"

#include <fstream>
#include <set>
#include <sstream>

namespace scalink::cli {

namespace {

// At most digits decimal digits, nothing else, and no more than max.
std::optional<uint32_t> ParseSmall(const std::string& text, uint32_t max, size_t digits = 3)
{
    // The digit limit keeps std::stoul far below its overflow, so the call never throws; a sign, a
    // blank or empty text is refused here.
    if (text.empty() || text.size() > digits ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const uint32_t value = static_cast<uint32_t>(std::stoul(text));
    if (value > max) return std::nullopt;
    return value;
}

// 1..65535, digits only.
std::optional<uint16_t> ParsePort(const std::string& text)
{
    const auto value = ParseSmall(text, 65535, 5);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<uint16_t>(*value);
}

class Collector {
public:
    bool Add(const std::string& target, std::string& error, int depth);
    std::vector<TTarget> Take() { return std::move(targets_); }

private:
    bool AddRange(uint32_t first, uint32_t last, const std::string& target, std::string& error);
    bool AddFile(const std::string& name, std::string& error, int depth);
    bool AddOne(const TTarget& target, const std::string& text, std::string& error);

    std::vector<TTarget> targets_;
    // (address, port or 0): the same address on two ports is two scales.
    std::set<std::pair<uint32_t, uint32_t>> seen_;
};

bool Collector::AddOne(const TTarget& target, const std::string& text, std::string& error)
{
    if (targets_.size() >= kMaxTargets) {
        error = "more than " + std::to_string(kMaxTargets) + " scales: " + text;
        return false;
    }
    if (seen_.insert({target.Addr, target.Port.value_or(0)}).second) targets_.push_back(target);
    return true;
}

bool Collector::AddRange(uint32_t first, uint32_t last, const std::string& target, std::string& error)
{
    if (first > last) {
        error = "range runs backwards: " + target;
        return false;
    }
    if (last - first >= kMaxTargets || targets_.size() + (last - first) >= kMaxTargets) {
        error = "more than " + std::to_string(kMaxTargets) + " scales: " + target;
        return false;
    }
    for (uint64_t a = first; a <= last; ++a)
        if (seen_.insert({static_cast<uint32_t>(a), 0}).second) targets_.push_back({static_cast<uint32_t>(a), {}});
    return true;
}

bool Collector::AddFile(const std::string& name, std::string& error, int depth)
{
    // Depth grows by one per file level, so at most five files nest, and a file that names itself
    // stops with this error instead of recursing without end.
    if (depth > 4) {
        error = "target files nested too deeply: @" + name;
        return false;
    }
    std::ifstream in(PathOf(name));
    if (!in) {
        error = "cannot read the target file " + name;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Drops everything from '#' on (the whole line when there is none) and trims; one line may
        // still list several targets with commas.
        line = Trim(line.substr(0, line.find('#')));
        if (!line.empty() && !Add(line, error, depth + 1)) return false;
    }
    return true;
}

bool Collector::Add(const std::string& raw, std::string& error, int depth)
{
    std::stringstream parts(raw);
    std::string target;
    // getline yields no piece after a final comma, so "a," is accepted while ",a" and "a,,b" reach
    // the empty-target error; empty raw text adds nothing and returns true.
    while (std::getline(parts, target, ',')) {
        target = Trim(target);
        if (target.empty()) {
            error = "empty target in: " + raw;
            return false;
        }
        if (target[0] == '@') {
            if (!AddFile(target.substr(1), error, depth)) return false;
            continue;
        }
        const size_t colon = target.rfind(':');
        if (colon != std::string::npos) {
            const auto address = ParseAddress(target.substr(0, colon));
            const auto port = ParsePort(target.substr(colon + 1));
            if (!address || !port) {
                error = "not a scale's ADDRESS:PORT (port 1-65535): " + target;
                return false;
            }
            if (!AddOne({*address, port}, target, error)) return false;
            continue;
        }
        const size_t slash = target.find('/');
        if (slash != std::string::npos) {
            const auto base = ParseAddress(target.substr(0, slash));
            const auto bits = ParseSmall(target.substr(slash + 1), 32);
            if (!base || !bits) {
                error = "not a network (ADDRESS/BITS): " + target;
                return false;
            }
            const uint32_t mask = *bits == 0 ? 0 : ~uint32_t{0} << (32 - *bits);
            uint32_t first = *base & mask, last = first | ~mask;
            if (*bits < 31) {  // the network and broadcast addresses are no scales
                ++first;
                --last;
            }
            if (!AddRange(first, last, target, error)) return false;
            continue;
        }
        const size_t dash = target.find('-');
        if (dash != std::string::npos) {
            const auto first = ParseAddress(target.substr(0, dash));
            const std::string end = target.substr(dash + 1);
            std::optional<uint32_t> last = ParseAddress(end);
            if (!last && first) {
                if (const auto octet = ParseSmall(end, 255)) last = (*first & 0xFFFFFF00u) | *octet;
            }
            if (!first || !last) {
                error = "not a range (ADDRESS-LAST or ADDRESS-ADDRESS): " + target;
                return false;
            }
            if (!AddRange(*first, *last, target, error)) return false;
            continue;
        }
        const auto address = ParseAddress(target);
        if (!address) {
            error = "not an IPv4 address: " + target;
            return false;
        }
        if (!AddRange(*address, *address, target, error)) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<TTarget>> ParseTargets(const std::string& text, std::string& error)
{
    Collector collector;
    if (!collector.Add(text, error, 0)) return std::nullopt;
    std::vector<TTarget> targets = collector.Take();
    if (targets.empty()) {
        error = "no scale named in: " + text;
        return std::nullopt;
    }
    return targets;
}

std::string TargetText(const TTarget& target)
{
    std::string text = AddressText(target.Addr);
    if (target.Port) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about ":" + std::string.
        text += ':';
        text += std::to_string(*target.Port);
    }
    return text;
}

bool IsSingleAddress(const std::string& text) { return ParseAddress(Trim(text)).has_value(); }

}  // namespace scalink::cli
