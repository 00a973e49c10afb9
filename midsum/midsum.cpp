#include "midsum/midsum.h"

#include <span>
#include <string>
#include <vector>

#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/window.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

// One field every other row; the values start in column 49.
constexpr FormField kFields[] = {
    {8, 35, "Chart Number: ", 5, "#####"},
    {10, 31, "Dial (360/90/45): ", 3, "\\ \\"},
    {12, 44, "Orb: ", 4, "#.##"},
    {14, 21, "Points: [P]lanets Or [A]ll: ", 1, "!"},
    {16, 32, "Data Table Name: ", 8, "\\      \\"},
    {18, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kNumberField = 1, kDialField = 2, kOrbField = 3, kPointsField = 4, kTableField = 5,
              kPrinterField = 6;
constexpr std::string_view kStartDial = "90", kStartOrb = "1.5", kStartPoints = "P";

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Process"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kNumberHelp[] = {
    "Enter the number of the chart whose midpoints",
    "you want to see. The chart's number may be",
    "found by using Option 2 of the Listings Menu,",
    "or hit the F3 key to have Quor-5.0 find the",
    "chart for you by name.",
};
constexpr std::string_view kDialHelp[] = {
    "The dial the midpoints are placed on: 360 for",
    "the whole circle, 90 to bring conjunctions,",
    "squares and oppositions to one place, or 45 to",
    "add the semisquares and sesquiquadrates. The",
    "midpoints are sorted in the order of the dial.",
    "The default is the 90 degree dial.",
};
constexpr std::string_view kOrbHelp[] = {
    "How close, in degrees, a midpoint must stand to",
    "a point on the dial to be part of that point's",
    "tree. Enter a number above 0 and up to 5; the",
    "default is 1.5 degrees. A midpoint exactly at",
    "the orb is counted.",
};
constexpr std::string_view kPointsHelp[] = {
    "Enter P to take the ten planets, the Moon's",
    "node, the Ascendant and the Midheaven, or A to",
    "take every placement the chart holds except",
    "the cusps of houses 2 to 6. The midpoints of",
    "every pair of them are listed.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the midpoint sort and trees to",
    "your printer as well as to the screen. The",
    "default is 'No,' do not send to the printer.",
};
constexpr std::span<const std::string_view> kFieldHelp[] = {
    kNumberHelp, kDialHelp, kOrbHelp, kPointsHelp, kDataTableHelp, kPrinterHelp,
};
std::span<const std::string_view> help_lines(int field) {
  if (field == kFragmentField) return kFragmentHelpOneField;
  return help_of_field(kFieldHelp, field);
}

constexpr std::string_view kDialNotValid = "The Dial Must Be 360, 90 Or 45.";
constexpr std::string_view kOrbNotValid = "The Orb Must Be Above 0 And Up To 5.";
constexpr std::string_view kNoPoints = "That Chart Holds None Of Those Points.";
constexpr double kLargestOrb = 5;

KeyVerdict point_set_characters(unsigned char code, std::string_view) {
  return code == 'P' || code == 'A' ? KeyVerdict::accept : KeyVerdict::refuse;
}

// Space is never text: it opens help, as F4 does.
EditRules field_rules(int field) {
  EditRules rules{.space_is_text = false};
  if (field == kDialField) rules.characters = digit_characters;
  if (field == kOrbField) rules.characters = decimal_characters;
  if (field == kPointsField) rules.characters = point_set_characters;
  return rules;
}

constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Midpoints / Sums",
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

// --- The pages -----------------------------------------------------------------

// The pages' window (interior rows 2-24, columns 2-79, 15 on 1) with the
// title on its frame; the rows in 14 on 1 from column 3; "[ Hit Any Key ]"
// between pages and after the last, where Esc ends the pages.
constexpr Box kPageWindow{.top = 2, .left = 2, .bottom = 24, .right = 79};
constexpr ColourPair kPageColours{.foreground = 15, .background = 1};
constexpr int kRowForeground = 14, kRowColumn = 3;
constexpr std::size_t kTitleWidth = 75;
constexpr PagerLook kPagePager{.prompt = "[ Hit Any Key ]",
                               .row = 25,
                               .column = 32,
                               .colours = {.foreground = 31, .background = 4}};

void draw_page_window(std::string_view title) {
  show_cursor(false);
  MAKEWIND(kPageWindow.top, kPageWindow.left, kPageWindow.bottom, kPageWindow.right, 2,
           kPageColours.foreground, kPageColours.background, 0, 0, title.substr(0, kTitleWidth));
}

void write_page(const Page& page) {
  for (std::size_t row = 0; row < page.size(); ++row) {
    FASTPRT(page[row], kPageWindow.top + static_cast<int>(row), kRowColumn,
            attribute_of(kRowForeground, kPageColours.background));
  }
}

// The pages one after another, each followed by the prompt; false when Esc
// there ended them. A set without pages shows its empty window.
bool show_pages(std::string_view title, const std::vector<Page>& pages) {
  Pager pager(kPagePager, 0, [title] { draw_page_window(title); });
  draw_page_window(title);
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (page > 0 && !pager.pause()) return false;
    write_page(pages[page]);
  }
  return pager.last_pause() != keys::Escape;
}

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  program.form.value(kDialField) = kStartDial;
  program.form.value(kOrbField) = kStartOrb;
  program.form.value(kPointsField) = kStartPoints;
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

// F1: the checks in the order of the other analysis programs (the chart
// number, the dial and the orb, the printer, the table, the number against
// the count), the sort and the trees on the screen and the printer, and a
// fresh start.
Next process(ProgramState& program, int, const std::string&) {
  Form& form = program.form;
  const int number = chart_number(form.value(kNumberField));
  if (number < 1) return refuse_value(program, kNumberField, kNumberAboveZero);
  if (const std::string_view message = dial_message(form.value(kDialField)); !message.empty())
    return refuse_value(program, kDialField, message);
  if (const std::string_view message = orb_message(form.value(kOrbField)); !message.empty())
    return refuse_value(program, kOrbField, message);
  if (!printer_check_at_process(program)) return kGoOn;
  const std::optional<ChartRecord> chart = read_chart_for_process(program, {number, kNumberField});
  if (!chart) return kGoOn;

  const int dial = static_cast<int>(numeric_value(form.value(kDialField)));
  const double orb = numeric_value(form.value(kOrbField));
  const PointSet set = form.value(kPointsField) == "A" ? PointSet::all : PointSet::planets;
  if (chosen_points(*chart, set).empty()) {
    message_box(kNoPoints, program.buffer);
    return kGoOn;
  }
  const std::vector<Page> sort = sort_pages(midpoint_sort(*chart, set, dial), dial);
  const std::vector<Page> trees = tree_pages(midpoint_trees(*chart, set, dial, orb), dial);
  if (form.value(kPrinterField) == "Y") {
    LPRINT(midpoint_report(chart->Name,
                           TableFileName(program.settings.config.DataPath, form.value(kTableField)),
                           dial, orb, sort, trees));
  }
  if (show_pages(sort_title(chart->Name, dial), sort))
    show_pages(trees_title(chart->Name, dial, orb), trees);
  message_box(kProjectCompleted, program.buffer);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process},         {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

std::string_view dial_message(std::string_view dial) {
  // The field takes digits alone, so its text is the whole number.
  const double degrees = numeric_value(dial);
  return degrees == static_cast<int>(degrees) && is_dial(static_cast<int>(degrees))
             ? std::string_view{}
             : kDialNotValid;
}

std::string_view orb_message(std::string_view orb) {
  const double degrees = numeric_value(orb);
  return degrees > 0 && degrees <= kLargestOrb ? std::string_view{} : kOrbNotValid;
}

void run_midsum() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
