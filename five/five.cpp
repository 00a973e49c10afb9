#include "five/five.h"

#include <algorithm>
#include <span>

#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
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
constexpr std::string_view kTableHelp[] = {
    "The Default Data Table is displayed  here so it",
    "may remind you what it is set at. If you do not",
    "change this field all records read will be from",
    "this Data  Table. Changing the  Data Table name",
    "here will NOT  change the  default: The default",
    "will be back to whatever you set it before when",
    "you  used Main  Menu Option 1-1  (if  you did).",
    "This is just an added  feature you may not use.",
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
constexpr std::string_view kFragmentHelp[] = {
    "To find a chart's number using it's name, enter",
    "it's name in full or a distinguishing fragment.",
    "Quor-5.0 will scann the Data Table  to find it,",
    "and will  return the  chart's number  if it was",
    "found. If the Data Table doesn't exist you will",
    "receive and error. Quor-5.0 will  enter for you",
    "the number if you  are in  the first  or second",
    "field.",
};

std::span<const std::string_view> help_lines(int field) {
  switch (field) {
    case kChartOneField:
    case kChartTwoField:
      return kChartNumberHelp;
    case kTableField:
      return kTableHelp;
    case kPrinterField:
      return kPrinterHelp;
    default:
      return kFragmentHelp;
  }
}

// Space opens help like F4 (in the fragment dialog it is refused).
EditRules field_rules(int) { return {.space_is_text = false}; }

// --- Messages --------------------------------------------------------------

constexpr std::string_view kNumbersBelowOne = "The Record Numbers Must Be Greater Than 0.";
constexpr std::string_view kNumbersAlike = "The Record Numbers Must Be Different.";
constexpr std::string_view kChartUnreadable = "That Chart Could Not Be Read.";
constexpr std::string_view kBeyondCountLead = "There Are Only";
constexpr std::string_view kBeyondCountMiddle = " Charts in Table ";
constexpr std::string_view kCompleted = "Project Completed.";

constexpr ProgramProfile kProfile{
    .screen = {6, 12, 19, 70, "Aspects / Synastry", 32, 24, 6, kKeyBar},
    .help = {9, 15, 16, 65, 2, 15, 2, 1, "HELP MODE", HelpWindowStyle::Sounds::oh, 25},
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = {
        .table_field = kTableField,
        .empty_table_message = "That Data Table Is Empty Or Not Found.",
        .beyond_count_message =
            [](int count, std::string_view file_name, std::string_view) {
              return beyond_count_text(count, file_name);
            },
        .field_after_empty_table = kTableField,
        .fragment_target =
            [](int from) { return from == kChartOneField || from == kChartTwoField ? from : 0; },
        .dialog_rules = {.space_is_text = false},
        .dialog_help_on_f4 = true,
        .printer_field = kPrinterField,
        .printer_not_ready_message = "Printer Does Not Report Ready.",
    },
};

// --- Results ---------------------------------------------------------------

struct ListPlace {
  int top, left, bottom, right, frame, foreground, background;
  int entry_foreground, count_foreground;
  int prompt_row, prompt_column, prompt_foreground, prompt_background;
  std::string_view prompt;
};
constexpr ListPlace kList = {2, 2, 24, 79, 2, 15, 1, 14, 15, 25, 32, 31, 4, "[ Hit Any Key ]"};

// A fresh page: the window with the heading as its title, no cursor.
void draw_list_page(std::string_view heading) {
  show_cursor(false);
  MAKEWIND(kList.top, kList.left, kList.bottom, kList.right, kList.frame, kList.foreground,
           kList.background, 0, 0, heading.substr(0, kListTitleWidth));
}

void write_in_slot(std::string_view text, int slot, int foreground) {
  const int column = kListColumns[slot / (kListLastRow - kListFirstRow + 1)];
  const int row = kListFirstRow + slot % (kListLastRow - kListFirstRow + 1);
  FASTPRT(text, row, column, attribute_of(foreground, kList.background));
}

// "[ Hit Any Key ]" on the bottom line; true when the key was Esc.
bool pause_for_key() {
  FASTPRT(kList.prompt, kList.prompt_row, kList.prompt_column,
          attribute_of(kList.prompt_foreground, kList.prompt_background));
  COLOR(14, 1);
  return wait_key() == keys::Escape;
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
  message_box(kCompleted, state.buffer);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process},         {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

std::string_view chart_numbers_message(int chart_one, int chart_two) {
  if (chart_one < 1 || chart_two < 0) return kNumbersBelowOne;
  if (chart_two != 0 && chart_one == chart_two) return kNumbersAlike;
  return {};
}

std::string beyond_count_text(long long count, std::string_view file_name) {
  return std::string(kBeyondCountLead) + number_text(static_cast<double>(count)) +
         std::string(kBeyondCountMiddle) + std::string(file_name);
}

std::size_t show_aspect_list(std::string_view heading, const std::vector<AspectFound>& aspects) {
  draw_list_page(heading);
  int slot = 0;
  std::size_t listed = 0;
  bool ended = false;
  for (const AspectFound& found : aspects) {
    if (slot == kEntriesPerPage) {
      ended = pause_for_key();
      draw_list_page(heading);
      slot = 0;
      if (ended) break;
    }
    write_in_slot(aspect_entry(found), slot++, kList.entry_foreground);
    ++listed;
  }
  if (!ended && slot == kEntriesPerPage) {
    pause_for_key();
    draw_list_page(heading);
    slot = 0;
  }
  write_in_slot(aspects_count_line(static_cast<int>(aspects.size())), slot, kList.count_foreground);
  pause_for_key();
  return listed;
}

void run_five() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
