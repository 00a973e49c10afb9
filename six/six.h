// SIX: a chart calculated from birth data with the Swiss Ephemeris and
// appended to a data table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/chart.h"
#include "calculation/ephemeris.h"
#include "common/chart_record.h"
#include "common/data_table.h"
#include "common/user_defaults.h"
#include "six/birth_data.h"

namespace quor::six {

// The calculation library's chart, as SIX uses it.
using calculation::calculate_positions;
using calculation::chart_record;
using calculation::chart_request;
using calculation::ChartPositions;
using calculation::ChartRequest;
using calculation::kAscendant;
using calculation::kHouseSystems;
using calculation::reopen_ephemeris;
using calculation::Switches;
using calculation::switches_of;

// The program: form, calculation, result screen, save; F2 back to the menu.
void run_six();

// The user's defaults from "user.def" (common/user_defaults.h).
using quor::kFirstRunDefaults;
using quor::parse_user_defaults;
using quor::UserDefaults;
inline constexpr int kUserDefaultCount = kDefaultCount;
// "user.def" of the current directory (in any case), or the first-run
// values when it is missing, unreadable or short. The file is only read.
UserDefaults read_user_defaults();

// The form's start values: place, zone and house system from the defaults
// (a house number outside 1 to 9 starts as 9), "T", the default table.
FormValues start_values(const UserDefaults& defaults, std::string_view default_table);

// Appending a chart to the table file (a DOS name) at the end it has when
// the chart is written: a missing or empty table is created holding this
// chart alone; the record is written in one piece, and a failed write
// leaves the table as it was.
struct SaveResult {
  bool saved = false;
  ChartNumber number = 0;  // the chart's number in the table
  std::string reason;  // why it was not saved
};
SaveResult append_chart(const std::string& file_name, const ChartRecord& chart);

// --- Screen texts --------------------------------------------------------

// The result screen's heading: the label; date, local time and the zone's
// name; the zone in words and the Universal Time; place, house system and
// zodiac.
std::array<std::string, 4> result_heading(const BirthData& data);
// The line naming the placements the library could not calculate; empty
// when there are none.
std::string failure_line(const ChartPositions& positions);
// One placement of the result screen: abbreviation, "###.##", sign
// notation and "R" for a retrograde body; blanks for a value not
// calculated. 19 characters.
std::string placement_cell(const ChartRecord& chart, int placement);

// The calculation library's messages (calculation/ephemeris.h).
using calculation::kEphemerisMissing;
using calculation::kEssentialFailed;
using calculation::kHousesFailed;
using calculation::kOutsideEphemeris;
inline constexpr std::string_view kNotSaved = "The Chart Could Not Be Saved.";

// The message and the field a calculation that gave no chart is reported
// with (0: the field that was current); nothing for a calculated chart.
std::optional<Refusal> calculation_refusal(const ChartPositions& positions);

}  // namespace quor::six
