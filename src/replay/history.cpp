/*
 * Turns finished runs into lines of comma-separated text and back, and works out totals from them.
 * Writing goes through history_line, which append_history puts at the end of the file on disk;
 * reading goes from read_history through parse_history, which hands each line to read_entry and
 * sorts it into runs or skipped lines. The order of fields in history_line and read_entry must
 * stay the same, as nothing else ties them together. The two time functions are a pair as well:
 * utc_seconds accepts the form iso_local_time builds. No state is kept between calls, so each read
 * starts again from the file.
 */
#include "replay/history.h"
#include "core/files.h"
#include "core/pack_id.h"
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre {

namespace {

// A history this large is not ours to read whole: the Stats page says so instead.
constexpr std::size_t largest_history = 32u << 20;

// Accepts digits only, so a sign, a space or a decimal point fails. Twenty digits is the length of
// the largest 64-bit value, 18446744073709551615; a number too big for T is refused by from_chars,
// so 3000000000 reads as a seed but not as an int score.
template <class T> bool whole(std::string_view word, T& out) {
    if (word.empty() || word.size() > 20) return false;
    for (char ch : word)
        if (ch < '0' || ch > '9') return false;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc{} && r.ptr == word.data() + word.size();
}

// Keeps empty fields: "a,,b" gives "a", "" and "b", and an empty line gives one empty field. The
// views point into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma == std::string_view::npos ? comma : comma - at));
        if (comma == std::string_view::npos) return fields;
        at = comma + 1;
    }
}

// The reason a line is not an entry, or empty when it is one.
std::string read_entry(std::string_view line, history_entry& e) {
    // The entry is filled as the checks go, so after a failure it is half written and must be
    // thrown away.
    const auto f = split(line);
    // Lines written before runs named their pack have seven fields: the built-in game's.
    if (f.size() != 7 && f.size() != 8)
        return "expected 7 or 8 fields, not " + std::to_string(f.size());
    if (f[0].empty()) return "the time is missing";
    e.time = f[0];
    if (!whole(f[1], e.score)) return "the score is not a whole number";
    if (!whole(f[2], e.phase)) return "the phase is not a whole number";
    e.attack = f[3];
    if (!whole(f[4], e.seed)) return "the seed is not a whole number";
    if (!whole(f[5], e.steps)) return "the steps are not a whole number";
    if (f[6] != "0" && f[6] != "1") return "invulnerable is 0 or 1";
    e.invulnerable = f[6] == "1";
    e.pack = f.size() == 8 ? std::string(f[7]) : "gyre";
    if (e.pack.empty()) return "the pack is missing";
    if (!pack_id_shaped(e.pack)) return "the pack is not a pack's short name";
    return {};
}

} // namespace

std::string iso_local_time(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[40];
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return "?";
    // strftime gives the offset as +0100; the extended form wants +01:00.
    const std::size_t n = std::strlen(stamp);
    // The cut below needs at least the sign and four digits. "2025-03-14T21:07:55+0100" has 24
    // characters: the first 22, a colon and the last two make "+01:00".
    if (n < 5) return stamp;
    char extended[44];
    std::snprintf(extended, sizeof extended, "%.*s:%s", static_cast<int>(n - 2), stamp,
                  stamp + n - 2);
    return extended;
}

std::optional<std::int64_t> utc_seconds(std::string_view iso) {
    // 2025-03-14T21:07:55+01:00: each field at its place, digits only.
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (iso.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char want = shape[i], got = iso[i];
        // A 'd' stands for any digit and '+' for either sign; every other character must match
        // itself. After this loop the fixed positions read below are known to hold digits.
        if (want == 'd'   ? (got < '0' || got > '9')
            : want == '+' ? (got != '+' && got != '-')
                          : got != want)
            return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (iso[i] - '0');
        return v;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    const int offset = (number(20, 2) * 60 + number(23, 2)) * (iso[19] == '-' ? -1 : 1);
    // Second 60 is let through because a leap second can be written that way.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int of_era = y - era * 400;
    // The year is counted from March, so a leap day falls at its end and shifts no other month.
    // For 2025-03-14, era is 5, of_era 25, of_year 13 and of_cycle 9144, which gives day 20161.
    const int of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + of_cycle - 719468;
    // The offset is subtracted because local time runs ahead of UTC when it is positive:
    // 21:07:55+01:00 is 20:07:55 UTC.
    return days * 86400 + hour * 3600 + minute * 60 + second - offset * 60;
}

std::string history_line(const history_entry& e) {
    // Commas and line ends would break the line's fields; no game name holds them.
    auto plain = [](std::string s) {
        std::replace_if(
            s.begin(), s.end(), [](char ch) { return ch == ',' || ch == '\n'; }, '_');
        return s;
    };
    return plain(e.time) + "," + std::to_string(e.score) + "," + std::to_string(e.phase) + "," +
           plain(e.attack) + "," + std::to_string(e.seed) + "," + std::to_string(e.steps) + "," +
           (e.invulnerable ? "1" : "0") + "," + plain(e.pack);
}

history_contents parse_history(std::string_view text) {
    history_contents out;
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank lines and column lines are counted too, so the number in a message is the line's
        // place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line == history_columns || line == history_columns_before_packs)
            continue;
        history_entry e;
        if (const std::string why = read_entry(line, e); !why.empty())
            out.skipped.push_back("history line " + std::to_string(number) + ": " + why);
        else
            out.runs.push_back(std::move(e));
    }
    return out;
}

result<void> append_history(const std::filesystem::path& folder, const history_entry& e) {
    const std::filesystem::path file = folder / history_file_name;
    auto fail = [&](const std::string& why) {
        return failure{"cannot add to " + file.string() + ": " + why};
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(ec.message());
    struct stat before {};
    // Looked up before the open, since O_CREAT would make the file and hide whether it was there.
    // The answer decides whether a failed write removes the file.
    const bool existed = ::stat(file.c_str(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode)) return fail("it is not a file");
    // Reading is needed as well as writing, for the look at the last byte below; O_APPEND puts
    // each write at the file's current end.
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        return fail(std::strerror(error));
    }
    std::string data;
    // A file that exists but is empty gets the columns too.
    if (st.st_size == 0) {
        data = std::string(history_columns) + "\n";
    } else {
        // A line cut short by a game that was killed keeps its own line, and ours ours.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') data.push_back('\n');
    }
    data += history_line(e) + "\n";
    std::size_t done = 0;
    std::string why;
    // A short write goes on from where it stopped, and an interrupted one changes neither done nor
    // why, so it is tried again. A write of zero bytes counts as a full disk, otherwise the loop
    // could spin forever.
    while (done < data.size() && why.empty()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno != EINTR) why = std::strerror(errno);
        if (n == 0) why = std::strerror(ENOSPC);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    // A line that did not reach the file whole is taken back, so the history never holds
    // half a run; a history this write began is removed again.
    if (!why.empty() && ::ftruncate(fd, st.st_size) != 0)
        why += std::string(", and the part written stays in the file: ") + std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) {
        if (!existed) ::unlink(file.c_str());
        return fail(why);
    }
    return {};
}

result<history_contents> read_history(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / history_file_name;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::status(file, ec))) return history_contents{};
    const auto text = read_bounded_file(file, largest_history, "the history " + file.string());
    if (!text) return failure{text.error()};
    return parse_history(*text);
}

history_summary summarise(const std::vector<history_entry>& runs) {
    history_summary s;
    s.runs = runs.size();
    for (const history_entry& e : runs) {
        s.steps_played += e.steps;
        s.best = std::max(s.best, e.score);
    }
    // Capping at the number of runs keeps the unsigned subtraction below from wrapping: 12 runs
    // start at index 2, 3 runs at index 0. With no runs the average is set to 0 instead of
    // dividing by zero.
    const std::size_t ten = std::min<std::size_t>(10, runs.size());
    double sum = 0;
    for (std::size_t i = runs.size() - ten; i < runs.size(); ++i) sum += runs[i].score;
    s.average_last_ten = ten ? sum / static_cast<double>(ten) : 0;
    const std::size_t fifty = std::min<std::size_t>(50, runs.size());
    for (std::size_t i = runs.size() - fifty; i < runs.size(); ++i)
        s.last_fifty.push_back(runs[i].score);
    return s;
}

} // namespace gyre
