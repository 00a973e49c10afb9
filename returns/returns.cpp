/*
 * Finds the moment the Sun or Moon comes back to its natal place, casts a chart for that moment at
 * a chosen place, then shows it, prints it on request and offers to save it. run_returns hands the
 * form and its key table to the program runner; F1 leads to calculate, which passes the checked
 * form through find_return_moment and calculate_return_chart to the display. These steps hand back
 * either a value or a refusal naming the field to correct, and a refusal ends the calculation.
 * take_natal_place copies the natal chart's zone, place and houses into the form and keeps what it
 * last did in the file-level memory object.
 */
#include "returns/returns.h"

#include <algorithm>
#include <cmath>

#include "atlas/place_dialog.h"
#include "calculation/form_characters.h"
#include "chartview/chart_view.h"
#include "common/chart_saving.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "common/time_texts.h"
#include "common/user_defaults.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/window.h"

namespace quor::returns {

namespace {

using namespace calculation;

// --- The program's constants ---------------------------------------------------

// One field a row; the values start in column 40, but for the printer's,
// whose long prompt starts at the box's edge.
constexpr FormField kFields[kFieldCount] = {
    {9, 26, "Chart Number: ", 5, "#####"},
    {10, 13, "Return Of [S]un Or [M]oon: ", 1, "!"},
    {11, 34, "Year: ", 4, "\\  \\"},
    {12, 33, "Month: ", 2, "\\\\"},
    {13, 29, "Time Zone: ", 30, "\\                            \\"},
    {14, 20, "Longitude (DDD.MM): ", 7, "\\     \\"},
    {15, 22, "Latitude (DD.MM): ", 6, "\\    \\"},
    {16, 20, "House System (1-9): ", 1, "!"},
    {17, 23, "Data Table Name: ", 8, "\\      \\"},
    {18, 14, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

// F3 finds a chart by its label, a place in the atlas, or lists the houses,
// as the field is.
constexpr KeyBarItem kFindKeys[] = {{"F1 ", "- Calculate"},
                                    {"  F2 ", "- Exit"},
                                    {"  F3 ", "- Find"},
                                    {"  F4 ", "- Help"},
                                    {"  F10 ", "- Shell To DOS"}};
constexpr KeyBarItem kPlaceKeys[] = {{"F1 ", "- Calculate"},
                                     {"  F2 ", "- Exit"},
                                     {"  F3 ", "- Find Place"},
                                     {"  F4 ", "- Help"},
                                     {"  F10 ", "- Shell To DOS"}};
constexpr KeyBarItem kHouseKeys[] = {{"F1 ", "- Calculate"},
                                     {"  F2 ", "- Exit"},
                                     {"  F3 ", "- List Houses"},
                                     {"  F4 ", "- Help"},
                                     {"  F10 ", "- Shell To DOS"}};
// find_action asks the same question, so the F3 wording in the key bar and what F3 does stay in
// step. A new place field has to be added here to get both.
constexpr bool is_place_field(int field) {
  return field == kZoneField || field == kLongitudeField || field == kLatitudeField;
}
// The bar follows the same split as find_action: place fields, the house field, then the rest,
// which fall through to kFindKeys.
constexpr std::span<const KeyBarItem> keys_of_field(int field) {
  if (is_place_field(field)) return kPlaceKeys;
  if (field == kHouseField) return kHouseKeys;
  return kFindKeys;
}

// Only the capitals pass here; the text already in the field plays no part in the verdict.
KeyVerdict body_characters(unsigned char code, std::string_view) {
  return code == 'S' || code == 'M' ? KeyVerdict::accept : KeyVerdict::refuse;
}

// Space is never text here: it opens help, as F4 does.
EditRules field_rules(int field) {
  // A case below replaces only the character test. Fields without a case, such as the table name,
  // keep the default test but still treat Space as a key, not as text.
  EditRules rules{.space_is_text = false};
  switch (field) {
    case kChartField:
    case kYearField:
    case kMonthField:
      rules.characters = digit_characters;
      break;
    case kBodyField:
      rules.characters = body_characters;
      break;
    case kZoneField:
      rules.characters = zone_characters;
      break;
    case kLongitudeField:
    case kLatitudeField:
      rules.characters = number_characters;
      break;
    case kHouseField:
      rules.characters = house_characters;
      break;
    case kPrinterField:
      rules.characters = yes_no_characters;
      break;
    default:
      break;
  }
  return rules;
}

constexpr std::string_view kChartHelp[] = {
    "The Number of the natal chart in the",
    "data table. Hit F3 to find it by a",
    "piece of its label. Its zone, place",
    "and houses then fill the fields",
    "below.",
};
constexpr std::string_view kBodyHelp[] = {
    "S for the Solar Return, the moment",
    "the Sun comes back to its place at",
    "birth, once a year; M for the Lunar",
    "Return of the Moon, once a month.",
};
// The years named here are plain text, while check_return_form tests kFirstYear and kLastYear; a
// change to the limits has to be made here too.
constexpr std::string_view kYearHelp[] = {
    "The Year of the return, 1800 to",
    "2399. A Solar Return falls within a",
    "day of the birthday of that year.",
};
constexpr std::string_view kMonthHelp[] = {
    "The Month of a Lunar Return, 1 to",
    "12: the first return from the first",
    "day of that month. A Solar Return",
    "does not use it.",
};
constexpr std::string_view kZoneHelp[] = {
    "The Time Zone the return is shown",
    "in: HH.MM West of Greenwich (East",
    "is negative), or a zone name such",
    "as EUROPE/LONDON, whose offset at",
    "the return is used. It starts as",
    "the natal chart's zone; F3 finds a",
    "place in the atlas.",
};
constexpr std::string_view kLongitudeHelp[] = {
    "The Longitude of the place of the",   "return, DDD.MM, West positive. The",
    "natal place gives the natal return,", "the place of residence the",
    "relocated return. F3 finds a place",  "in the atlas.",
};
// The bounds are written out as text, while the check and the atlas use kLatitudeLimit; keep them
// equal.
constexpr std::string_view kLatitudeHelp[] = {
    "The Latitude of the place of the",
    "return, DD.MM, -66.33 to 66.33,",
    "North positive. F3 finds a place in",
    "the atlas.",
};
constexpr std::string_view kHouseHelp[] = {
    "The House System number, 1 to 9.",
    "Hit F3 for the list of the house",
    "systems. It starts as the natal",
    "chart's, else as the default of the",
    "User Defaults option.",
};
constexpr std::string_view kTableHelp[] = {
    "The Data Table that holds the natal",
    "chart and receives the return, the",
    "name without the extension .DAT.",
};
constexpr std::string_view kPrinterHelp[] = {
    "Y sends the return to the printer",
    "as well as to the screen; N, the",
    "default, to the screen alone. F9",
    "prints it from the screen too.",
};
// Help is picked by field number, so the entries must stand in the same order as the rows of
// kFields.
constexpr std::span<const std::string_view> kHelpLines[kFieldCount] = {
    kChartHelp,     kBodyHelp,     kYearHelp,  kMonthHelp, kZoneHelp,
    kLongitudeHelp, kLatitudeHelp, kHouseHelp, kTableHelp, kPrinterHelp,
};
// The fragment field has a text of its own and is answered before the array is consulted by field
// number.
std::span<const std::string_view> help_lines(int field) {
  if (field == kFragmentField) return kFragmentHelpOneField;
  return help_of_field(kHelpLines, field);
}

// Gathers the tables above for run_program. The screen's keys entry is the general key bar;
// keys_of_field chooses the bar that suits the field the cursor is in.
constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 20,
               .right = 70,
               .title = "Solar Return",
               .title_column = 35,
               .key_row = 23,
               .key_column = 4,
               .keys = kFindKeys,
               .keys_of_field = keys_of_field},
    .help = kDefaultsHelpWindow,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 24,
    .resume_after_help = true,
    .lookup = one_chart_lookup(kTableField, kPrinterField),
};

// The house list under F3, in the help window's place.
constexpr HelpWindowStyle kHouseListWindow =
    as_list_window(kDefaultsHelpWindow, {.foreground = 6, .background = 0});
constexpr int kHouseRow = 8, kHouseColumn = 26;

// Uses the same limit and message as check_return_form, so a latitude from the atlas is held to
// the bound that a typed one must meet.
constexpr atlas::PlaceLimits kPlaceLimits{.latitude_limit = kLatitudeLimit,
                                          .latitude_message = kLatitudeForm};

// The display: the heading over the chart display's placements and cusps.
constexpr std::size_t kHeadingWidth = 75;
constexpr std::string_view kSolarTitle = "Solar Return";
constexpr std::string_view kLunarTitle = "Lunar Return";

}  // namespace

// --- The checks, the calculation and the texts -------------------------------------

namespace {

// print_using pads a number to the picture's width, which a form field or a heading does not want:
// 5.1 under "###.##" comes out with leading blanks and is trimmed to "5.10".
std::string number_field_text(float value, std::string_view picture) {
  return trim_blanks(print_using(picture, {value}));
}

// The Julian day of 1 January 1970, 00:00 UT. Julian days begin at noon, hence the half.
constexpr double kUnixEpoch = 2440587.5;
// Gives the Julian day of 00:00 UT on the date: the seconds since 1970 are turned into days and
// added to the epoch. For 2 January 1970 that is 86400 / 86400 = 1, so 2440588.5. No time zone
// enters here.
double julian_day_of_date(int year, int month, int day) {
  return kUnixEpoch + static_cast<double>(civil_seconds(year, month, day, 0)) / 86400;
}

}  // namespace

// Checks stop at the first field that fails, so the refusal names the topmost one on the screen.
// The form is set only at the very end, once the checks have passed; a caller tests it before
// reading anything else.
CheckedForm check_return_form(const FormValues& values, std::string_view zone_database) {
  // Fields are numbered from 1 and the array from 0.
  auto value = [&](int field) -> const std::string& { return values[field - 1]; };
  CheckedForm checked;
  // Fills the shared result and returns a copy of it, with the form still empty because nothing
  // sets it before the last step.
  auto refused = [&](int field, std::string_view message) {
    checked.refusal = {field, std::string(message)};
    return checked;
  };
  ReturnForm form;

  form.chart = chart_number(value(kChartField));
  if (form.chart < 1) return refused(kChartField, kNumberAboveZero);
  const std::string body = trim_blanks(value(kBodyField));
  // Anything but M, an empty field included, means a solar return, so this field is not refused.
  form.lunar = body == "M" || body == "m";

  const auto year = whole_number(value(kYearField));
  if (!year || *year < kFirstYear || *year > kLastYear) return refused(kYearField, kYearRange);
  form.year = *year;
  // For a solar return the month field is not even read: whatever stands there cannot cause a
  // refusal, and form.month keeps its default.
  if (form.lunar) {
    const auto month = whole_number(value(kMonthField));
    if (!month || *month < 1 || *month > 12) return refused(kMonthField, kMonthRange);
    form.month = *month;
  }

  const TypedZone zone = read_zone(trim_blanks(value(kZoneField)), zone_database);
  // One of the two is set, not both: zone_hours for a fixed offset, or zone for a named one whose
  // offset depends on the moment. find_return_moment relies on this when it dereferences form.zone
  // without a test.
  if (zone.hours) {
    form.zone_hours = zone.hours;
  } else if (zone.zone) {
    form.zone = zone.zone;
  } else {
    return refused(kZoneField, zone.refusal);
  }

  const std::string longitude_text = trim_blanks(value(kLongitudeField));
  const auto longitude = degrees_minutes(longitude_text, kLongitudeLimit);
  if (!longitude) return refused(kLongitudeField, kLongitudeForm);
  // The number is kept as typed, in DDD.MM, for the record and the heading; the calculation uses
  // the decimal degrees below.
  form.longitude_typed = static_cast<float>(numeric_value(longitude_text));
  // The field counts West as positive, the calculation East, so the sign turns here: 74.30 typed,
  // 74 degrees 30 minutes West, becomes -74.5.
  form.east_longitude = -*longitude;

  const std::string latitude_text = trim_blanks(value(kLatitudeField));
  const auto latitude = degrees_minutes(latitude_text, kLatitudeLimit);
  if (!latitude) return refused(kLatitudeField, kLatitudeForm);
  form.latitude_typed = static_cast<float>(numeric_value(latitude_text));
  // North is positive in the field and in the calculation alike, so the latitude keeps its sign:
  // 40.45 becomes 40.75.
  form.latitude = *latitude;

  const std::string& house = value(kHouseField);
  // The test is on the untrimmed text, so an empty field, a blank or two characters fail. What
  // passes gives 1 to 9, which return_view needs to index kHouseSystems.
  if (house.size() != 1 || house[0] < '1' || house[0] > '9') {
    return refused(kHouseField, kHouseRange);
  }
  form.house_system = house[0] - '0';

  form.table = trim_blanks(value(kTableField));
  if (form.table.empty()) return refused(kTableField, kTableRequired);
  // Anything other than Y or y, an empty field included, means no printing.
  form.print = value(kPrinterField) == "Y" || value(kPrinterField) == "y";

  checked.form = std::move(form);
  return checked;
}

// Writes hours West as the HH.MM text the zone field takes, adding two digits of seconds when
// there are some. 5.5 hours are 19800 seconds and give "5.30"; 17762 seconds give 4, 56 and 2, so
// "4.5602". Rounding to whole seconds comes first, so that minutes or seconds cannot come out as
// 60.
std::string zone_field_text(double hours_west) {
  const long long seconds = std::llround(std::fabs(hours_west) * 3600);
  const long long hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  // The minus is written only when something is left after rounding, so a tiny negative offset
  // gives "0" and not "-0".
  std::string text = (hours_west < 0 && seconds > 0 ? "-" : "") + std::to_string(hours);
  // Zero minutes are still written when seconds follow: 1 hour and 5 seconds give "1.0005", where
  // "1.05" would read as five minutes.
  if (minutes != 0 || rest != 0) text += "." + two_digits(static_cast<int>(minutes));
  if (rest != 0) text += two_digits(static_cast<int>(rest));
  return text;
}

// Turns a stored chart into the texts of the form's place fields. The house system is the chart's
// own if its name is known, else the user's default if that is a single digit from 1 to 9, else
// "9", so the field always receives a valid number.
NatalPlace natal_place(const ChartRecord& natal, std::string_view default_house) {
  NatalPlace place;
  place.zone = zone_field_text(natal.Zone);
  place.longitude = number_field_text(natal.Longitude, "####.##");
  place.latitude = number_field_text(natal.Latitude, "###.##");
  const std::optional<int> house = house_system_number(natal.HouseSystem);
  const bool default_valid =
      default_house.size() == 1 && default_house[0] >= '1' && default_house[0] <= '9';
  place.house = house ? std::to_string(*house) : default_valid ? std::string(default_house) : "9";
  return place;
}

// A lunar return for March 2025 starts "LR 03/2025 ", a solar one "SR 2025 ". The lead stands
// first, so when the whole exceeds kNameWidth it is the end of the natal label that is cut.
std::string return_label(bool lunar, int year, int month, std::string_view natal_label) {
  const std::string lead = lunar ? "LR " + two_digits(month) + "/" + std::to_string(year) + " "
                                 : "SR " + std::to_string(year) + " ";
  return fit_text(lead + remove_trailing_blanks(natal_label), kNameWidth);
}

// Leaves found.moment empty and fills the refusal when there is no usable return, so callers must
// test the moment before using the zone hours.
FoundReturn find_return_moment(const ChartRecord& natal, const ReturnForm& form) {
  FoundReturn found;
  // A typed offset holds for any moment; a named zone is asked for its offset at the moment given.
  // It is asked once for the start of the month, taken at 00:00 UT of the first day, and again for
  // the return itself, since the clocks may have changed in between.
  auto zone_at = [&](double julian_day) {
    return form.zone_hours ? *form.zone_hours : zone_hours_at(*form.zone, julian_day);
  };
  // A lunar return is the first from the first day of the month, 00:00 in
  // the zone given.
  const ReturnMoment moment =
      form.lunar ? lunar_return(natal, form.year, form.month,
                                zone_at(julian_day_of_date(form.year, form.month, 1)))
                 : solar_return(natal, form.year);
  switch (moment.outcome) {
    case Outcome::calculated:
      break;
    case Outcome::essential_failed:
      found.refusal = {kChartField, std::string(form.lunar ? kNoMoon : kNoSun)};
      return found;
    case Outcome::outside_ephemeris:
      found.refusal = {kYearField, std::string(kOutsideEphemeris)};
      return found;
    case Outcome::ephemeris_missing:
      // Field 0 is none of the form's fields, which are numbered from 1: the trouble lies with the
      // ephemeris and not with an entry.
      found.refusal = {0, std::string(kEphemerisMissing)};
      return found;
  }
  // The body stands at its natal place at the birth itself: a return is a
  // later one, a day after the birth at the least.
  if (moment.julian_day < moment.natal.julian_day + 1) {
    found.refusal = {kYearField, std::string(kNotAfterBirth)};
    return found;
  }
  found.moment = moment;
  // Fixed here once, so the question about a distant zone, the heading and the stored chart work
  // from the same offset.
  found.zone_hours = zone_at(moment.julian_day);
  return found;
}

// Treats the return as a birth at the found moment and the form's place, and has that chart
// calculated. found.moment must be set, as it is dereferenced without a test. On failure the chart
// stays empty and the refusal says which field to look at.
CalculatedReturn calculate_return_chart(const ChartRecord& natal, const ReturnForm& form,
                                        const FoundReturn& found, const Switches& switches) {
  CalculatedReturn calculated;
  ReturnChart chart;
  chart.julian_day = found.moment->julian_day;
  chart.zone_hours = found.zone_hours;

  BirthData& data = chart.data;
  data.name = return_label(form.lunar, form.year, form.month, natal.Name);
  const LocalMoment local = local_moment(chart.julian_day, chart.zone_hours);
  data.year = local.year;
  data.month = local.month;
  data.day = local.day;
  data.clock = local.clock;
  data.zone = chart.zone_hours;
  // With a typed offset the name stays empty, which return_view takes as the sign to leave it out
  // of the heading.
  if (form.zone) data.zone_name = form.zone->name;
  data.longitude_typed = form.longitude_typed;
  data.latitude_typed = form.latitude_typed;
  data.east_longitude = form.east_longitude;
  data.latitude = form.latitude;
  data.house_system = form.house_system;
  // The zodiac comes from the natal side of the search and not from the form, so the return is
  // cast in the same one as the natal chart.
  data.sidereal = found.moment->natal.sidereal;
  data.table = form.table;

  // The positions of the return's own moment, not of its local time
  // rounded to the second.
  calculation::ChartRequest request = chart_request(data, switches);
  request.julian_day = chart.julian_day;
  chart.positions = calculate_positions(request);
  switch (chart.positions.outcome) {
    case Outcome::calculated:
      break;
    case Outcome::ephemeris_missing:
      calculated.refusal = {0, std::string(kEphemerisMissing)};
      return calculated;
    case Outcome::outside_ephemeris:
      calculated.refusal = {kYearField, std::string(kOutsideEphemeris)};
      return calculated;
    case Outcome::essential_failed: {
      // One outcome covers two causes, and the list of failed points tells them apart: with the
      // Ascendant among them the houses are at fault and the house field is named, otherwise the
      // chart number is.
      const bool houses =
          std::ranges::find(chart.positions.failed, kAscendant) != chart.positions.failed.end();
      calculated.refusal = houses ? Refusal{kHouseField, std::string(kHousesFailed)}
                                  : Refusal{kChartField, std::string(kEssentialFailed)};
      return calculated;
    }
  }
  // The record takes its date, clock and place from data, but its positions from the exact moment
  // set in the request.
  chart.record = chart_record(data, chart.positions);
  calculated.chart = std::move(chart);
  return calculated;
}

namespace {

// The return in the chart display: its heading over the placements and
// cusps of the return chart, as a stored chart shows them.
ChartView return_view(const ReturnForm& form, const ChartRecord& natal, const ReturnChart& chart) {
  // Gives titles such as "Lunar Return 03/2025" and "Solar Return 2025".
  const std::string title = form.lunar ? std::string(kLunarTitle) + " " + two_digits(form.month) +
                                             "/" + std::to_string(form.year)
                                       : std::string(kSolarTitle) + " " + std::to_string(form.year);
  // The same instant is split twice, once with the return's zone and once with an offset of 0,
  // which gives UT.
  const LocalMoment local = local_moment(chart.julian_day, chart.zone_hours);
  const LocalMoment universal = local_moment(chart.julian_day, 0);
  std::string local_line = "Local " + date_text(local.year, local.month, local.day) + " " +
                           clock_text(local.clock) + "  Zone " + zone_words(chart.zone_hours);
  if (!chart.data.zone_name.empty()) local_line += "  " + chart.data.zone_name;
  // The house name is looked up by number less one, so house_system must be 1 to 9, as
  // check_return_form ensures.
  const std::string universal_line =
      "UT " + date_text(universal.year, universal.month, universal.day) + " " +
      clock_text(universal.clock) + "  Long " +
      number_field_text(chart.data.longitude_typed, "####.##") + "  Lat " +
      number_field_text(chart.data.latitude_typed, "###.##") + "  " +
      std::string(kHouseSystems[chart.data.house_system - 1].name) + "  " +
      (chart.data.sidereal ? "Sidereal" : "Tropical");
  ChartView view = chart_body_view(chart.record);
  view.lead = title + " Of ";
  // The natal label gets what the lead leaves of the 75 columns, so the lead has to be set first.
  // "Solar Return 2025 Of " takes 21, which leaves 54.
  view.label = remove_trailing_blanks(
      fit_text(remove_trailing_blanks(natal.Name), kHeadingWidth - view.lead.size()));
  view.birth = remove_trailing_blanks(fit_text(local_line, kHeadingWidth));
  // The moment in UT and the place stand alone on the third line.
  view.place = remove_trailing_blanks(fit_text(universal_line, kHeadingWidth));
  return view;
}

}  // namespace

// Built from the same view as the screen and the printed report, so a change in return_view
// reaches the three together.
std::array<std::string, 3> return_heading(const ReturnForm& form, const ChartRecord& natal,
                                          const ReturnChart& chart) {
  return heading_of(return_view(form, natal, chart));
}

std::vector<std::string> report_lines(const ReturnForm& form, const ChartRecord& natal,
                                      const ReturnChart& chart) {
  return chart_view_lines(return_view(form, natal, chart));
}

// --- The program -------------------------------------------------------------

namespace {

// What the form remembers between its keys: the chart whose place the
// place fields were given, so that they are given it once and keep what
// the user types into them afterwards.
struct ReturnsMemory {
  std::string filled_table;
  int filled_chart = 0;
};
ReturnsMemory memory;

// Read afresh at each call, with the first-run defaults when no user defaults can be read. Entry 3
// is the house system number as text; natal_place checks it before use.
std::string default_house() { return quor::read_user_defaults().value_or(kFirstRunDefaults)[3]; }

void start_values(ProgramState& state) {
  // Forgets the last chart, so the first one named fills the place fields even if it has the same
  // number and table as before.
  memory = ReturnsMemory{};
  const Date date = today();
  Form& form = state.form;
  form.value(kBodyField) = "S";
  form.value(kYearField) = std::to_string(date.year);
  form.value(kMonthField) = std::to_string(date.month);
  // Asking natal_place with a blank chart puts the user's default through the same 1 to 9 test
  // that a real chart's fallback gets.
  form.value(kHouseField) = natal_place(blank_chart(), default_house()).house;
  form.value(kTableField) = default_table_name(state.settings.config);
  form.value(kPrinterField) = "N";
}

// Once a chart is named (its number, or its table, changed), the place
// fields take its zone, place and houses. A chart that cannot be read
// leaves them as they are; the checks at F1 say why.
void take_natal_place(ProgramState& state) {
  Form& form = state.form;
  const int number = chart_number(form.value(kChartField));
  const std::string table = trim_blanks(form.value(kTableField));
  // This runs after each move between fields and again at F1, so an unchanged chart has to leave
  // here, or the user's own zone and place would be overwritten.
  if (number == memory.filled_chart && table == memory.filled_table) return;
  // Noted before the table is opened, so a chart that cannot be read is not tried again at the
  // next key, only once its number or table changes.
  memory.filled_chart = number;
  memory.filled_table = table;
  if (number < 1 || table.empty()) return;
  TableOpening opening = OpenTable(TableFileName(state.settings.config.DataPath, table));
  std::optional<ChartRecord> natal;
  // The number is held against the table's count first, so ReadChart is not asked for a chart
  // beyond the end.
  if (opening.ok() && number <= ChartCount(opening.table)) natal = ReadChart(opening.table, number);
  // Closing comes before the test of the result, so the files are closed whether or not a chart
  // was read.
  CloseTable(opening.table);
  close_all_files();
  if (!natal) return;
  const NatalPlace place = natal_place(*natal, default_house());
  form.value(kZoneField) = place.zone;
  form.value(kLongitudeField) = place.longitude;
  form.value(kLatitudeField) = place.latitude;
  form.value(kHouseField) = place.house;
  // Only the four fields just written are drawn again. The colour is set first because show_value
  // is given none.
  COLOR(0, 3);
  for (int field : {kZoneField, kLongitudeField, kLatitudeField, kHouseField}) {
    show_value(form, field);
  }
}

Next next_field_action(ProgramState& state, int field, const std::string& entry) {
  // Stored before the place is taken, because take_natal_place reads the number and table from the
  // form and knows nothing of the entry.
  store_and_move(state.form, field, entry, Move::next);
  take_natal_place(state);
  return kGoOn;
}
// Going back fills the place fields too, since a new chart number or table name may just as well
// be left with Up or Shift+Tab.
Next previous_field_action(ProgramState& state, int field, const std::string& entry) {
  store_and_move(state.form, field, entry, Move::previous);
  take_natal_place(state);
  return kGoOn;
}

// The list is for reading only: the house field keeps its value, and the user types the number
// there.
Next show_house_list(ProgramState& state) {
  std::vector<std::string> lines;
  for (int number = 1; number <= 9; ++number) {
    lines.push_back(std::to_string(number) + " - " + std::string(kHouseSystems[number - 1].name));
  }
  // The views point into the strings of lines, so they are made only once that list is complete,
  // and it must outlive the window call.
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  help_window(kHouseListWindow, views, kHouseRow, kHouseColumn, state.settings, state.buffer);
  return resume_in(15, 5);
}

// F3: the atlas in the place fields, the house list in the house field,
// the label lookup everywhere else.
Next find_action(ProgramState& state, int field, const std::string& entry) {
  // Whichever of the three place fields F3 is pressed in, the atlas is given them together, with
  // the form's latitude limit.
  if (is_place_field(field)) {
    return atlas::find_place_for_form(state, {kZoneField, kLongitudeField, kLatitudeField},
                                      kPlaceLimits);
  }
  if (field == kHouseField) return show_house_list(state);
  const Next next = find_chart(state, field, entry);
  // The lookup may have put another chart number in the form; if it did not, this call returns at
  // once and typed values stay.
  take_natal_place(state);
  return next;
}

// The return on the screen, for its keys.
struct ReturnShown {
  // return_view needs the three together: the form for the title, the natal chart for the name and
  // the return for the rest. They are held by value, apart from the form on the screen.
  ReturnForm form;
  ChartRecord natal;
  ReturnChart chart;
};

// The display stays up whether or not the printer was ready, so F9 can be pressed again.
ResultNext print_shown_return(ProgramState& state, ReturnShown& shown) {
  print_report_if_ready(report_lines(shown.form, shown.natal, shown.chart), kPrinterNotReady,
                        state.buffer);
  return ResultNext::stay;
}

// The display's keys: F2 ends the look at the return (the question of its
// saving follows), F9 prints it, F10 shells; every other key is refused.
constexpr ResultKey<ReturnShown> kDisplayKeys[] = {
    {keys::F2, {"F2 ", "- Done   "}, leave_result},
    {keys::F9, {"F9 ", "- Printer   "}, print_shown_return},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<ReturnShown> kDisplayScreen{
    .keys = kDisplayKeys, .bar = {.row = 24, .column = 23}, .unlisted = UnlistedKey::refuse};

void draw_return(const ReturnShown& shown, const Settings& settings) {
  draw_chart_view(return_view(shown.form, shown.natal, shown.chart));
  draw_result_key_bar(kDisplayScreen, settings);
}

// F1, from any field: the entry typed there is kept, the natal chart read,
// the form checked, the return found, calculated and shown, and saved when
// the user wants it. The form comes back with its values either way.
Next calculate(ProgramState& state, int field, const std::string& entry) {
  Form& form = state.form;
  store_entry(form, field, entry);
  // Covers a number typed and followed by F1 without leaving the field. It must come before
  // form_values below, which then picks up the zone, place and houses just filled in.
  take_natal_place(state);
  // The natal chart first, which the other fields start from; then the
  // fields in their order.
  const int number = chart_number(form.value(kChartField));
  if (number < 1) return refuse_value(state, kChartField, kNumberAboveZero);
  // Asked before anything is read or calculated; a refusal here leaves the form's values as they
  // are.
  if (!printer_check_at_process(state)) return kGoOn;
  const std::optional<ChartRecord> natal = read_chart_for_process(state, {number, kChartField});
  if (!natal) return kGoOn;
  const CheckedForm checked = check_return_form(form_values<kFieldCount>(form));
  if (!checked.form) return refuse_value(state, checked.refusal);
  // A reference into checked, which therefore has to live until the end of the function.
  const ReturnForm& request = *checked.form;

  const FoundReturn found = find_return_moment(*natal, request);
  if (!found.moment) return refuse_value(state, found.refusal);
  // The sign is turned back to West positive, the sense in which the zone hours count: 75 West
  // goes with 75 / 15 = 5 hours. The hours are those found for the return's moment. A No puts the
  // cursor in the zone field, and nothing further is calculated.
  if (zone_far_from_longitude(found.zone_hours, -request.east_longitude) &&
      !ask_yes_no(kZoneFarQuestion, state.buffer)) {
    state.form.current = kZoneField;
    return kGoOn;
  }
  const Switches switches = switches_of(quor::read_user_defaults().value_or(kFirstRunDefaults));
  const CalculatedReturn calculated = calculate_return_chart(*natal, request, found, switches);
  if (!calculated.chart) return refuse_value(state, calculated.refusal);

  ReturnShown shown{request, *natal, *calculated.chart};
  ScreenBuffer form_screen;
  // Must come before draw_return, which paints over the form; save_and_go_back is handed this copy
  // at the end.
  SAVESCRN(2, form_screen);
  draw_return(shown, state.settings);
  // The printer check has already been made at the top of this action, so the report goes out
  // without the readiness test that F9 makes.
  if (request.print) print_report(report_lines(request, *natal, shown.chart));
  run_result_keys(kDisplayScreen, state, shown);

  // The record goes to the table named in the form, the one that also holds the natal chart. The
  // field F1 was pressed in is passed along for the way back.
  return save_and_go_back(state, TableFileName(state.settings.config.DataPath, request.table),
                          shown.chart.record, kNotSaved, form_screen, field);
}

// Space shares F4's action, which works only because field_rules keeps Space from being text in
// these fields.
constexpr KeyAction kKeys[] = {
    {keys::F1, calculate},
    {keys::F2, leave_program},
    {keys::F3, find_action},
    {keys::F4, show_field_help},
    {keys::Space, show_field_help},
    {keys::F10, open_shell},
    // The form's moves, which give the place fields the natal chart's.
    {keys::Enter, next_field_action},
    {keys::Tab, next_field_action},
    {keys::Down, next_field_action},
    {keys::Right, next_field_action},
    {keys::Up, previous_field_action},
    {keys::Left, previous_field_action},
    {keys::ShiftTab, previous_field_action},
};

}  // namespace

// The memory is cleared and the ephemeris reopened before run_program takes over, since from then
// on F1 can start a calculation at any time.
void run_returns() {
  memory = ReturnsMemory{};
  reopen_ephemeris();
  run_program(kProfile, kKeys, start_values);
}

}  // namespace quor::returns
