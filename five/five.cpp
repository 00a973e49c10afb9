#include "five/five.h"

#include <algorithm>
#include <span>

#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"

namespace quor {

namespace {

// --- Profile: screen, form, help, checks -------------------------------------

constexpr FormField kFields[] = {
    {10, 31, "Chart One Number: ", 5, "#####"},
    {12, 24, "Chart Two Number If Any: ", 5, "#####"},
    {14, 32, "Data Table Name: ", 8, "\\      \\"},
    {16, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
    {18, 21, "Points: [P]lanets Or [A]ll: ", 1, "!"},
};
constexpr int kChartOneField = 1, kChartTwoField = 2, kTableField = 3, kPrinterField = 4,
              kPointsField = 5;

constexpr KeyBarItem kKeyBar[] = {
    {"F1 ", "- Process"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kChartNumberHelp[] = {
    "Enter here the number of the chart whose aspects",
    "you want listed. To compare two people's charts",
    "enter the second chart's number in the second",
    "field; leave it empty or 0 for one chart alone.",
    "Both charts must be in the same Data Table. The",
    "chart's number may be found by using Option 2-2",
    "from the Main Menu, or hit the F3 key to have",
    "Quor-5.0 find the chart for you.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the list of aspects to your",
    "printer as well as to the screen. The default",
    "is 'No,' do not send to the printer. If you",
    "choose the printer but it does not report",
    "ready, Quor-5.0 will tell you so. Since there",
    "isn't any fancy output, any printer works.",
};
constexpr std::string_view kPointsHelp[] = {
    "Enter P to list the aspects of the planets only:",
    "the Sun to Pluto, the Moon, the Node, the",
    "Ascendant and the Midheaven. Enter A to take",
    "every point the chart holds as well: the",
    "asteroids, Chiron, the Uranian points and the",
    "Vertex. P, the default, gives the shorter list.",
};
std::span<const std::string_view> help_lines(int field) {
  switch (field) {
    case kChartOneField:
    case kChartTwoField:
      return kChartNumberHelp;
    case kTableField:
      return kDataTableHelp;
    case kPrinterField:
      return kPrinterHelp;
    case kPointsField:
      return kPointsHelp;
    default:
      return kFragmentHelp;
  }
}

// Space opens help like F4 (in the fragment dialog it is refused). The
// points are P or A.
KeyVerdict points_characters(unsigned char code, std::string_view) {
  return code == 'P' || code == 'A' ? KeyVerdict::accept : KeyVerdict::refuse;
}
EditRules field_rules(int field) {
  if (field == kPointsField) return {.characters = points_characters, .space_is_text = false};
  return {.space_is_text = false};
}

// The points searched, as the list's heading names them.
struct PointsChoice {
  std::string_view answer;
  AspectPoints points;
  std::string_view heading;
};
constexpr PointsChoice kPointsChoices[] = {
    {"P", AspectPoints::planets, " (Planets)"},
    {"A", AspectPoints::all, " (All Points)"},
};

// --- Messages --------------------------------------------------------------

constexpr KeyAction kDialogKeys[] = {{keys::F4, show_field_help}};

constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Aspects / Synastry",
               .title_column = 32,
               .key_row = 24,
               .key_column = 6,
               .keys = kKeyBar},
    .help = kHelpModeWindow,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = {
        .table_field = kTableField,
        .empty_table_message = kEmptyOrNotFound,
        .after_empty_table = {.field = kTableField},
        .beyond_count_message =
            [](int count, std::string_view file_name, std::string_view) {
              return beyond_count_text(count, file_name);
            },
        .after_beyond_count = {.field = kFieldOfTheChart},
        .fragment_target =
            [](int from) { return from == kChartOneField || from == kChartTwoField ? from : 0; },
        .dialog_rules = {.space_is_text = false},
        .dialog_keys = kDialogKeys,
        .printer = {.field = kPrinterField, .not_ready_message = kPrinterNotReady},
    },
};

// --- Results ---------------------------------------------------------------

// --- Flow --------------------------------------------------------------------

void start_values(ProgramState& state) {
  state.form.value(kTableField) = state.settings.config.DefaultTable;
  state.form.value(kPrinterField) = "N";
  state.form.value(kPointsField) = std::string(kPointsChoices[0].answer);
}

const PointsChoice& points_choice(std::string_view answer) {
  for (const PointsChoice& choice : kPointsChoices) {
    if (choice.answer == answer) return choice;
  }
  return kPointsChoices[0];
}

// F1: the checks in the order of the other analysis programs (chart
// numbers, the printer before the table, the table), the search with the
// orbs of orbs.def, the list, the report, and a fresh start.
Next process(ProgramState& state, int, const std::string&) {
  Form& form = state.form;
  const int chart_one = chart_number(form.value(kChartOneField));
  const int chart_two = chart_number(form.value(kChartTwoField));
  if (const std::string_view message = chart_numbers_message(chart_one, chart_two);
      !message.empty()) {
    message_box(message, state.buffer);
    return kGoOn;
  }
  if (!printer_check_at_process(state)) return kGoOn;
  const bool printing = form.value(kPrinterField) == "Y";
  std::optional<DataTable> table =
      open_table_for_process(state, {{chart_one, kChartOneField}, {chart_two, kChartTwoField}});
  if (!table) return kGoOn;

  const std::optional<ChartRecord> one = ReadChart(*table, chart_one);
  const std::optional<ChartRecord> two =
      chart_two > 0 ? ReadChart(*table, chart_two) : std::nullopt;
  if (!one || (chart_two > 0 && !two)) {
    close_all_files();
    message_box(kChartUnreadable, state.buffer);
    return kGoOn;
  }
  const Orbs orbs = load_orbs();
  const PointsChoice& choice = points_choice(form.value(kPointsField));
  const std::vector<AspectFound> aspects =
      two ? find_aspects(*one, *two, orbs, choice.points) : find_aspects(*one, orbs, choice.points);
  const std::string points(choice.heading);
  const std::string heading =
      (two ? aspects_heading(one->Name, two->Name) : aspects_heading(one->Name)) + points;

  const std::size_t listed = show_aspect_list(
      two ? aspects_heading(one->Name, two->Name, kListTitleWidth - points.size()) + points
          : heading,
      aspects);
  if (printing) {
    LPRINT(aspects_report(heading,
                          TableFileName(state.settings.config.DataPath, form.value(kTableField)),
                          aspects, listed));
  }
  message_box(kProjectCompleted, state.buffer);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process},         {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

std::string_view chart_numbers_message(int chart_one, int chart_two) {
  if (chart_one < 1 || chart_two < 0) return kNumbersAboveZero;
  if (chart_two != 0 && chart_one == chart_two) return kNumbersMustDiffer;
  return {};
}

std::string beyond_count_text(long long count, std::string_view file_name) {
  return only_charts_in_table(count, file_name);
}

void run_five() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
