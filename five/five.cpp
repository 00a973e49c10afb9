#include "five/five.h"

#include <algorithm>
#include <span>

#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/window.h"

namespace quor {

namespace {

// --- Profile: screen, form, help, checks -------------------------------------

constexpr FormField kFields[] = {
    {10, 31, "Chart One Number: ", 5, "#####"},
    {12, 24, "Chart Two Number If Any: ", 5, "#####"},
    {14, 32, "Data Table Name: ", 8, "\\      \\"},
    {16, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kChartOneField = 1, kChartTwoField = 2, kTableField = 3, kPrinterField = 4;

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
std::span<const std::string_view> help_lines(int field) {
  switch (field) {
    case kChartOneField:
    case kChartTwoField:
      return kChartNumberHelp;
    case kTableField:
      return kDataTableHelp;
    case kPrinterField:
      return kPrinterHelp;
    default:
      return kFragmentHelp;
  }
}

// Space opens help like F4 (in the fragment dialog it is refused).
EditRules field_rules(int) { return {.space_is_text = false}; }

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
        .fragment_target =
            [](int from) { return from == kChartOneField || from == kChartTwoField ? from : 0; },
        .dialog_rules = {.space_is_text = false},
        .dialog_keys = kDialogKeys,
        .printer = {.field = kPrinterField, .not_ready_message = kPrinterNotReady},
    },
};

// --- Results ---------------------------------------------------------------

// The list's window (interior rows 2-24, columns 2-79, 15 on 1): entries in
// 14 on 1, the count in 15 on 1, "[ Hit Any Key ]" between pages.
constexpr Box kListWindow{.top = 2, .left = 2, .bottom = 24, .right = 79};
constexpr ColourPair kListColours{.foreground = 15, .background = 1};
constexpr int kEntryForeground = 14, kCountForeground = 15;
constexpr PagerLook kListPager{.prompt = "[ Hit Any Key ]",
                               .row = 25,
                               .column = 32,
                               .colours = {.foreground = 31, .background = 4}};

// A fresh page: the window with the heading as its title, no cursor.
void draw_list_page(std::string_view heading) {
  show_cursor(false);
  MAKEWIND(kListWindow.top, kListWindow.left, kListWindow.bottom, kListWindow.right, 2,
           kListColours.foreground, kListColours.background, 0, 0,
           heading.substr(0, kListTitleWidth));
}

void write_in_slot(std::string_view text, int slot, int foreground) {
  const int column = kListColumns[slot / (kListLastRow - kListFirstRow + 1)];
  const int row = kListFirstRow + slot % (kListLastRow - kListFirstRow + 1);
  FASTPRT(text, row, column, attribute_of(foreground, kListColours.background));
}

// --- Flow --------------------------------------------------------------------

void start_values(ProgramState& state) {
  state.form.value(kTableField) = state.settings.config.DefaultTable;
  state.form.value(kPrinterField) = "N";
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
  std::optional<DataTable> table = open_table_for_process(state, {chart_one, chart_two});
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
  const std::vector<AspectFound> aspects =
      two ? find_aspects(*one, *two, orbs) : find_aspects(*one, orbs);
  const std::string heading =
      two ? aspects_heading(one->Name, two->Name) : aspects_heading(one->Name);

  const std::size_t listed = show_aspect_list(
      two ? aspects_heading(one->Name, two->Name, kListTitleWidth) : heading, aspects);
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

std::size_t show_aspect_list(std::string_view heading, const std::vector<AspectFound>& aspects) {
  Pager pager(kListPager, kEntriesPerPage, [heading] { draw_list_page(heading); });
  draw_list_page(heading);
  std::size_t listed = 0;
  for (const AspectFound& found : aspects) {
    write_in_slot(aspect_entry(found), pager.slot(), kEntryForeground);
    ++listed;
    if (!pager.entry_written()) break;
  }
  write_in_slot(aspects_count_line(static_cast<int>(aspects.size())), pager.slot(),
                kCountForeground);
  pager.last_pause();
  return listed;
}

void run_five() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
