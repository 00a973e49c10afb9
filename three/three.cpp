#include "three/three.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/printer.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

constexpr FormField kThreeFields[] = {
    {10, 20, "Chart Number: ", 5, "#####"},
    {13, 17, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kNumberField = kOneChartNumberField, kTableField = kOneChartTableField,
              kPrinterField = kOneChartPrinterField;

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Display"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kNumberHelp[] = {
    "Enter the number of the chart whose record you",
    "wish to see as it is stored, byte by byte. The",
    "chart's number may be found by using Option 2",
    "of the Listings Menu, or hit the F3 key to have",
    "Quor-5.0 find the chart for you by name. Every",
    "field is shown with its bytes and value, then",
    "the placements, then all 400 bytes in hex.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the three pages to your printer",
    "as well as to the screen. The default is 'No,'",
    "do not send to the printer. You may also print",
    "the pages from the display with the F9 key.",
};

constexpr std::span<const std::string_view> kHelpTexts[] = {kNumberHelp, kDataTableHelp,
                                                            kPrinterHelp};
std::span<const std::string_view> help_lines(int field) {
  if (field == kFragmentField) return kFragmentHelpOneField;
  return help_of_field(kHelpTexts, field);
}

constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "Display Raw Chart",
               .title_column = 33,
               .key_row = 24,
               .key_column = 6,
               .keys = kFormKeys},
    .help = kHelpModeWindow,
    .fields = kThreeFields,
    .strip = ConfigStrip::all,
    .field_rules = space_opens_help,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = kOneChartLookup,
};

// --- The display ----------------------------------------------------------------

// The pages' window fills the screen inside its double frame; a page's
// column headings stand on its first row in 14 on 1, its lines below in
// 15 on 1, as many as the rows above the key bar hold. A page longer than
// that is shown in parts, each under the headings again.
constexpr Box kPageWindow{.top = 2, .left = 2, .bottom = 24, .right = 79};
constexpr ColourPair kPageColours{.foreground = 15, .background = 1};
constexpr int kHeadingForeground = 14;
constexpr int kFirstRow = 2, kLineColumn = 3;
constexpr int kLinesInPart = 20;  // rows 3 to 22 under the headings
constexpr std::size_t kTitleWidth = 74;
constexpr std::string_view kPartLead = ", Part ", kPartOf = " Of ";

// What the display shows: the table stays open so that the charts beside
// this one can be shown.
struct RawChartShown {
  DataTable table;
  ChartNumber number = 0;
  RecordBytes bytes{};
  std::array<RawPage, kPageCount> pages{};
  int page = 0;  // 0 to kPageCount - 1
  int part = 0;  // of the page
};

ResultNext next_screen(ProgramState& program, RawChartShown& shown);
ResultNext previous_screen(ProgramState& program, RawChartShown& shown);
ResultNext next_chart(ProgramState& program, RawChartShown& shown);
ResultNext previous_chart(ProgramState& program, RawChartShown& shown);
ResultNext print_shown_chart(ProgramState& program, RawChartShown& shown);

// PgDn and PgUp turn the pages, the cursor keys go to the chart after or
// before this one, F2 starts the program over, F9 prints, F10 shells;
// every other key is refused.
constexpr ResultKey<RawChartShown> kDisplayKeys[] = {
    {keys::PageDown, {"PgDn/PgUp ", "- Page  "}, next_screen},
    {keys::PageUp, {}, previous_screen},
    {keys::Right, {"\x1b \x1a ", "- Chart  "}, next_chart},
    {keys::Left, {}, previous_chart},
    {keys::F2, {"F2 ", "- New Chart  "}, leave_result},
    {keys::F9, {"F9 ", "- Print  "}, print_shown_chart},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<RawChartShown> kDisplayScreen{
    .keys = kDisplayKeys, .bar = {.row = 24, .column = 3}, .unlisted = UnlistedKey::refuse};

int parts_of(const RawPage& page) {
  const int lines = static_cast<int>(page.lines.size()) - 1;
  return std::max(1, (lines + kLinesInPart - 1) / kLinesInPart);
}

void draw_raw_chart(const RawChartShown& shown, const Settings& settings) {
  const RawPage& page = shown.pages[static_cast<std::size_t>(shown.page)];
  const int parts = parts_of(page);
  std::string title =
      page_heading(shown.number, shown.table.file_name(), shown.page + 1, page.title);
  if (parts > 1) {
    title += std::string(kPartLead) + std::to_string(shown.part + 1) + std::string(kPartOf) +
             std::to_string(parts);
  }
  show_cursor(false);
  MAKEWIND(kPageWindow.top, kPageWindow.left, kPageWindow.bottom, kPageWindow.right, 2,
           kPageColours.foreground, kPageColours.background, 0, 0,
           std::string_view(title).substr(0, kTitleWidth));
  FASTPRT(page.lines.front(), kFirstRow, kLineColumn,
          attribute_of(kHeadingForeground, kPageColours.background));
  const std::size_t first = 1 + static_cast<std::size_t>(shown.part * kLinesInPart);
  for (std::size_t i = first; i < page.lines.size() && i < first + kLinesInPart; ++i) {
    FASTPRT(page.lines[i], kFirstRow + 1 + static_cast<int>(i - first), kLineColumn,
            attribute_of(kPageColours.foreground, kPageColours.background));
  }
  draw_result_key_bar(kDisplayScreen, settings);
}

// Chart `number` of the open table on the page and part shown (the last
// part of the page where it has fewer); false when it cannot be read.
bool show_chart(RawChartShown& shown, ChartNumber number, const Settings& settings) {
  const std::optional<RecordBytes> bytes = shown.table.read_bytes(number);
  if (!bytes) return false;
  shown.number = number;
  shown.bytes = *bytes;
  shown.pages = raw_pages(*bytes);
  shown.part =
      std::min(shown.part, parts_of(shown.pages[static_cast<std::size_t>(shown.page)]) - 1);
  draw_raw_chart(shown, settings);
  return true;
}

ResultNext next_screen(ProgramState& program, RawChartShown& shown) {
  if (shown.part + 1 < parts_of(shown.pages[static_cast<std::size_t>(shown.page)])) {
    ++shown.part;
  } else if (shown.page + 1 < kPageCount) {
    ++shown.page;
    shown.part = 0;
  } else {
    play_end_tone();
    return ResultNext::stay;
  }
  draw_raw_chart(shown, program.settings);
  return ResultNext::stay;
}

ResultNext previous_screen(ProgramState& program, RawChartShown& shown) {
  if (shown.part > 0) {
    --shown.part;
  } else if (shown.page > 0) {
    --shown.page;
    shown.part = parts_of(shown.pages[static_cast<std::size_t>(shown.page)]) - 1;
  } else {
    play_end_tone();
    return ResultNext::stay;
  }
  draw_raw_chart(shown, program.settings);
  return ResultNext::stay;
}

// The chart `step` records on, when the table has one there.
ResultNext step_chart(ProgramState& program, RawChartShown& shown, int step) {
  const ChartNumber number = shown.number + step;
  if (number < 1 || number > shown.table.count()) {
    play_end_tone();
  } else if (!show_chart(shown, number, program.settings)) {
    message_box(kChartUnreadable, program.buffer);
  }
  return ResultNext::stay;
}
ResultNext next_chart(ProgramState& program, RawChartShown& shown) {
  return step_chart(program, shown, 1);
}
ResultNext previous_chart(ProgramState& program, RawChartShown& shown) {
  return step_chart(program, shown, -1);
}

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

// The three pages as one printer job, handed to the printer at once.
void print_pages(long long number, std::string_view file_name, const RecordBytes& bytes) {
  for (const std::vector<std::string>& page : report_pages(number, file_name, bytes)) {
    for (const std::string& line : page) LPRINT_LINE(line);
    LPRINT_FORM_FEED();
  }
  end_print_job();
}

ResultNext print_shown_chart(ProgramState& program, RawChartShown& shown) {
  if (printer_ready(kPrinterNotReady, program.buffer)) {
    print_pages(shown.number, shown.table.file_name(), shown.bytes);
    show_printer_notice(program.buffer);
  }
  return ResultNext::stay;
}

// F1: the checks in the order of the analysis programs (the chart number,
// the printer, the table, the number against the count), then the pages.
Next display_chart(ProgramState& program, int, const std::string&) {
  const int number = chart_number(program.form.value(kNumberField));
  if (number < 1) {
    message_box(kNumberAboveZero, program.buffer);
    return kGoOn;
  }
  if (!printer_check_at_process(program)) return kGoOn;
  std::optional<DataTable> table = open_table_for_process(program, {number});
  if (!table) return kGoOn;
  RawChartShown shown{.table = std::move(*table)};
  if (!show_chart(shown, number, program.settings)) {
    close_all_files();
    message_box(kChartUnreadable, program.buffer);
    return kGoOn;
  }
  if (program.form.value(kPrinterField) == "Y") {
    print_pages(shown.number, shown.table.file_name(), shown.bytes);
  }
  run_result_keys(kDisplayScreen, program, shown);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, display_chart},   {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

void run_three() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
