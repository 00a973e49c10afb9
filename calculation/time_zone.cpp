/*
 * Turns calendar dates into seconds and back, and finds the offset from Greenwich that a named
 * zone has at a moment. find_zone matches a typed name to a file of the zone database and hands
 * its bytes to parse_zone_file, which fills a TimeZone with past changes and, from the file's last
 * line, a rule for later times. TimeZone::offset_at reads both, and resolve_local_time uses it to
 * turn a local clock time into an offset. zone_name_continuations lists the names that could
 * complete a partly typed one.
 */
#include "calculation/time_zone.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace quor::calculation {

namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1 January 1970 of a Gregorian date, and back (H. Hinnant's
// algorithms, valid far beyond the years of any chart).
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // January and February count with the year before, so that the leap day comes last in the
  // counted year.
  year -= month <= 2;
  // Floor division into eras of 400 years; plain division would round years before 0 the wrong
  // way.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Months count from March as 0, and the 153 term adds up their lengths: April is month 1, and
  // (153 + 2) / 5 gives the 31 days of March.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970,
  // which therefore comes out as 0.
  return era * 146097 + day_of_era - 719468;
}

struct CivilDay {
  std::int64_t year;
  int month, day;
};
CivilDay civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // The divisions take out the leap days before dividing by 365. The last term keeps day 146096,
  // the leap day that ends an era, in year 399 instead of 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  // Back from months counted from March: 0 to 9 are March to December, 10 and 11 are January and
  // February, which belong to the next calendar year.
  const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  return {year_of_era + era * 400 + (month <= 2), static_cast<int>(month),
          static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1)};
}

std::int64_t year_of_days(std::int64_t days) { return civil_from_days(days).year; }

// 0 = Sunday.
int weekday(std::int64_t days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

// The local seconds at which a rule's change happens in a year.
std::int64_t change_in_year(const ZoneRule::Change& change, std::int64_t year) {
  std::int64_t days = days_from_civil(year, 1, 1);
  switch (change.kind) {
    case ZoneRule::Change::Kind::julian_no_leap:
      // This count leaves out 29 February, so day 60 is 1 March in every year, and in a leap year
      // the days from 60 on move by one.
      days += change.day - 1 + (leap_year(year) && change.day >= 60 ? 1 : 0);
      break;
    case ZoneRule::Change::Kind::julian_zero:
      // Counted from 0 with 29 February included, so day 59 is 29 February in a leap year and 1
      // March otherwise.
      days += change.day;
      break;
    case ZoneRule::Change::Kind::month_week_day: {
      const std::int64_t first = days_from_civil(year, change.month, 1);
      // The first such weekday of the month, then whole weeks on. For the second Sunday of March
      // 2024, the 1st is a Friday (5), so the first Sunday is the 3rd and the second the 10th.
      // Week 5 means the last one: for October 2024 it gives 34, which the loop takes back to 27.
      int day = 1 + (change.day - weekday(first) + 7) % 7 + (change.week - 1) * 7;
      while (day > days_in_month(year, change.month)) day -= 7;
      days = first + day - 1;
      break;
    }
  }
  return days * kDay + change.time;
}

bool rule_in_daylight(const ZoneRule& rule, std::int64_t greenwich) {
  const std::int64_t local = greenwich + rule.standard_offset;
  // Division rounds toward zero, so a moment before 1970 with a remainder needs one day less.
  const std::int64_t year = year_of_days(local / kDay - (local % kDay < 0 ? 1 : 0));
  // Each change is given in the local time in force just before it: the start in standard time,
  // the end in daylight time.
  const std::int64_t start = change_in_year(rule.start, year) - rule.standard_offset;
  const std::int64_t end = change_in_year(rule.end, year) - rule.daylight_offset;
  if (start < end) return greenwich >= start && greenwich < end;
  // Daylight time that starts later in the year than it ends runs over the New Year, as in the
  // southern hemisphere. It is then in force except between end and start.
  return !(greenwich >= end && greenwich < start);
}

// --- POSIX TZ texts ----------------------------------------------------------

struct RuleReader {
  std::string_view text;
  // The reading position. A method that returns false may have moved it already, so the caller
  // must give up the whole text.
  std::size_t at = 0;

  bool done() const { return at >= text.size(); }
  // The null character at the end of the text matches none of the expected marks, so callers can
  // peek without asking done first.
  char peek() const { return done() ? '\0' : text[at]; }

  // Skips a zone abbreviation without keeping it: anything between angle brackets, or at least
  // three letters.
  bool name() {
    if (peek() == '<') {
      const std::size_t close = text.find('>', at);
      if (close == std::string_view::npos) return false;
      at = close + 1;
      return true;
    }
    const std::size_t begin = at;
    while (!done() && std::isalpha(static_cast<unsigned char>(peek()))) ++at;
    return at - begin >= 3;
  }

  // Takes at most three digits. A fourth stays unread and makes the caller fail on the mark it
  // expects next.
  bool number(std::int64_t& value, int limit) {
    const std::size_t begin = at;
    value = 0;
    while (!done() && std::isdigit(static_cast<unsigned char>(peek())) && at - begin < 3) {
      value = value * 10 + (peek() - '0');
      ++at;
    }
    return at > begin && value <= limit;
  }

  // [+-]hh[:mm[:ss]] in seconds.
  bool clock(std::int64_t& seconds, int hour_limit) {
    int sign = 1;
    if (peek() == '+' || peek() == '-') {
      if (peek() == '-') sign = -1;
      ++at;
    }
    std::int64_t hours = 0, minutes = 0, secs = 0;
    if (!number(hours, hour_limit)) return false;
    if (peek() == ':') {
      ++at;
      if (!number(minutes, 59)) return false;
      if (peek() == ':') {
        ++at;
        if (!number(secs, 59)) return false;
      }
    }
    // The sign holds for the whole time: -3:30 is -12600 seconds, not -3 hours plus 30 minutes.
    seconds = sign * (hours * 3600 + minutes * 60 + secs);
    return true;
  }

  // Reads one date of a rule in its three forms: J and a day from 1 to 365, M with
  // month.week.weekday, or a bare day from 0 to 365.
  bool change(ZoneRule::Change& change) {
    std::int64_t a = 0, b = 0, c = 0;
    if (peek() == 'J') {
      ++at;
      if (!number(a, 365) || a < 1) return false;
      change.kind = ZoneRule::Change::Kind::julian_no_leap;
      change.day = static_cast<int>(a);
    } else if (peek() == 'M') {
      ++at;
      if (!number(a, 12) || a < 1 || peek() != '.') return false;
      ++at;
      if (!number(b, 5) || b < 1 || peek() != '.') return false;
      ++at;
      if (!number(c, 6)) return false;
      change.kind = ZoneRule::Change::Kind::month_week_day;
      change.month = static_cast<int>(a);
      change.week = static_cast<int>(b);
      change.day = static_cast<int>(c);
    } else {
      if (!number(a, 365)) return false;
      change.kind = ZoneRule::Change::Kind::julian_zero;
      change.day = static_cast<int>(a);
    }
    // Without a time after the slash the change happens at 02:00.
    change.time = 7200;
    if (peek() == '/') {
      ++at;
      // The time may be negative or run up to 167 hours, so a change can fall on another day than
      // the one named.
      if (!clock(change.time, 167)) return false;
    }
    return true;
  }
};

std::uint32_t big_endian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::int64_t big_endian64(const unsigned char* p) {
  // Joined as unsigned and only then made signed, so that moments before 1970 come out negative.
  return static_cast<std::int64_t>((std::uint64_t{big_endian32(p)} << 32) | big_endian32(p + 4));
}

bool same_without_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is defined only for values of unsigned char, hence the casts for bytes above
           // 127.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// No zone is applied: the result counts in whatever clock the date and time were given in.
std::int64_t civil_seconds(int year, int month, int day, std::int64_t seconds_of_day) {
  return days_from_civil(year, month, day) * kDay + seconds_of_day;
}

CivilTime civil_time(std::int64_t seconds) {
  std::int64_t days = seconds / kDay;
  // Rounds down for times before 1970: -1 gives day -1 and second 86399, which is 31 December
  // 1969, 23:59:59.
  if (seconds % kDay < 0) --days;
  const CivilDay date = civil_from_days(days);
  return {static_cast<int>(date.year), date.month, date.day,
          static_cast<int>(seconds - days * kDay)};
}

bool leap_year(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(std::int64_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 0 days for a month that does not exist, which callers can take as a sign of a wrong date.
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap_year(year) ? 29 : kDays[month - 1];
}

std::optional<ZoneRule> parse_zone_rule(std::string_view text) {
  RuleReader reader{text};
  ZoneRule rule;
  std::int64_t west = 0;
  if (!reader.name() || !reader.clock(west, 24)) return std::nullopt;
  // These texts count hours West as positive, the rule counts seconds East: EST5 gives -18000.
  rule.standard_offset = -west;
  if (reader.done()) return rule;
  if (!reader.name()) return std::nullopt;
  rule.has_daylight = true;
  // Daylight time is one hour ahead unless the text gives its own offset: EST5EDT gives -14400.
  rule.daylight_offset = rule.standard_offset + 3600;
  if (!reader.done() && reader.peek() != ',') {
    if (!reader.clock(west, 24)) return std::nullopt;
    rule.daylight_offset = -west;
  }
  if (reader.done()) {
    // No dates given: the customary United States rule.
    rule.start = {ZoneRule::Change::Kind::month_week_day, 0, 2, 3, 7200};
    rule.end = {ZoneRule::Change::Kind::month_week_day, 0, 1, 11, 7200};
    return rule;
  }
  if (reader.peek() != ',') return std::nullopt;
  ++reader.at;
  if (!reader.change(rule.start) || reader.peek() != ',') return std::nullopt;
  ++reader.at;
  // Text left over after the second date makes the whole rule invalid.
  if (!reader.change(rule.end) || !reader.done()) return std::nullopt;
  return rule;
}

std::int64_t TimeZone::offset_at(std::int64_t greenwich) const {
  // From the last listed change on, the rule decides. A zone without a rule keeps the type of its
  // last change, or its first type if it never changes.
  if (changes.empty() || greenwich >= changes.back()) {
    if (rule) {
      if (rule->has_daylight && rule_in_daylight(*rule, greenwich)) return rule->daylight_offset;
      return rule->standard_offset;
    }
    if (changes.empty()) return types.front().offset;
  }
  // Before the first change the zone keeps its first type.
  const auto after = std::upper_bound(changes.begin(), changes.end(), greenwich);
  if (after == changes.begin()) return types.front().offset;
  // upper_bound finds the first change after the moment, so the one before it is in force, and a
  // moment exactly on a change already has the new offset.
  return types[type_after[static_cast<std::size_t>(after - changes.begin() - 1)]].offset;
}

// Reads a compiled zone file. Any count or index that does not fit the data refuses the file as a
// whole; only an unreadable rule at the end is tolerated, and the zone then has none.
std::optional<TimeZone> parse_zone_file(std::string_view bytes, std::string name) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  constexpr std::size_t kHeader = 44;
  struct Counts {
    std::uint32_t ut, standard, leap, time, type, chars;
  };
  auto counts_at = [&](std::size_t at) -> std::optional<Counts> {
    if (size < at + kHeader || bytes.substr(at, 4) != "TZif") return std::nullopt;
    // Six big-endian counts start at byte 20 of the header, after the magic, the version and
    // reserved bytes.
    const unsigned char* c = data + at + 20;
    return Counts{big_endian32(c),      big_endian32(c + 4),  big_endian32(c + 8),
                  big_endian32(c + 12), big_endian32(c + 16), big_endian32(c + 20)};
  };
  auto block_size = [](const Counts& c, std::size_t time_size) {
    // In the order of the file: change times, a type index of one byte for each, type records of 6
    // bytes, abbreviation characters, leap second records, and the two sets of one-byte flags.
    return std::size_t{c.time} * time_size + c.time + std::size_t{c.type} * 6 + c.chars +
           std::size_t{c.leap} * (time_size + 4) + c.standard + c.ut;
  };

  const auto first = counts_at(0);
  if (!first) return std::nullopt;
  const char version = bytes[4];
  std::size_t at = kHeader;
  std::size_t time_size = 4;
  Counts counts = *first;
  if (version >= '2') {
    // The second header and its 64-bit data follow the 32-bit data.
    const std::size_t second = kHeader + block_size(*first, 4);
    const auto counts2 = counts_at(second);
    if (!counts2) return std::nullopt;
    counts = *counts2;
    at = second + kHeader;
    time_size = 8;
  }
  // A type index is one byte, so more than 256 types cannot be addressed. The loops below read
  // without checking the size again and depend on this test.
  if (counts.type == 0 || counts.type > 256 || size < at + block_size(counts, time_size)) {
    return std::nullopt;
  }

  TimeZone zone;
  zone.name = std::move(name);
  for (std::uint32_t i = 0; i < counts.time; ++i) {
    const unsigned char* p = data + at + i * time_size;
    // The 32-bit value must become signed before it is widened, or times before 1970 would turn
    // into large positive ones.
    zone.changes.push_back(time_size == 8 ? big_endian64(p)
                                          : static_cast<std::int32_t>(big_endian32(p)));
  }
  at += std::size_t{counts.time} * time_size;
  for (std::uint32_t i = 0; i < counts.time; ++i) {
    // offset_at uses this index on types unchecked, so one out of range must be refused here.
    if (data[at + i] >= counts.type) return std::nullopt;
    zone.type_after.push_back(data[at + i]);
  }
  at += counts.time;
  for (std::uint32_t i = 0; i < counts.type; ++i) {
    const unsigned char* p = data + at + i * 6;
    // Four bytes of offset and one daylight flag; the sixth byte, the place of the abbreviation,
    // is not kept.
    zone.types.push_back({static_cast<std::int32_t>(big_endian32(p)), p[4] != 0});
  }
  at += std::size_t{counts.type} * 6;
  // The binary search in offset_at needs the changes in ascending order.
  if (!std::is_sorted(zone.changes.begin(), zone.changes.end())) return std::nullopt;

  if (version >= '2') {
    // The rule stands between two newlines after the data block. What remains to skip are the
    // abbreviations, the leap seconds at 8 + 4 bytes each, and the flags.
    std::size_t footer =
        at + counts.chars + std::size_t{counts.leap} * 12 + counts.standard + counts.ut;
    if (footer < size && bytes[footer] == '\n') {
      const std::size_t end = bytes.find('\n', footer + 1);
      if (end != std::string_view::npos && end > footer + 1) {
        zone.rule = parse_zone_rule(bytes.substr(footer + 1, end - footer - 1));
      }
    }
  }
  return zone;
}

// Follows the typed name part by part through the directories of the database, without regard to
// case, and keeps the spelling found on disk: EUROPE/PARIS becomes Europe/Paris.
std::optional<TimeZone> find_zone(std::string_view typed, std::string_view database) {
  namespace fs = std::filesystem;
  if (typed.empty() || same_without_case(typed, "localtime")) return std::nullopt;
  fs::path path{std::string(database)};
  std::string name;
  std::size_t at = 0;
  std::error_code error;
  // The bound includes the end of the text, so a trailing slash leaves one empty part, which is
  // refused.
  while (at <= typed.size()) {
    std::size_t slash = typed.find('/', at);
    if (slash == std::string_view::npos) slash = typed.size();
    const std::string_view part = typed.substr(at, slash - at);
    // A part of dots would lead out of the directory being searched.
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    // The zones under this directory count leap seconds, which the day arithmetic here does not.
    if (name.empty() && same_without_case(part, "right")) return std::nullopt;
    std::string found;
    if (fs::exists(path / std::string(part), error)) {
      found = std::string(part);
    } else {
      // Directory order is not fixed. The sorted set makes the choice the same each time if
      // several entries differ only in case.
      std::set<std::string> matches;
      for (const auto& entry : fs::directory_iterator(path, error)) {
        const std::string entry_name = entry.path().filename().string();
        if (same_without_case(entry_name, part)) matches.insert(entry_name);
      }
      if (matches.empty()) return std::nullopt;
      found = *matches.begin();
    }
    path /= found;
    name += (name.empty() ? "" : "/") + found;
    at = slash + 1;
  }
  // A region alone, such as America, ends at a directory and is no zone.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const auto length = fs::file_size(path, error);
  // Files over 1 MiB are refused before they are read into memory.
  if (error || length > (1u << 20)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.good() && !file.eof()) return std::nullopt;
  return parse_zone_file(bytes, name);
}

LocalTime resolve_local_time(const TimeZone& zone, std::int64_t local_seconds) {
  // Every offset in force within two days of the time is a candidate; one
  // that leads back to itself is a reading of the local time.
  std::set<std::int64_t> candidates;
  // Hourly steps over four days gather the offsets on both sides of a change near this time,
  // before it is known which one applies.
  for (std::int64_t hour = -48; hour <= 48; ++hour) {
    candidates.insert(zone.offset_at(local_seconds + hour * 3600));
  }
  LocalTime result;
  std::vector<std::int64_t> readings;
  for (std::int64_t offset : candidates) {
    // When New York's clocks went forward on 10 March 2024, 02:30 did not exist: offset -18000
    // leads to 07:30 Greenwich, where -14400 holds, and -14400 leads to 06:30, where -18000 still
    // holds. Neither confirms itself, so the time is missing.
    if (zone.offset_at(local_seconds - offset) == offset) readings.push_back(offset);
  }
  result.kind = readings.empty()       ? LocalTime::Kind::missing
                : readings.size() == 1 ? LocalTime::Kind::unique
                                       : LocalTime::Kind::twice;
  if (result.kind == LocalTime::Kind::unique) result.offset = readings.front();
  // With offsets -14400 and -18000, a local 01:30 is 05:30 and then 06:30 Greenwich.
  if (result.kind == LocalTime::Kind::twice) {
    // The candidates are ascending: the larger offset came first.
    result.earlier_offset = readings.back();
    result.later_offset = readings.front();
  }
  return result;
}

}  // namespace quor::calculation

namespace quor::calculation {

namespace {

bool begins_without_case(std::string_view text, std::string_view beginning) {
  return text.size() >= beginning.size() &&
         same_without_case(text.substr(0, beginning.size()), beginning);
}

bool is_zone_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  file.read(magic, 4);
  // A file shorter than four bytes, or one that cannot be opened, fails on the count.
  return file.gcount() == 4 && std::string_view(magic, 4) == "TZif";
}

}  // namespace

// Gives only the last part of each name, not the region before it: for America/Por the entries of
// America that begin with Por. An unknown region gives an empty list.
std::vector<std::string> zone_name_continuations(std::string_view typed,
                                                 std::string_view database) {
  namespace fs = std::filesystem;
  std::vector<std::string> continuations;
  const std::size_t slash = typed.rfind('/');
  const std::string_view region = slash == std::string_view::npos ? "" : typed.substr(0, slash);
  const std::string_view fragment =
      slash == std::string_view::npos ? typed : typed.substr(slash + 1);
  fs::path directory{std::string(database)};
  std::string spelled;
  if (!region.empty()) {
    // The region as find_zone reads it: a directory of the database.
    std::size_t at = 0;
    while (at <= region.size()) {
      std::size_t next = region.find('/', at);
      if (next == std::string_view::npos) next = region.size();
      const std::string_view part = region.substr(at, next - at);
      if (part.empty() || part == "." || part == "..") return continuations;
      if (spelled.empty() && (same_without_case(part, "right") || same_without_case(part, "posix")))
        return continuations;
      std::error_code error;
      std::string found;
      for (const auto& entry : fs::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        // The exact spelling wins over one that differs in case, whatever order the entries come
        // in.
        if (same_without_case(name, part) && (found.empty() || name == part)) found = name;
      }
      if (found.empty()) return continuations;
      directory /= found;
      // Besides recording the path, this shows the loop that the first part is done, since the
      // excluded names count only at the top.
      spelled += found + "/";
      at = next + 1;
    }
  }
  std::error_code error;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (!begins_without_case(name, fragment)) continue;
    if (region.empty() &&
        (name == "right" || name == "posix" || name == "localtime" || name == "posixrules")) {
      continue;
    }
    std::error_code ignored;
    if (entry.is_directory(ignored)) {
      // The slash marks a region, within which typing can go on.
      names.insert(name + "/");
    } else if (entry.is_regular_file(ignored) && is_zone_file(entry.path())) {
      // Only files with the zone magic get here, which leaves out the text tables kept in the same
      // directory.
      names.insert(name);
    }
  }
  continuations.assign(names.begin(), names.end());
  return continuations;
}

}  // namespace quor::calculation
