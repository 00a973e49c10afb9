/*
 * Derives a harmonic or solar arc chart from a stored natal chart, shows it, prints it on request
 * and offers to save it. Constant tables describe the form and its keys, and run_harmac hands them
 * to the common runner. On F1, process checks the fields, reads the natal record and fills one
 * DerivedChart; the display, the result keys, the printout and the saving then all work from that
 * object. It must be complete before the first drawing, because the steps after that only read it.
 * The screen and the report both come from derived_view, so a change to it reaches both.
 */
#include "harmac/harmac.h"

#include <cmath>
#include <span>

#include "angles/angle_list.h"
#include "calculation/birth_data.h"
#include "calculation/progression.h"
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
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/sign.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

// One field every other row, the values from column 49; the date directed
// to on one row.
constexpr FormField kFields[] = {
    {8, 35, "Chart Number: ", 5, "#####"},
    {10, 22, "[H]armonic Or Solar [A]rc: ", 1, "!"},
    {12, 31, "Harmonic (2-180): ", 3, "\\ \\"},
    {14, 16, "Directed To Month: ", 2, "\\\\"},
    {14, 39, "Day: ", 2, "\\\\"},
    {14, 48, "Year: ", 4, "\\  \\"},
    {16, 32, "Data Table Name: ", 8, "\\      \\"},
    {18, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
// These numbers count the rows of kFields from 1. A field added or moved there means renumbering
// here and reordering kFieldHelp, which follows the same order.
constexpr int kNumberField = 1, kKindField = 2, kHarmonicField = 3, kMonthField = 4, kDayField = 5,
              kYearField = 6, kTableField = 7, kPrinterField = 8;
constexpr std::string_view kStartKind = "H";

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Process"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kNumberHelp[] = {
    "Enter the number of the chart to derive the",
    "harmonic chart or the solar arc directions",
    "from. The chart's number may be found by using",
    "Option 2 of the Listings Menu, or hit the F3",
    "key to have Quor-5.0 find the chart for you.",
};
constexpr std::string_view kKindHelp[] = {
    "Enter H for a harmonic chart: every placement",
    "and cusp multiplied by the harmonic number. Or",
    "enter A for the solar arc directions to a date:",
    "every placement and cusp moved on by the arc",
    "the progressed Sun has travelled from the natal",
    "Sun, a day after the birth for each year.",
};
constexpr std::string_view kHarmonicHelp[] = {
    "For a harmonic chart, the harmonic number, from",
    "2 to 180: every placement is multiplied by it",
    "and brought back into the circle. The 5th",
    "harmonic puts the quintiles together, the 7th",
    "the septiles. Not used for a solar arc.",
};
constexpr std::string_view kDateHelp[] = {
    "For a solar arc, the date the chart is directed",
    "to: month, day and year (1800 to 2399). The",
    "date must not lie before the birth. Not used",
    "for a harmonic chart.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the derived chart to your",
    "printer as well as to the screen. The default",
    "is 'No,' do not send to the printer. You may",
    "also print it from the display with the F9 key.",
};
// One entry for each form field, in field order. The month, day and year share one text, so
// kDateHelp stands three times to keep the later fields in step.
constexpr std::span<const std::string_view> kFieldHelp[] = {
    kNumberHelp, kKindHelp, kHarmonicHelp,  kDateHelp,
    kDateHelp,   kDateHelp, kDataTableHelp, kPrinterHelp,
};
std::span<const std::string_view> help_lines(int field) {
  // The fragment field is not a field of this form, so it is answered before the table of field
  // helps is consulted.
  if (field == kFragmentField) return kFragmentHelpOneField;
  return help_of_field(kFieldHelp, field);
}

constexpr std::string_view kHarmonicRange = "The Harmonic Must Be From 2 To 180.";
constexpr std::string_view kNoPlacements = "That Chart Holds No Placements.";
constexpr std::string_view kNoSun = "That Chart Has No Sun.";
using calculation::kBeforeBirth;
using calculation::kEphemerisMissing;
using calculation::kOutsideEphemeris;
constexpr std::string_view kTableInUse = "The Data Table Is In Use By Another Program.";
constexpr std::string_view kNotSaved = "The Chart Could Not Be Saved.";

KeyVerdict kind_characters(unsigned char code, std::string_view) {
  // Only the two capital letters pass. process relies on this: it compares the field with "A" and
  // treats anything else as a harmonic chart.
  return code == 'H' || code == 'A' ? KeyVerdict::accept : KeyVerdict::refuse;
}

// Space is never text: it opens help, as F4 does.
EditRules field_rules(int field) {
  EditRules rules{.space_is_text = false};
  if (field == kKindField) rules.characters = kind_characters;
  // The range test works because the harmonic, month, day and year are numbered one after the
  // other. A field placed between them would become digits only as well.
  if (field >= kHarmonicField && field <= kYearField) rules.characters = digit_characters;
  return rules;
}

constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Harmonics / Arcs",
               .title_column = 33,
               .key_row = 24,
               .key_column = 6,
               .keys = kFormKeys},
    .help = kHelpModeWindow,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = one_chart_lookup(kTableField, kPrinterField),
};

// --- The display ---------------------------------------------------------------

constexpr std::string_view kEntryPicture = "\\ \\ ###.## \\    \\ ###.##";
// The heading is 24 characters wide, the same as kEntryPicture (3 + 1 + 6 + 1 + 6 + 1 + 6).
// derived_entry cuts its text to this length, so the two must be changed together.
constexpr std::string_view kColumnHeading = "Pla   Long Sign    Natal";
constexpr std::string_view kHarmonicLead = "  Harmonic ";
constexpr std::string_view kArcLead = "  Solar Arc ";
constexpr char kDegreeSign = '\xF8';
constexpr double kAspectOrb = 1;  // the directed-to-natal aspects: within 1 degree

// The display's keys: F2 goes on to the question whether to save, F5
// (an arc chart) the aspects to the natal chart, F9 prints, F10 shells;
// every other key is refused.
ResultNext print_shown(ProgramState& program, DerivedChart& shown);
// Declared ahead of their bodies because the key tables below point to these handlers, while the
// handlers themselves need draw_display, which reads those tables.
ResultNext show_aspects(ProgramState& program, DerivedChart& shown);
constexpr ResultKey<DerivedChart> kHarmonicKeys[] = {
    {keys::F2, {"F2 ", "- Go On   "}, leave_result},
    {keys::F9, {"F9 ", "- Printer   "}, print_shown},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
// The arc chart has its own table because only it has aspects to list: process fills them for an
// arc chart and leaves them empty for a harmonic one.
constexpr ResultKey<DerivedChart> kArcKeys[] = {
    {keys::F2, {"F2 ", "- Go On   "}, leave_result},
    {keys::F5, {"F5 ", "- Aspects   "}, show_aspects},
    {keys::F9, {"F9 ", "- Printer   "}, print_shown},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<DerivedChart> kHarmonicScreen{
    .keys = kHarmonicKeys, .bar = {.row = 24, .column = 18}, .unlisted = UnlistedKey::refuse};
constexpr ResultScreen<DerivedChart> kArcScreen{
    .keys = kArcKeys, .bar = {.row = 24, .column = 11}, .unlisted = UnlistedKey::refuse};
// Both the drawn key bar and the key loop in process choose their table here, so the keys shown
// are the keys that work.
const ResultScreen<DerivedChart>& screen_of(const DerivedChart& chart) {
  return chart.arc ? kArcScreen : kHarmonicScreen;
}

void draw_display(const DerivedChart& chart) {
  draw_chart_view(derived_view(chart));
  // The key bar's names are 14 on 1 on every display.
  draw_result_key_bar(screen_of(chart), Settings{});
}

// Built from the form's table field at the time of the call. The report and the saving both use
// it, so they name the same file.
std::string table_file_of(const ProgramState& program) {
  return TableFileName(program.settings.config.DataPath, program.form.value(kTableField));
}

// The report as one printer job, handed to the printer at once.
void print_derived(const ProgramState& program, const DerivedChart& chart) {
  LPRINT(derived_report(chart, table_file_of(program)));
  end_print_job();
}

// Handles F9. When the printer is not ready nothing is printed, and either way the display stays
// open, so the user can try again or go on to saving.
ResultNext print_shown(ProgramState& program, DerivedChart& shown) {
  if (printer_ready(kPrinterNotReady, program.buffer)) {
    print_derived(program, shown);
    show_printer_notice(program.buffer);
  }
  return ResultNext::stay;
}

ResultNext show_aspects(ProgramState&, DerivedChart& shown) {
  show_aspect_list(aspects_list_heading(shown), shown.aspects);
  // The aspect list has used the screen, so the chart is drawn again before the key loop goes on.
  draw_display(shown);
  return ResultNext::stay;
}

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  program.form.value(kKindField) = kStartKind;
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

// Gives the message for a refused progression. The case none yields an empty text, so callers test
// for none first, as process does. With no default label, a compiler that warns about unhandled
// enumerators can point out a new refusal here.
std::string_view progression_refusal(calculation::Progression::Refusal refusal) {
  using Refusal = calculation::Progression::Refusal;
  switch (refusal) {
    case Refusal::no_sun:
      return kNoSun;
    case Refusal::before_birth:
      return kBeforeBirth;
    case Refusal::outside_ephemeris:
      return kOutsideEphemeris;
    case Refusal::ephemeris_missing:
      return kEphemerisMissing;
    case Refusal::none:
      break;
  }
  return {};
}

// One placement above 0 is enough, be it a body, a cusp, the Vertex or the Midheaven. The arc
// chart's need for a Sun is a separate refusal from the progression.
bool has_placements(const ChartRecord& chart) {
  for (int k = 1; k <= kPlacementCount; ++k) {
    if (chart.Placement[k] > 0) return true;
  }
  return false;
}

// F1: the checks in the order of the other analysis programs (the chart
// number, the harmonic or the date, the printer, the table, the number
// against the count), the derived chart on the display and the printer,
// the question whether to save it, and a fresh start.
Next process(ProgramState& program, int, const std::string&) {
  Form& form = program.form;
  const int number = chart_number(form.value(kNumberField));
  if (number < 1) return refuse_value(program, kNumberField, kNumberAboveZero);
  // The kind is settled first because it decides which of the other fields are read: a harmonic
  // chart ignores the date fields and an arc chart ignores the harmonic.
  DerivedChart chart{.number = number, .arc = form.value(kKindField) == "A"};
  if (chart.arc) {
    const calculation::TypedDate date = calculation::read_date(
        form.value(kMonthField), form.value(kDayField), form.value(kYearField));
    // The refusal says which part of the date was wrong, and the list of field numbers, in the
    // order month, day, year, turns that into the form field to go back to.
    if (date.refused != calculation::TypedDate::Part::none)
      return refuse_value(program,
                          calculation::refused_field(date, {kMonthField, kDayField, kYearField}),
                          date.message);
    chart.month = date.month;
    chart.day = date.day;
    chart.year = date.year;
  } else {
    const double harmonic = numeric_value(form.value(kHarmonicField));
    // The range is tested on the double, before the cast, so the int stored is within 2 to 180: 1
    // and 181 are refused, 2 and 180 accepted.
    if (harmonic < kLowestHarmonic || harmonic > kHighestHarmonic)
      return refuse_value(program, kHarmonicField, kHarmonicRange);
    chart.harmonic = static_cast<int>(harmonic);
  }
  // The checks up to here need no chart. From here on each failure returns kGoOn before anything
  // is drawn, printed or saved.
  if (!printer_check_at_process(program)) return kGoOn;
  const std::optional<ChartRecord> natal = read_chart_for_process(program, {number, kNumberField});
  if (!natal) return kGoOn;
  // A copy of the record is kept beside the derived one, since the display shows the natal
  // longitudes in its last column and the aspects are measured against them.
  chart.natal = *natal;
  if (!has_placements(chart.natal)) {
    message_box(kNoPlacements, program.buffer);
    return kGoOn;
  }
  if (chart.arc) {
    // Mind the argument order: progress takes year, month, day, while solar_arc_chart below takes
    // month, day, year. All are ints, so the compiler would not notice a swap.
    const calculation::Progression progression =
        calculation::progress(chart.natal, chart.year, chart.month, chart.day);
    // The refusal must be tested before solar_arc is used, as the arc has a meaning only when the
    // progression succeeded.
    if (progression.refusal != calculation::Progression::Refusal::none) {
      message_box(progression_refusal(progression.refusal), program.buffer);
      return kGoOn;
    }
    chart.solar_arc = progression.solar_arc;
    chart.derived =
        solar_arc_chart(chart.natal, chart.solar_arc, chart.month, chart.day, chart.year);
    // Needs the finished directed record, so it comes after solar_arc_chart. Done here once, the
    // result serves both the F5 list and each printout.
    chart.aspects = directed_aspects(chart.derived, chart.natal);
  } else {
    chart.derived = harmonic_chart(chart.natal, chart.harmonic);
  }

  draw_display(chart);
  if (form.value(kPrinterField) == "Y") print_derived(program, chart);
  // Holds the display until the user leaves it with F2. The question whether to save comes after
  // that, so the chart can be looked at and printed without being saved.
  run_result_keys(screen_of(chart), program, chart);
  // Only the derived record is offered, and it goes to the table the natal chart was chosen from.
  // The natal record is not passed on.
  offer_to_save(program, table_file_of(program), chart.derived, {kNotSaved, kTableInUse});
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process},         {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

std::vector<AspectFound> directed_aspects(const ChartRecord& directed, const ChartRecord& natal) {
  Orbs orbs;
  // Every aspect gets the same orb. kAspectOrb must agree with the "Within 1 Degree" text in
  // aspects_list_heading, which is written out there by hand.
  orbs.fill(kAspectOrb);
  return find_aspects(directed, natal, orbs);
}

std::string arc_text(double arc) {
  // The whole arc is rounded to minutes before it is split, so the minutes never show as 60:
  // 23.9999 degrees gives 1440 minutes and reads 24 degrees 00, not 23 degrees 60.
  const long long minutes = std::llround(std::fabs(arc) * 60);
  // The sign is written separately because -0.5 has 0 whole degrees, which would lose it. An arc
  // that rounds to 0 minutes, such as -0.001, gets no minus sign.
  return (arc < 0 && minutes > 0 ? "-" : "") + std::to_string(minutes / 60) + kDegreeSign +
         two_digits(static_cast<int>(minutes % 60)) + "'";
}

std::string derivation_text(const DerivedChart& chart) {
  if (!chart.arc) return std::string(kHarmonicLead) + std::to_string(chart.harmonic);
  return std::string(kArcLead) + arc_text(chart.solar_arc) + " To " +
         date_text(chart.year, chart.month, chart.day);
}

std::string derived_entry(int placement, const ChartRecord& derived, const ChartRecord& natal) {
  const float longitude = derived.Placement[placement];
  // A value too wide for its picture (a damaged record) is cut so that the
  // columns stay where they are.
  return fit_text(
      print_using(kEntryPicture, {kPlacementNames[static_cast<std::size_t>(placement)], longitude,
                                  sign_of(longitude), natal.Placement[placement]}),
      kColumnHeading.size());
}

// The label is the natal one, as the tail already tells the derivation and the derived name would
// repeat it. The birth, place, kind and cusp lines read the derived record, whose type and house
// system differ.
ChartView derived_view(const DerivedChart& chart) {
  ChartView view{.lead = chart_number_lead(chart.number),
                 .label = remove_trailing_blanks(chart.natal.Name),
                 .tail = derivation_text(chart),
                 .birth = birth_line(chart.derived),
                 .place = place_line(chart.derived),
                 .kind = kind_line(chart.derived),
                 // The type and house system say how the chart was derived:
                 // they lead the line.
                 .place_at = PlaceInHeading::after_kind,
                 .column_heading = std::string(kColumnHeading),
                 .cusps = cusp_lines(chart.derived)};
  for (int k = 1; k <= kPlacementCount; ++k) {
    // Absent placements get no entry, so the column closes up and an entry's position in the list
    // does not tell its placement number.
    if (has_column_entry(k) && chart.derived.Placement[k] > 0)
      view.entries.push_back(derived_entry(k, chart.derived, chart.natal));
  }
  return view;
}

std::string aspects_list_heading(const DerivedChart& chart) {
  return "Directed To Natal Within 1 Degree: \"" + remove_trailing_blanks(chart.natal.Name) + "\"";
}

std::string derived_report(const DerivedChart& chart, std::string_view table_file) {
  std::string report;
  for (const std::string& line : chart_view_lines(derived_view(chart))) {
    report += line;
    report += "\r\n";
  }
  // A harmonic report ends here with its form feed. The arc report goes on after a blank line, and
  // its ending is left to aspects_report.
  if (!chart.arc) return report + '\f';
  report += "\r\n";
  return report + aspects_report(aspects_list_heading(chart), table_file, chart.aspects,
                                 chart.aspects.size());
}

void run_harmac() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
