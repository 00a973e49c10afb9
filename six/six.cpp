#include "six/six.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <span>

#include "common/data_table.h"
#include "lib/picture.h"
#include "lib/sign.h"
#include "platform/files.h"

namespace quor::six {

// --- The program's constant tables ------------------------------------------

// One field a row; the prompts end in one column so the values start in
// column kValueColumn.
struct SixField {
  int row;
  std::string_view prompt;
  int max_length;
};
inline constexpr int kValueColumn = 38;
inline constexpr SixField kSixFields[kFieldCount] = {
    {9, "Chart Name: ", 30},
    {10, "Month: ", 2},
    {11, "Day: ", 2},
    {12, "Year: ", 4},
    {13, "Local Time (HH.MMSS): ", 7},
    {14, "Time Zone: ", 30},
    {15, "Longitude (DDD.MM): ", 7},
    {16, "Latitude (DD.MM): ", 6},
    {17, "House System (1-9): ", 1},
    {18, "Zodiac T/S: ", 1},
    {19, "Data Table: ", 8},
};

// The module screen: work box interior, title bar, key bar.
struct SixScreen {
  int top, left, bottom, right;
  std::string_view title;
  int title_column;
  int key_row, key_column;
};
inline constexpr SixScreen kSixScreen = {6, 12, 20, 70, "Calculate A Chart", 33, 23, 4};
struct SixKey {
  std::string_view name, meaning;
};
inline constexpr SixKey kSixKeyBar[] = {
    {"F1 ", "- Calculate"}, {"  F2 ", "- Exit"},        {"  F3 ", "- List Houses"},
    {"  F4 ", "- Help"},    {"  F10 ", "- Shell To DOS"},
};

// Help on each field, and the house list, in the window of the defaults
// program: interior rows 8 to 16, columns 22 to 60.
inline constexpr std::string_view kNameHelp[] = {
    "The Chart Name is the label of the", "chart in the data table, up to 30",
    "characters; letters are stored as", "capitals. Choose a name you will",
    "find again with the Find key of the", "other options.",
};
inline constexpr std::string_view kMonthHelp[] = {
    "The Month of birth, a number from", "1 for January to 12 for December.",
};
inline constexpr std::string_view kDayHelp[] = {
    "The Day of the month of birth, from", "1 to the last day of that month.",
    "The 29th of February is accepted in", "leap years only.",
};
inline constexpr std::string_view kYearHelp[] = {
    "The Year of birth in four digits,", "from 1800 to 2399: the years the",
    "ephemeris files cover.",
};
inline constexpr std::string_view kTimeHelp[] = {
    "The Local Time of birth as hours,", "minutes and seconds, HH.MMSS: for",
    "9:15:45 AM type 9.1545, for 9:15 PM", "type 21.15. Midnight is 0.00 at the",
    "start of the day, 24.00 at its end.", "Take the time the clocks showed,",
    "daylight saving included.",
};
inline constexpr std::string_view kZoneHelp[] = {
    "The Time Zone in hours West of", "Greenwich: New York 5, Paris -1,",
    "India -5.5. Or type a zone name", "such as EUROPE/PARIS, and the zone",
    "with its daylight saving is found", "for the date and time of birth.",
};
inline constexpr std::string_view kLongitudeHelp[] = {
    "The Longitude of the birth place in", "degrees and minutes, DDD.MM, from",
    "-180.00 to 180.00. West is positive", "and East negative: New York 74.00,",
    "Paris -2.20. Zero is Greenwich.",
};
inline constexpr std::string_view kLatitudeHelp[] = {
    "The Latitude of the birth place in", "degrees and minutes, DD.MM, from",
    "-66.33 to 66.33. North is positive", "and South negative: London 51.30,",
    "Sydney -33.52.",
};
inline constexpr std::string_view kHouseHelp[] = {
    "The House System number, 1 to 9.", "Hit F3 for the list of the house",
    "systems. It starts as the default", "of the User Defaults option.",
};
inline constexpr std::string_view kZodiacHelp[] = {
    "T for the Tropical zodiac, counted", "from the vernal equinox, or S for",
    "the Sidereal zodiac of the fixed", "stars (Lahiri ayanamsa).",
};
inline constexpr std::string_view kTableHelp[] = {
    "The Data Table that receives the", "chart, without the extension .DAT.",
    "A table that does not exist yet is", "created with this chart as number 1.",
};
inline constexpr std::span<const std::string_view> kSixHelp[kFieldCount] = {
    kNameHelp, kMonthHelp,     kDayHelp,      kYearHelp,   kTimeHelp,  kZoneHelp,
    kLongitudeHelp, kLatitudeHelp, kHouseHelp, kZodiacHelp, kTableHelp,
};
inline constexpr int kHelpRow = 9, kHelpColumn = 24;

inline constexpr std::string_view kHouseList[] = {
    "1 - Meridian", "2 - Regiomontanus", "3 - Porphyry", "4 - Equal (Fixed)", "5 - Morinus",
    "6 - Kock",     "7 - Topocentric",   "8 - Campanus", "9 - Placidus",
};
inline constexpr int kHouseRow = 8, kHouseColumn = 26;

inline constexpr std::string_view kUserDefaultsFile = "user.def";

// --- Defaults ----------------------------------------------------------------

namespace {

constexpr int kFirstCusp = 25;
constexpr float kPresentZero = 0.00001f;

bool switch_on(std::string_view value) { return value == "Y" || value == "y"; }

}  // namespace

std::optional<UserDefaults> parse_user_defaults(std::string_view text) {
  UserDefaults values;
  std::size_t at = 0;
  for (std::string& value : values) {
    const std::size_t open = text.find('"', at);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    value = std::string(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return values;
}

UserDefaults read_user_defaults() {
  if (!platform::file_exists(kUserDefaultsFile)) return kFirstRunDefaults;
  std::ifstream file(platform::resolve(kUserDefaultsFile), std::ios::binary);
  if (!file) return kFirstRunDefaults;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return kFirstRunDefaults;
  return parse_user_defaults(text).value_or(kFirstRunDefaults);
}

Switches switches_of(const UserDefaults& defaults) {
  return {switch_on(defaults[4]), switch_on(defaults[5]), switch_on(defaults[6])};
}

FormValues start_values(const UserDefaults& defaults, std::string_view default_table) {
  FormValues values;
  values[kZoneField - 1] = defaults[2];
  values[kLongitudeField - 1] = defaults[1];
  values[kLatitudeField - 1] = defaults[0];
  const std::string& house = defaults[3];
  values[kHouseField - 1] = house.size() == 1 && house[0] >= '1' && house[0] <= '9' ? house : "9";
  values[kZodiacField - 1] = "T";
  values[kTableField - 1] = std::string(default_table);
  return values;
}

// --- Calculation and record ----------------------------------------------------

ChartRequest chart_request(const BirthData& data, const Switches& switches) {
  ChartRequest request;
  request.julian_day = data.julian_day();
  request.east_longitude = data.east_longitude;
  request.latitude = data.latitude;
  request.house_system = data.house_system;
  request.sidereal = data.sidereal;
  request.asteroids = switches.asteroids;
  request.uranians = switches.uranians;
  request.cusps = switches.cusps;
  return request;
}

ChartRecord chart_record(const BirthData& data, const ChartPositions& positions) {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text(data.name, kNameWidth);
  const RecordDate date = record_date(data);
  chart.Year = static_cast<std::int16_t>(date.year);
  chart.Month = static_cast<std::int16_t>(date.month);
  chart.Day = static_cast<std::int16_t>(date.day);
  chart.Time = static_cast<float>(date.hours);
  chart.Longitude = data.longitude_typed;
  chart.Latitude = data.latitude_typed;
  chart.ChartType = "G";
  chart.HouseSystem = fit_text(kHouseSystems[data.house_system - 1].name, kHouseSystemWidth);
  chart.Zone = static_cast<float>(data.zone);
  const auto& calculated = positions.calculated;
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    if (!calculated[placement]) continue;
    const float longitude = reduce360(static_cast<float>(positions.placement[placement]));
    chart.Placement[placement] = longitude > 0 ? longitude : kPresentZero;
  }
  chart.Aux1 = data.julian_day();
  chart.RetroFlag = std::string(kBodyCount, ' ');
  for (int body = 1; body <= kBodyCount; ++body) {
    if (!calculated[body]) continue;
    chart.BodyAux[body] = static_cast<float>(positions.speed[body]);
    if (positions.speed[body] < 0) chart.RetroFlag[body - 1] = 'R';
  }
  chart.Aux2 = data.sidereal ? positions.ayanamsa : 0.0;
  chart.Aux3 = positions.armc;
  return chart;
}

std::optional<Refusal> calculation_refusal(const ChartPositions& positions) {
  using Outcome = ChartPositions::Outcome;
  switch (positions.outcome) {
    case Outcome::calculated:
      return std::nullopt;
    case Outcome::ephemeris_missing:
      return Refusal{kNameField, std::string(kEphemerisMissing)};
    case Outcome::outside_ephemeris:
      return Refusal{kYearField, std::string(kOutsideEphemeris)};
    case Outcome::essential_failed:
      break;
  }
  for (int placement : positions.failed) {
    if (placement == kFirstCusp) return Refusal{kHouseField, std::string(kHousesFailed)};
  }
  return Refusal{kTimeField, std::string(kEssentialFailed)};
}

SaveResult append_chart(const std::string& file_name, const ChartRecord& chart) {
  SaveResult result;
  TableOpening opening = OpenTable(file_name);
  using Result = TableOpening::Result;
  if (opening.result == Result::missing || opening.result == Result::empty_deleted) {
    // A new table appears complete with its first chart, or not at all.
    const RecordBytes bytes = encode_chart(chart);
    result.reason = platform::write_file_atomically(
        file_name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    result.saved = result.reason.empty();
    result.number = result.saved ? 1 : 0;
    return result;
  }
  if (!opening.ok()) {
    result.reason = opening.reason.empty() ? "no complete chart in " + file_name : opening.reason;
    return result;
  }
  DataTable& table = opening.table;
  const int number = table.count() + 1;
  if (!table.writable()) {
    result.reason = table.file_name() + " is read-only";
  } else if (table.write(number, chart)) {
    result.saved = true;
    result.number = number;
  } else {
    result.reason = "the write to " + table.file_name() + " failed";
  }
  table.close();
  return result;
}

// --- Screen texts --------------------------------------------------------------

namespace {

std::string trimmed_label(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// 09:15:45
std::string clock_text(int seconds) {
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

}  // namespace

std::array<std::string, 3> result_heading(const BirthData& data) {
  std::array<std::string, 3> heading;
  heading[0] = trimmed_label(data.name);
  std::string zone = print_using("###.##", {data.zone});
  if (!data.zone_name.empty()) zone += " (" + data.zone_name + ")";
  heading[1] = print_using("##/##/####", {data.month, data.day, data.year}) + "  " +
               clock_text(data.clock) + "  Zone " + zone;
  heading[2] = "Longitude " + print_using("####.##", {data.longitude_typed}) + "  Latitude " +
               print_using("###.##", {data.latitude_typed}) + "  " +
               std::string(kHouseSystems[data.house_system - 1].name) + "  " +
               (data.sidereal ? "Sidereal (Lahiri)" : "Tropical");
  return heading;
}

std::string failure_line(const ChartPositions& positions) {
  std::string line;
  for (int placement : positions.failed) {
    if (placement == kFirstCusp) {
      line += " Houses";
    } else {
      line += " " + std::string(kPlacementNames[placement]);
    }
  }
  return line.empty() ? line : "Not Calculated:" + line;
}

std::string placement_cell(const ChartRecord& chart, int placement) {
  std::string cell(kPlacementNames[placement]);
  const float longitude = chart.Placement[placement];
  if (longitude > 0) {
    cell += " " + print_using("###.##", {longitude}) + " " + sign_of(longitude);
    const bool retrograde = placement <= kBodyCount && chart.RetroFlag[placement - 1] == 'R';
    cell += retrograde ? " R" : "  ";
  } else {
    cell += std::string(16, ' ');
  }
  return cell;
}

}  // namespace quor::six

namespace quor::six {

void run_six() {}

}  // namespace quor::six
