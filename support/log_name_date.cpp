/*
 * Reads dates out of log file names and log folder paths, so that housekeeping can tell whether
 * they are older than a number of days. A file name gives a date from its first three
 * underscore-separated numbers. A folder path gives one from a year/month[/day] run of segments or
 * from a YYYY_MM[_DD] segment. A missing or non-numeric day there means the month's last day. A
 * day the month lacks throws TLogDateError.
 */
#include "support/log_name_date.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace scalink {

using namespace std::chrono;

namespace {

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // When end is npos, end - start wraps and substr takes the rest. So "a__b" yields "a", "",
        // "b", and an empty text yields one empty part.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A whole number made of digits only (no sign, no blanks).
std::optional<int> WholeNumber(std::string_view text)
{
    // Nine digits at most always fit in an int.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading '-', so the sign is refused here; "+5" already fails in
    // from_chars.
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
    return value;
}

// The day of a date whose parts have been range-checked; throws when the month lacks that day.
local_days MakeDate(int Year, int Month, int Day)
{
    const year_month_day date{year{Year}, month{unsigned(Month)}, day{unsigned(Day)}};
    // ok() refuses days such as 30 February; years above 9999 are refused separately.
    if (Year > 9999 || !date.ok())
        throw TLogDateError("no such day: " + std::to_string(Year) + "-" + std::to_string(Month) + "-" +
                            std::to_string(Day));
    return local_days{date};
}

local_days LastDayOfMonth(int Year, int Month)
{
    if (Year > 9999) throw TLogDateError("year out of range: " + std::to_string(Year));
    // year/month/last gives whichever of the 28th to 31st ends that month: 2024_02 gives
    // 2024-02-29.
    return local_days{year{Year} / month{unsigned(Month)} / last};
}

// The day part of a folder date: a number names the day, anything else means the month's last day.
local_days FolderDate(int Year, int Month, const std::string* DayText)
{
    const std::optional<int> day = DayText ? WholeNumber(*DayText) : std::nullopt;
    if (!day) return LastDayOfMonth(Year, Month);
    // A number outside 1..31 throws instead of falling back to the month's end, so "00" throws.
    if (*day < 1 || *day > 31) throw TLogDateError("no such day: " + *DayText);
    return MakeDate(Year, Month, *day);
}

bool IsMonth(const std::optional<int>& value)
{
    return value && *value >= 1 && *value <= 12;
}

// First form: segments ... / YYYY / MM [/ DD] / ...
std::optional<local_days> NumberedFolderDate(const std::vector<std::string>& segments, int NextYear)
{
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::optional<int> year = WholeNumber(segments[i]);
        // Only years from 2001 to next year count, so other numeric segments, such as "7", are
        // passed over.
        if (!year || *year < 2001 || *year > NextYear) continue;
        // The first plausible year decides. A missing or invalid month after it ends the search
        // without trying later segments.
        if (i + 1 >= segments.size()) return std::nullopt;
        const std::optional<int> month = WholeNumber(segments[i + 1]);
        if (!IsMonth(month)) return std::nullopt;
        return FolderDate(*year, *month, i + 2 < segments.size() ? &segments[i + 2] : nullptr);
    }
    return std::nullopt;
}

// Second form: a segment YYYY_MM or YYYY_MM_DD.
std::optional<local_days> UnderscoredFolderDate(const std::vector<std::string>& segments, int NextYear)
{
    for (const std::string& segment : segments) {
        if (segment.find('_') == std::string::npos) continue;
        const std::vector<std::string> parts = SplitText(segment, '_');
        const std::optional<int> year = WholeNumber(parts[0]);
        // Fits "2026_03" or "2026_03_05". A segment with more than three parts, such as a
        // file-time name, is skipped.
        if (!year || *year < 2001 || *year > NextYear || parts.size() < 2 || parts.size() > 3) continue;
        const std::optional<int> month = WholeNumber(parts[1]);
        // As in the first form, the first segment with a plausible year decides, even when its
        // month is invalid.
        if (!IsMonth(month)) return std::nullopt;
        return FolderDate(*year, *month, parts.size() == 3 ? &parts[2] : nullptr);
    }
    return std::nullopt;
}

}  // namespace

bool DateExpired(local_days Date, TLogTime Now, int ValidDays)
{
    // Measured from midnight of Date and strictly greater. With ValidDays 5, the date 2026-03-01
    // is expired from 2026-03-06 00:00:00.001 on.
    return Now - Date > days{ValidDays};
}

std::optional<local_days> FileNameDate(const std::filesystem::path& File)
{
    const std::string name =
        std::filesystem::path(Trim(File.filename().string())).replace_extension().string();
    const std::vector<std::string> parts = SplitText(name, '_');
    // At least six parts are needed, so "2026_03_05.log" carries no date.
    if (parts.size() <= 5) return std::nullopt;
    const std::optional<int> year = WholeNumber(parts[0]);
    const std::optional<int> month = WholeNumber(parts[1]);
    const std::optional<int> day = WholeNumber(parts[2]);
    // Parts out of range give no date. Only a calendar miss such as 2026_02_30 reaches MakeDate
    // and throws.
    if (!year || *year < 2010 || !IsMonth(month) || !day || *day < 1 || *day > 31) return std::nullopt;
    return MakeDate(*year, *month, *day);
}

bool FolderExpired(const std::filesystem::path& RelativePath, TLogTime Now, int ValidDays)
{
    std::vector<std::string> segments;
    for (const auto& segment : RelativePath) segments.push_back(segment.string());
    // In 2026 the limit is 2027, so larger year-like numbers are not read as dates.
    const int nextYear = int(year_month_day{floor<days>(Now)}.year()) + 1;

    // Both forms are tried, and either one being expired is enough. A first-form date that is not
    // expired does not shield an expired second-form date.
    const std::optional<local_days> first = NumberedFolderDate(segments, nextYear);
    if (first && DateExpired(*first, Now, ValidDays)) return true;
    const std::optional<local_days> second = UnderscoredFolderDate(segments, nextYear);
    return second && DateExpired(*second, Now, ValidDays);
}

}  // namespace scalink
