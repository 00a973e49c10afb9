/*
 * Moves a stored natal chart on to a typed date by secondary progression, shows it beside the
 * natal placements and lists its aspects to them, then prints or saves it on request. run_progress
 * gives the form's profile and keys to the shared runner; F1 reaches calculate, which checks the
 * form, reads the natal chart, has progress_chart build the result and runs the display's keys.
 * progress_view feeds both the screen and the printed report, so the two agree. Placements are
 * numbered from 1, and one that is not above zero counts as missing.
 */
#include "progress/progress.h"

#include <algorithm>
#include <cmath>

#include "calculation/chart.h"
#include "calculation/time_zone.h"
#include "chartview/chart_view.h"
#include "common/chart_saving.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "housegrid/house_grid.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sign.h"
#include "lib/window.h"

namespace quor::progress {

namespace {

using namespace calculation;

// --- The program's constants ---------------------------------------------------

// The values start in column 40, but for the printer's, whose long prompt
// starts at the box's edge.
constexpr FormField kFields[kFieldCount] = {
    {9, 26, "Chart Number: ", 5, "#####"},
    {11, 19, "Progressed To Month: ", 2, "\\\\"},
    {12, 35, "Day: ", 2, "\\\\"},
    {13, 34, "Year: ", 4, "\\  \\"},
    {15, 23, "Data Table Name: ", 8, "\\      \\"},
    {17, 14, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

constexpr KeyBarItem kFormKeys[] = {{"F1 ", "- Calculate"},
                                    {"  F2 ", "- Exit"},
                                    {"  F3 ", "- Find"},
                                    {"  F4 ", "- Help"},
                                    {"  F10 ", "- Shell To DOS"}};

// Space is never text here: it opens help, as F4 does.
EditRules field_rules(int field) {
  // The table name keeps the other default rules; the remaining fields also limit which characters
  // may be typed, so a letter never gets into a number.
  EditRules rules{.space_is_text = false};
  if (field == kTableField) return rules;
  rules.characters = field == kPrinterField ? yes_no_characters : digit_characters;
  return rules;
}

constexpr std::string_view kChartHelp[] = {
    "The Number of the natal chart in the",
    "data table. Hit F3 to find it by a",
    "piece of its label.",
};
constexpr std::string_view kMonthHelp[] = {
    "The date the chart is progressed to:",
    "its Month, 1 to 12. It starts as",
    "today's. Each year from the birth to",
    "that date moves the chart on by one",
    "day after the birth.",
};
constexpr std::string_view kDayHelp[] = {
    "The Day of the date progressed to,",
    "from 1 to the last day of its month.",
};
constexpr std::string_view kYearHelp[] = {
    "The Year of the date progressed to,",
    "from the birth up to 2399.",
};
constexpr std::string_view kTableHelp[] = {
    "The Data Table that holds the natal",
    "chart and receives the progressed",
    "chart, without the extension .DAT.",
};
constexpr std::string_view kPrinterHelp[] = {
    "Y sends the progression to the",
    "printer as well as to the screen;",
    "N, the default, to the screen alone.",
    "F9 prints it from the screen too.",
};
// In the order of the form's fields, as kFields is; a field added or moved there needs the same
// change here.
constexpr std::span<const std::string_view> kHelpLines[kFieldCount] = {
    kChartHelp, kMonthHelp, kDayHelp, kYearHelp, kTableHelp, kPrinterHelp,
};
std::span<const std::string_view> help_lines(int field) {
  // Answered before the table is asked, since kHelpLines holds only the form's own fields and has
  // no entry for the fragment.
  if (field == kFragmentField) return kFragmentHelpOneField;
  return help_of_field(kHelpLines, field);
}

// What the shared runner needs to know of this form: its frame, fields, typing rules, help and the
// F3 lookup. run_progress passes it on together with kKeys and start_values.
constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "2nd Progressions",
               .title_column = 33,
               .key_row = 23,
               .key_column = 6,
               .keys = kFormKeys},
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

// The display: the heading, the placements side by side in two columns
// in a box (its bar of column headings above it), the progressed Moon
// below, the keys at the bottom.
constexpr int kHeadingColumn = 4;
// Each heading line is cut to this width, so a long natal name cannot run past the right edge:
// from column 4 it ends at column 78.
constexpr std::size_t kHeadingWidth = 75;
constexpr int kBoxTop = 6, kBoxLeft = 4, kBoxBottom = 21, kBoxRight = 77;
// Rows 6 to 21 with both ends counted: 16.
constexpr int kRowsAtMost = kBoxBottom - kBoxTop + 1;
// An entry is 34 wide, so the first column covers 6 to 39 and the second 42 to 75, inside the
// box's right edge at 77.
constexpr int kPositionColumns[2] = {6, 42};
constexpr int kMoonRow = kBoxBottom + 1;
constexpr std::string_view kPositionPicture = "\\ \\ ###.## \\    \\ !  ";
// The progressed picture above is 21 characters wide and this one 13, together the 34 of
// kEntryWidth. A change to either picture has to be carried into these widths, or the two columns
// shift.
constexpr std::string_view kNatalPicture = "###.## \\    \\";
constexpr std::string_view kPositionHeading = "Pla   Prog Sign   R   Natal Sign";
constexpr std::size_t kEntryWidth = 34, kNatalWidth = 13;
// The placements in the chart display's box, laid out so, the Moon's line
// below it.
constexpr EntryLayout kPositionLayout{.columns = 2,
                                      .spacing = kPositionColumns[1] - kPositionColumns[0],
                                      .top = kBoxTop,
                                      .bottom = kBoxBottom,
                                      .rules = false,
                                      .cusps = false};
// The aspects: three columns of sixteen a page, "[ Hit Any Key ]" between
// pages and after the last.
constexpr int kAspectColumns[3] = {6, 31, 56};
// 3 columns of 16 rows: 48 aspects before the pager pauses.
constexpr int kAspectsPerPage = 3 * kRowsAtMost;
constexpr PagerLook kAspectPager{.prompt = "[ Hit Any Key ]",
                                 .row = 24,
                                 .column = 33,
                                 .colours = {.foreground = 31, .background = 4}};
// Parts the aspects on a printed line; the screen places them by kAspectColumns instead.
constexpr std::string_view kAspectGap = "      ";

constexpr std::string_view kSignNames[12] = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces",
};

}  // namespace

// --- The checks, the calculation and the texts ---------------------------------------

namespace {

// Brings a difference of longitudes into the range from -180 up to but not including 180, so that
// a step over 0 Aries stays small. From 359.6 to 0.5 the plain difference is -359.1; the floor
// gives -1 and the result is 0.9, forward motion.
double signed_arc(double degrees) { return degrees - 360 * std::floor(degrees / 360 + 0.5); }

// The ordinal of a house: "1st", "2nd", "3rd", "4th" ... "12th".
std::string house_ordinal(int house) {
  // Houses end at 12, so 11 and 12 rightly take "th" and no rule for 21 and above is needed.
  const char* ending = house == 1 ? "st" : house == 2 ? "nd" : house == 3 ? "rd" : "th";
  return std::to_string(house) + ending;
}

// The house of a longitude among a chart's cusps; 0 where it lacks some.
int house_of(const ChartRecord& chart, float longitude) {
  // The search needs a full set of cusps; moon_line leaves a house out of its text when it gets 0.
  if (!has_all_house_cusps(chart)) return 0;
  return house_search(chart_cusps(chart), longitude);
}

}  // namespace

// Checks the fields from the top of the form down and stops at the first one refused, so the user
// is shown one message at a time. The form is filled in only when every check has passed; callers
// test for it before they use it.
CheckedForm check_progress_form(const FormValues& values) {
  // Fields count from 1, the values from 0.
  auto value = [&](int field) -> const std::string& { return values[field - 1]; };
  CheckedForm checked;
  auto refused = [&](int field, std::string_view message) {
    checked.refusal = {field, std::string(message)};
    return checked;
  };
  ProgressForm form;
  form.chart = chart_number(value(kChartField));
  if (form.chart < 1) return refused(kChartField, kNumberAboveZero);
  const TypedDate date = read_date(value(kMonthField), value(kDayField), value(kYearField));
  if (date.refused != TypedDate::Part::none) {
    // The date reader knows only which part it refused; the three field numbers turn that into the
    // place on this form.
    return refused(refused_field(date, {kMonthField, kDayField, kYearField}), date.message);
  }
  form.month = date.month;
  form.day = date.day;
  form.year = date.year;
  form.table = trim_blanks(value(kTableField));
  if (form.table.empty()) return refused(kTableField, kTableRequired);
  // Anything but Y or y, a blank included, means no printing.
  form.print = value(kPrinterField) == "Y" || value(kPrinterField) == "y";
  checked.form = std::move(form);
  return checked;
}

// The mark and the date come first, so when the whole is cut to kNameWidth it is the end of the
// natal name that is lost.
std::string progressed_label(int month, int day, int year, std::string_view natal_label) {
  return fit_text("P " + date_text(year, month, day) + " " + remove_trailing_blanks(natal_label),
                  kNameWidth);
}

// Caps each orb at one degree: a table's 8 becomes 1, while 0.5 stays as it is. The table itself
// is left unchanged.
Orbs progression_orbs(const Orbs& table) {
  Orbs orbs = table;
  for (double& orb : orbs) orb = std::min(orb, 1.0);
  return orbs;
}

CalculatedProgression progress_chart(const ChartRecord& natal, const ProgressForm& form,
                                     const Orbs& orbs) {
  CalculatedProgression calculated;
  ProgressedChart chart;
  // Qualified, because progress alone is also the name of this namespace.
  chart.progression = calculation::progress(natal, form.year, form.month, form.day);
  const Progression& progression = chart.progression;
  using Why = Progression::Refusal;
  // Each refusal is tied to the field the user can mend: the chart number when the natal chart has
  // no Sun, the year when the date is out of reach. A missing ephemeris is no field's fault and
  // carries field 0. The calculated chart stays empty in all these cases.
  switch (progression.refusal) {
    case Why::none:
      break;
    case Why::no_sun:
      calculated.refusal = {kChartField, std::string(kNoSun)};
      return calculated;
    case Why::before_birth:
      calculated.refusal = {kYearField, std::string(kBeforeBirth)};
      return calculated;
    case Why::outside_ephemeris:
      calculated.refusal = {kYearField, std::string(kOutsideEphemeris)};
      return calculated;
    case Why::ephemeris_missing:
      calculated.refusal = {0, std::string(kEphemerisMissing)};
      return calculated;
  }

  // The progressed chart as a calculated chart of its moment, in the natal
  // zone at the natal place.
  BirthData data;
  data.name = progressed_label(form.month, form.day, form.year, natal.Name);
  // The moment is turned into the natal zone's clock time because the record stores zone and time
  // together; both must speak of the same zone.
  const LocalMoment local = local_moment(progression.progressed_julian_day, natal.Zone);
  data.year = local.year;
  data.month = local.month;
  data.day = local.day;
  data.clock = local.clock;
  data.zone = natal.Zone;
  data.longitude_typed = natal.Longitude;
  data.latitude_typed = natal.Latitude;
  // The stored longitude counts west as positive and this one counts east, hence the change of
  // sign. The latitude needs none.
  data.east_longitude = -decimal_degrees(natal.Longitude);
  data.latitude = decimal_degrees(natal.Latitude);
  data.house_system = progression.house_system;
  data.sidereal = stored_sidereal(natal);
  data.table = form.table;
  // A copy, so that the progression kept for the display is not altered when the moment is set.
  ChartPositions positions = progression.positions;
  positions.julian_day = progression.progressed_julian_day;
  chart.record = chart_record(data, positions);

  // The natal points stand still: the marks are the progressed points'
  // own motion, from the progression of the next day.
  ChartRecord natal_fixed = natal;
  // Cleared in a copy, as the natal record itself is still needed for the display and the report.
  natal_fixed.BodyAux.fill(0);
  // The order of the two charts matters: in each aspect found, first is a progressed point and
  // second a natal one, and the loop below relies on it.
  chart.aspects = find_aspects(chart.record, natal_fixed, orbs);
  // A whole day of seconds added to the date lets the calendar carry over month and year: 31
  // December 1999 gives 1 January 2000.
  const CivilTime next_day = civil_time(civil_seconds(form.year, form.month, form.day, 86400));
  const Progression next =
      calculation::progress(natal, next_day.year, next_day.month, next_day.day);
  for (AspectFound& found : chart.aspects) {
    found.mark = ' ';
    // The blank set above replaces any mark find_aspects gave and stays when the motion is
    // unknown: the next day's progression was refused, as it may be at the ephemeris's end, or
    // lacks this point.
    if (next.refusal != Why::none || !next.positions.calculated[found.first]) continue;
    // One day of the target date is only about a 365th of a day in the ephemeris, so the
    // difference is small; it is the point's direction, negative when retrograde.
    const double motion = signed_arc(next.positions.placement[found.first] -
                                     progression.positions.placement[found.first]);
    if (motion == 0) continue;
    // The natal point's motion is given as 0, so the mark depends on the progressed point alone.
    found.mark = motion_mark(chart.record.Placement[found.first], motion,
                             natal.Placement[found.second], 0, kAspects[found.aspect].angle);
  }
  calculated.chart = std::move(chart);
  return calculated;
}

namespace {

// The display as the chart display draws it: the date and the natal label
// on the first line of the heading, the label in its colour; the
// placements side by side; the progressed Moon's line.
ChartView progress_view(const ProgressForm& form, const ChartRecord& natal,
                        const ProgressedChart& chart) {
  const Progression& progression = chart.progression;
  // Zone 0 gives the moment in UT, as the heading line says; the saved record has it in the natal
  // zone.
  const LocalMoment moment = local_moment(progression.progressed_julian_day, 0);
  // The time from birth to the date asked for, not to the progressed moment, which lies only days
  // after the birth.
  const double years =
      (progression.target_julian_day - progression.birth_julian_day) / kTropicalYear;
  const std::string moment_line = "Progressed Moment " +
                                  date_text(moment.year, moment.month, moment.day) + " " +
                                  clock_text(moment.clock) + " UT   Solar Arc " +
                                  trim_blanks(print_using("####.##", {progression.solar_arc})) +
                                  "   " + trim_blanks(print_using("####.##", {years})) + " Years";
  std::string houses = "Houses: ";
  // The heading says so when Meridian houses stand in for the natal ones. A natal record without a
  // house system name reads "The Natal Houses Cannot Be Rebuilt".
  if (progression.meridian_houses) {
    const std::string natal_houses = remove_trailing_blanks(natal.HouseSystem);
    houses += "Meridian, The Natal " + (natal_houses.empty() ? "Houses" : natal_houses) +
              " Cannot Be Rebuilt";
  } else {
    // House systems are numbered from 1, the table of their names from 0.
    houses += std::string(kHouseSystems[progression.house_system - 1].name) +
              " From The Progressed Midheaven";
  }
  houses += std::string("   ") + (stored_sidereal(natal) ? "Sidereal" : "Tropical");
  ChartView view;
  view.lead = "2nd Progressions To " + date_text(form.year, form.month, form.day) + " Of ";
  // The name gets what the lead leaves of the line: a date of ten characters makes the lead 34
  // long and leaves 41. The lead must stay shorter than kHeadingWidth, since the subtraction is
  // unsigned.
  view.label = remove_trailing_blanks(
      fit_text(remove_trailing_blanks(natal.Name), kHeadingWidth - view.lead.size()));
  view.birth = remove_trailing_blanks(fit_text(moment_line, kHeadingWidth));
  view.place = remove_trailing_blanks(fit_text(houses, kHeadingWidth));
  view.column_heading = position_heading();
  for (const int placement : listed_points(chart.record))
    view.entries.push_back(position_entry(placement, chart.record, natal));
  view.layout = kPositionLayout;
  view.footer = moon_line(chart.record, natal);
  return view;
}

}  // namespace

std::array<std::string, 3> progress_heading(const ProgressForm& form, const ChartRecord& natal,
                                            const ProgressedChart& chart) {
  return heading_of(progress_view(form, natal, chart));
}

std::vector<int> listed_points(const ChartRecord& progressed) {
  std::vector<int> listed;
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    // Points the progression could not place are stored as zero and get no entry, so the list can
    // be shorter than kPlacementCount.
    if (progressed.Placement[placement] > 0) listed.push_back(placement);
  }
  return listed;
}

std::string position_heading() { return std::string(kPositionHeading); }

std::string position_entry(int placement, const ChartRecord& progressed, const ChartRecord& natal) {
  const float longitude = progressed.Placement[placement];
  // RetroFlag counts bodies from 0 while Placement counts from 1. The test against kBodyCount has
  // to come first: placements above it have no flag to read.
  const bool retrograde = placement <= kBodyCount && progressed.RetroFlag[placement - 1] == 'R';
  std::string entry = print_using(kPositionPicture, {kPlacementNames[placement], longitude,
                                                     sign_of(longitude), retrograde ? "R" : " "});
  const float natal_longitude = natal.Placement[placement];
  // A point missing from the natal chart leaves blanks of the same width, so the entry beside it
  // still starts in its column.
  entry += natal_longitude > 0
               ? print_using(kNatalPicture, {natal_longitude, sign_of(natal_longitude)})
               : std::string(kNatalWidth, ' ');
  // A value too wide for its picture (a damaged record) is cut so that the
  // columns stay where they are.
  return fit_text(entry, kEntryWidth);
}

std::string moon_line(const ChartRecord& progressed, const ChartRecord& natal) {
  const float moon = progressed.Placement[kMoon];
  // Written this way round so that a value that is not a number is turned away too; no Moon means
  // an empty line.
  if (!(moon > 0)) return {};
  // 95.5 / 30 is cut to 3, Cancer. The remainder brings an exact 360 back to 0, Aries, inside the
  // array.
  const int sign = static_cast<int>(moon / 30) % 12;
  std::string line = "Progressed Moon In " + std::string(kSignNames[sign]) + ", " + sign_of(moon);
  // The same Moon is looked up twice, among the progressed cusps and among the natal ones; a chart
  // without a full set of cusps drops only its own part of the sentence.
  const int progressed_house = house_of(progressed, moon);
  const int natal_house = house_of(natal, moon);
  if (progressed_house > 0) line += ", Progressed " + house_ordinal(progressed_house) + " House";
  if (natal_house > 0) line += ", Natal " + house_ordinal(natal_house) + " House";
  return line;
}

std::vector<std::string> report_lines(const ProgressForm& form, const ChartRecord& natal,
                                      const ProgressedChart& chart) {
  std::vector<std::string> lines = chart_view_lines(progress_view(form, natal, chart));
  lines.emplace_back();
  lines.emplace_back(kAspectsTitle);
  if (chart.aspects.empty()) lines.emplace_back(kNoAspects);
  // Three aspects to a printed line: seven give lines of 3, 3 and 1, the inner limit ending the
  // last one early.
  for (std::size_t first = 0; first < chart.aspects.size(); first += 3) {
    std::vector<std::string> entries;
    for (std::size_t i = first; i < std::min(first + 3, chart.aspects.size()); ++i) {
      entries.push_back(aspect_entry(chart.aspects[i]));
    }
    lines.push_back(joined_texts(entries, kAspectGap));
  }
  lines.emplace_back();
  lines.push_back(aspects_count_line(static_cast<int>(chart.aspects.size())));
  return lines;
}

// --- The program -------------------------------------------------------------

namespace {

// Sets the form's first values: today as the date to progress to, the configured data table and no
// printing. The chart number is not touched here.
void start_values(ProgramState& state) {
  const Date date = today();
  Form& form = state.form;
  form.value(kMonthField) = std::to_string(date.month);
  form.value(kDayField) = std::to_string(date.day);
  form.value(kYearField) = std::to_string(date.year);
  form.value(kTableField) = default_table_name(state.settings.config);
  form.value(kPrinterField) = "N";
}

// The progression on the screen, for its keys.
struct ProgressionShown {
  // Kept together because redrawing and printing need all three again long after calculate has
  // built them.
  ProgressForm form;
  ChartRecord natal;
  ProgressedChart chart;
};

ResultNext print_shown(ProgramState& state, ProgressionShown& shown) {
  print_report_if_ready(report_lines(shown.form, shown.natal, shown.chart), kPrinterNotReady,
                        state.buffer);
  return ResultNext::stay;
}

// Declared ahead because the two need each other: the key table names this function, which redraws
// the display and with it the bar made from that table.
ResultNext show_aspects(ProgramState& state, ProgressionShown& shown);

// The display's keys: F2 ends the look at the progression (the question of
// its saving follows), F3 lists its aspects to the natal chart, F9 prints,
// F10 shells; every other key is refused.
constexpr ResultKey<ProgressionShown> kDisplayKeys[] = {
    {keys::F2, {"F2 ", "- Done   "}, leave_result},
    {keys::F3, {"F3 ", "- Aspects   "}, show_aspects},
    {keys::F9, {"F9 ", "- Printer   "}, print_shown},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<ProgressionShown> kDisplayScreen{
    .keys = kDisplayKeys, .bar = {.row = 24, .column = 14}, .unlisted = UnlistedKey::refuse};

// The placements' box again for the aspects, their title on its bar.
void draw_box(std::string_view bar) {
  MAKEWIND(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, 0, 15, 3, 0, 0, "");
  draw_box_bar(kBoxTop, kBoxLeft, kBoxRight, bar, kPositionColumns[0]);
}

void draw_progression(const ProgressionShown& shown, const Settings& settings) {
  // The view is built afresh on each drawing, so nothing has to be kept in step with the chart.
  draw_chart_view(progress_view(shown.form, shown.natal, shown.chart));
  draw_result_key_bar(kDisplayScreen, settings);
}

// F3: the aspects page by page in the box, the count below; then the
// placements again.
ResultNext show_aspects(ProgramState& state, ProgressionShown& shown) {
  const std::vector<AspectFound>& aspects = shown.chart.aspects;
  // Also handed to the pager for later pages. Besides the box it blanks the Moon's line and the
  // key bar, columns 3 to 78, which would otherwise stay on the screen beside the aspects.
  auto fresh_page = [] {
    draw_box(kAspectsTitle);
    FASTPRT(std::string(76, ' '), kMoonRow, 3, attribute_of(15, 1));
    FASTPRT(std::string(76, ' '), kAspectPager.row, 3, attribute_of(15, 1));
  };
  fresh_page();
  if (aspects.empty()) FASTPRT(kNoAspects, kBoxTop, kAspectColumns[0], attribute_of(0, 3));
  Pager pager(kAspectPager, kAspectsPerPage, fresh_page);
  for (const AspectFound& found : aspects) {
    const int slot = pager.slot();
    // Fills the page column by column: slot 17 is row 6 + 17 % 16 = 7 in column 17 / 16 = 1, which
    // starts at 31.
    FASTPRT(aspect_entry(found), kBoxTop + slot % kRowsAtMost, kAspectColumns[slot / kRowsAtMost],
            attribute_of(0, 3));
    // False ends the listing early; the count below still gives all the aspects found.
    if (!pager.entry_written()) break;
  }
  FASTPRT(aspects_count_line(static_cast<int>(aspects.size())), kMoonRow, kHeadingColumn,
          attribute_of(14, 1));
  pager.last_pause();
  // The aspects have overwritten the box, the Moon's line and the key bar, so the whole display is
  // drawn again.
  draw_progression(shown, state.settings);
  return ResultNext::stay;
}

// F1, from any field: the entry typed there is kept, the form checked, the
// natal chart read and progressed, shown, and saved when the user wants it.
// The form comes back with its values either way.
Next calculate(ProgramState& state, int field, const std::string& entry) {
  Form& form = state.form;
  // Stored before the check, which reads the form's values: otherwise the text just typed in the
  // current field would be missed.
  store_entry(form, field, entry);
  const CheckedForm checked = check_progress_form(form_values<kFieldCount>(form));
  if (!checked.form) return refuse_value(state, checked.refusal);
  const ProgressForm& request = *checked.form;
  // Asked before the chart is read, so that a printer problem shows up before any calculation.
  if (!printer_check_at_process(state)) return kGoOn;
  const std::optional<ChartRecord> natal =
      read_chart_for_process(state, {request.chart, kChartField});
  if (!natal) return kGoOn;
  const CalculatedProgression calculated =
      progress_chart(*natal, request, progression_orbs(load_orbs()));
  // Some refusals, such as a date before the birth, can be known only once the natal chart is
  // read; they go back to the form like those of the first check.
  if (!calculated.chart) return refuse_value(state, calculated.refusal);

  ProgressionShown shown{request, *natal, *calculated.chart};
  ScreenBuffer form_screen;
  // Must come before the display is drawn: this copy of the form is what save_and_go_back is given
  // for the return.
  SAVESCRN(2, form_screen);
  draw_progression(shown, state.settings);
  if (request.print) print_report(report_lines(request, *natal, shown.chart));
  run_result_keys(kDisplayScreen, state, shown);

  // Reached when the display's keys are done; the progressed chart goes to the table named on the
  // form, and the field F1 was pressed in is passed along.
  return save_and_go_back(state, TableFileName(state.settings.config.DataPath, request.table),
                          shown.chart.record, kNotSaved, form_screen, field);
}

constexpr KeyAction kKeys[] = {
    {keys::F1, calculate},       {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

void run_progress() {
  // Done before the form runs, as calculate may ask for positions from the first F1 on.
  reopen_ephemeris();
  run_program(kProfile, kKeys, start_values);
}

}  // namespace quor::progress
