#include "weight/weight.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "common/form.h"
#include "common/help_windows.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/printer_dialogs.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace {

// --- The program's constants ---------------------------------------------------

constexpr FormField kWeightFields[] = {
    {10, 17, "Chart Number (0 = All): ", 5, "#####"},
    {13, 24, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kNumberField = kOneChartNumberField, kTableField = kOneChartTableField,
              kPrinterField = kOneChartPrinterField;

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Process"}, {"   F2 ", "- Exit"},          {"   F3 ", "- Find"},
    {"   F4 ", "- Help"}, {"   F10 ", "- Shell To DOS"},
};

constexpr std::string_view kNumberHelp[] = {
    "Enter the number of the chart you wish to weigh,",
    "or 0 to weigh every chart of the Data Table in",
    "one pass.  A chart is counted by element, by",
    "modality and polarity, and by its houses; a",
    "table sign by sign. Esc stops a long table and",
    "shows what was read so far. The chart's number",
    "may be found by using Option 2 of the Listings",
    "Menu, or hit F3 to have Quor-5.0 find it.",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send the weights to your printer as",
    "well as to the screen.  The default is 'No,' do",
    "not send to the printer. You may also print the",
    "weights from the display with the F9 key.",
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
               .title = "Weights",
               .title_column = 38,
               .key_row = 24,
               .key_column = 6,
               .keys = kFormKeys},
    .help = kHelpModeWindow,
    .fields = kWeightFields,
    .strip = ConfigStrip::all,
    .field_rules = space_opens_help,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 17,
    .resume_after_help = false,
    .lookup = kOneChartLookup,
};

// --- The running count ----------------------------------------------------------

// While the whole table is read: the records read so far in the work box,
// under the fields, in 14 on 3; Esc stops the pass, other keys are refused.
constexpr int kCountRow = 18, kCountColumn = 14;
constexpr ColourPair kCountColours{.foreground = 14, .background = 3};
constexpr std::string_view kCountLead = "Reading Record", kCountOf = " Of";
constexpr std::string_view kCountEsc = ".  Esc Stops.";

// --- The weights on the screen --------------------------------------------------

// The window fills the screen inside its double frame; the lines stand on
// rows 2 to 22 in 15 on 1, the key bar on row 24; "[ Hit Any Key ]" on the
// bottom edge between pages.
constexpr Box kWeightsWindow{.top = 2, .left = 2, .bottom = 24, .right = 79};
constexpr ColourPair kWeightsColours{.foreground = 15, .background = 1};
constexpr int kFirstRow = 2, kLineColumn = 4, kLinesOnPage = 21;
constexpr std::string_view kWeightsTitle = "Weights", kPageLead = ", Page ", kPageOf = " Of ";
constexpr PagerLook kWeightsPager{.prompt = "[ Hit Any Key ]",
                                  .row = 25,
                                  .column = 32,
                                  .colours = {.foreground = 31, .background = 4},
                                  .escape_stops = false};

struct WeightsShown {
  std::vector<std::string> lines;
  int page = 0;
  bool leaving = false;  // F2 between pages
};

ResultNext leave_weights(ProgramState&, WeightsShown& shown) {
  shown.leaving = true;
  return ResultNext::leave;
}
ResultNext print_weights(ProgramState& program, WeightsShown& shown);

// F2 starts the program over, F9 prints, F10 shells: on the last page, where
// every other key is refused, and between pages, where any other key goes
// on to the next page.
constexpr ResultKey<WeightsShown> kWeightsKeys[] = {
    {keys::F2, {"F2 ", "- New Chart   "}, leave_weights},
    {keys::F9, {"F9 ", "- Printer   "}, print_weights},
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell},
};
constexpr ResultScreen<WeightsShown> kWeightsScreen{
    .keys = kWeightsKeys, .bar = {.row = 24, .column = 16}, .unlisted = UnlistedKey::refuse};
constexpr ResultScreen<WeightsShown> kBetweenPages{
    .keys = kWeightsKeys, .bar = {.row = 24, .column = 16}, .unlisted = UnlistedKey::leave};

int page_count(const WeightsShown& shown) {
  return std::max(1, (static_cast<int>(shown.lines.size()) + kLinesOnPage - 1) / kLinesOnPage);
}

void draw_weights_page(const WeightsShown& shown, const Settings& settings) {
  std::string title(kWeightsTitle);
  if (page_count(shown) > 1) {
    title += std::string(kPageLead) + std::to_string(shown.page + 1) + std::string(kPageOf) +
             std::to_string(page_count(shown));
  }
  show_cursor(false);
  MAKEWIND(kWeightsWindow.top, kWeightsWindow.left, kWeightsWindow.bottom, kWeightsWindow.right, 2,
           kWeightsColours.foreground, kWeightsColours.background, 0, 0, title);
  draw_result_key_bar(kWeightsScreen, settings);
}

// The lines page by page, then the keys on the last page until F2.
void show_weights(ProgramState& program, WeightsShown& shown) {
  draw_weights_page(shown, program.settings);
  Pager pager(
      kWeightsPager, kLinesOnPage,
      [&] {
        ++shown.page;
        draw_weights_page(shown, program.settings);
      },
      [&] { return run_result_keys(kBetweenPages, program, shown); });
  for (std::size_t i = 0; i < shown.lines.size(); ++i) {
    FASTPRT(shown.lines[i], kFirstRow + pager.slot(), kLineColumn,
            attribute_of(kWeightsColours.foreground, kWeightsColours.background));
    // No pause after the last line: the keys of the last page follow.
    if (i + 1 < shown.lines.size()) pager.entry_written();
    if (shown.leaving) return;
  }
  run_result_keys(kWeightsScreen, program, shown);
}

// --- The flow ------------------------------------------------------------------

void start_values(ProgramState& program) {
  program.form.value(kTableField) = program.settings.config.DefaultTable;
  program.form.value(kPrinterField) = "N";
}

ResultNext print_weights(ProgramState& program, WeightsShown& shown) {
  print_report_if_ready(shown.lines, kPrinterNotReady, program.buffer);
  return ResultNext::stay;
}

// The whole table, with the running count; Esc stops it with what was read.
TableTally weigh_table(DataTable& table) {
  const std::string of =
      std::string(kCountOf) + number_text(static_cast<std::int64_t>(table.count()));
  const int attribute = attribute_of(kCountColours.foreground, kCountColours.background);
  show_cursor(false);
  return tally_table(table, [&](ChartNumber read) {
    FASTPRT(std::string(kCountLead) + number_text(static_cast<std::int64_t>(read)) + of +
                std::string(kCountEsc),
            kCountRow, kCountColumn, attribute);
    for (Key key = INKEY(); !key.empty(); key = INKEY()) {
      if (key == keys::Escape) return false;
      FWEET();
    }
    return true;
  });
}

// F1: the checks in the order of the analysis programs (the printer, the
// table, the number against the count; 0 weighs the whole table), then the
// weights.
Next weigh(ProgramState& program, int, const std::string&) {
  const int number = chart_number(program.form.value(kNumberField));
  if (!printer_check_at_process(program)) return kGoOn;
  std::optional<DataTable> table = open_table_for_process(program, {{number, kNumberField}});
  if (!table) return kGoOn;
  WeightsShown shown;
  if (number == 0) {
    shown.lines = table_lines(table->file_name(), weigh_table(*table));
  } else {
    const std::optional<ChartRecord> chart = ReadChart(*table, number);
    if (!chart) {
      close_all_files();
      message_box(kChartUnreadable, program.buffer);
      return kGoOn;
    }
    shown.lines = balance_lines(number, *chart);
  }
  close_all_files();
  if (program.form.value(kPrinterField) == "Y") print_report(shown.lines);
  show_weights(program, shown);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, weigh},           {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

void run_weight() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
