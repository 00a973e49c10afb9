#include "two/two.h"

#include <array>
#include <span>
#include <string_view>

#include "common/config.h"
#include "common/data_table.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/result_keys.h"
#include "common/progress.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/screen.h"
#include "lib/window.h"

namespace quor {

namespace {

constexpr FormField kTwoFields[] = {
    {12, 19, "Data Table: ", 8, "\\      \\"},
    {14, 19, "To Printer: ", 1, "\\     \\"},
};

constexpr std::string_view kTableHelp[] = {
    " The Default Data Table is displayed. To change",
    " it, just type over it.  If the  Table does not",
    " exist or is empty, you will get an error.",
};
constexpr std::string_view kPrinterHelp[] = {
    " If you  have a  printer available and  wish to",
    " send this list to it,  enter a Y here. If  you",
    " try to send to a non existant printer you will",
    " get an error.",
};

constexpr KeyBarItem kKeyBar[] = {{"F1 - ", "Process    "},
                                  {"F2 - ", "Exit     "},
                                  {"F4 - ", "Help      "},
                                  {"F10 - ", "Shell To DOS"}};

constexpr std::string_view kPrinterNotReady = "The printer Does Not Report Ready.";

constexpr std::string_view kTitleLead = "          Chart Listing From Data Table File: ";
constexpr std::string_view kUnderlineLead = "          ------------------------------------";

// Number, label (25), date, type word (3), longitude, latitude; the mark
// follows as one character.
constexpr std::string_view kLinePicture =
    "###  \\                       \\  ##/##/####  \\ \\  ####.##  ###.##  ";
constexpr std::string_view kHeading =
    "Num  Chart Name                  Date       Type  Long     Lat      ";
constexpr int kHeadingRow = 4, kLineColumn = 7, kRuleWidth = 68;
constexpr int kPageLines = 15;
// Between pages, blinking yellow on blue.
constexpr PagerLook kPagePrompt{.prompt = "Hit Any Key",
                                .row = 23,
                                .column = 34,
                                .colours = {.foreground = 30, .background = 1},
                                .escape_stops = false};

// Space is never text here (it opens help); control codes are dropped
// silently, and so is every code outside 48 to 92; a full entry answers
// with the plain beep.
EditRules field_rules(int) {
  return {
      .characters = [](unsigned char code, std::string_view) {
        return code >= 48 && code <= 92 ? KeyVerdict::accept : KeyVerdict::ignore;
      },
      .space_is_text = false,
      .ignore_control_codes = true,
      .when_full = KeyVerdict::beep,
      .full_before_verdict = true,
      .backspace = EditRules::Backspace::rewrite_with_blank,
  };
}

std::span<const std::string_view> help_lines(int field) {
  return field == 1 ? std::span<const std::string_view>(kTableHelp) : kPrinterHelp;
}

constexpr ProgramProfile kProfile{
    .screen = {.top = 9,
               .left = 10,
               .bottom = 18,
               .right = 70,
               .title = "List Data File",
               .title_column = 33,
               .key_row = 24,
               .key_column = 9,
               .keys = kKeyBar},
    .help = {.box = {.top = 13, .left = 15, .bottom = 16, .right = 66},
             .colours = {.foreground = 10, .background = 0},
             .shadow = false,
             .title = "Help"},
    .fields = kTwoFields,
    .strip = ConfigStrip::table_and_path,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 13,
    .help_column = 17,
};

void set_line_colours(const ProgramState& program) {
  if (program.settings.colour) {
    COLOR(15, 3);
  } else {
    COLOR(0, 7);
  }
}

// Between pages: F1 and F4 are refused, F2 leaves for the menu at once (the
// printed part still goes to the printer when the files are closed), F10
// opens the shell, Esc asks whether to stop the listing (a table can hold
// billions of records); any other key goes on to the next page.
struct Listing {
  bool stopped = false;
};
ResultNext shell_in_listing(ProgramState& program, Listing&) {
  shell_sequence(program.settings, program.buffer);
  // The shell leaves its own colours behind; the rest of the listing keeps
  // the line colours.
  set_line_colours(program);
  return ResultNext::stay;
}
// A stopped listing ends as a finished one: the printed part gets its form
// feed and TWO starts again.
ResultNext stop_in_listing(ProgramState&, Listing& listing) {
  if (!ask_to_stop(kPagePrompt.row, kPagePrompt.column, attribute_of(14, 1))) {
    return ResultNext::stay;
  }
  listing.stopped = true;
  return ResultNext::leave;
}
constexpr ResultKey<Listing> kPauseKeys[] = {
    {keys::F1, {}, refuse_key},
    {keys::F4, {}, refuse_key},
    {keys::F2, {}, leave_for_menu},
    {keys::F10, {}, shell_in_listing},
    {keys::Escape, {}, stop_in_listing},
};
constexpr ResultScreen<Listing> kPause{.keys = kPauseKeys, .unlisted = UnlistedKey::leave};

// The next page: the prompt blanked and the listing area cleared (the
// blank frame of this window also clears rows 7 and 21).
void clear_listing() {
  FASTPRT(std::string(14, ' '), kPagePrompt.row, kPagePrompt.column, attribute_of(15, 1));
  MAKEWIND(8, 8, 20, 73, 0, 15, 3, 0, 0, "");
}

// F1. False when a message sent the user back to the form; true when the
// listing was completed and the program starts again.
bool list_table(ProgramState& program) {
  const std::string file_name =
      TableFileName(program.settings.config.DataPath, program.form.value(1));
  TableOpening opening = OpenTable(file_name);
  // Only an empty (or missing) table is refused; a file too short for one
  // record is listed as holding no charts.
  if (opening.result != TableOpening::Result::opened &&
      opening.result != TableOpening::Result::too_short) {
    large_message_box(kNoSuchTable, program.buffer);
    return false;
  }
  // The printer is asked only when the listing is to be printed.
  const bool printing = program.form.value(2) == "Y";
  if (printing) {
    int status = 0;
    PCHECK(status);
    if (status != kPrinterReadyResult) {
      CloseTable(opening.table);
      large_message_box(kPrinterNotReady, program.buffer);
      return false;
    }
    LPRINT_LINE(std::string(kTitleLead) + file_name);
    LPRINT_LINE(std::string(kUnderlineLead) + std::string(file_name.size(), '-'));
    LPRINT_LINE("");
  }
  show_cursor(false);
  MAKEWIND(6, 8, 20, 73, 0, 15, 3, 0, 1, "");
  FASTPRT(kHeading, kHeadingRow, kLineColumn, attribute_of(6, 0));
  FASTPRT(std::string(kRuleWidth, '_'), kHeadingRow + 1, kLineColumn, attribute_of(14, 0));
  FASTPRT(std::string(kRuleWidth, '_'), kHeadingRow + 2, kLineColumn, attribute_of(14, 3));
  set_line_colours(program);

  const ChartNumber count = opening.ok() ? opening.table.count() : 0;
  Listing listing;
  Pager pager(kPagePrompt, kPageLines, clear_listing,
              [&] { return run_result_keys(kPause, program, listing); });
  for (ChartNumber number = 1; number <= count; ++number) {
    // A stop asked for while the lines are printed between the pauses ends
    // the program before the next chart.
    stop_if_pending();
    const std::optional<ChartRecord> chart = ReadChart(opening.table, number);
    // A record that cannot be read ends the listing there.
    if (!chart) break;
    LOCATE(kHeadingRow + 3 + pager.slot(), kLineColumn);
    const std::string text = listing_line(number, *chart);
    PRINT(text);
    if (printing) LPRINT_LINE(text);
    pager.entry_written();
    if (listing.stopped) break;
  }
  // The last page, when it holds a line.
  if (pager.slot() > 0 && !listing.stopped) pager.pause();
  if (printing) LPRINT_FORM_FEED();
  close_all_files();
  CLS();
  return true;
}

// Typing goes on where it was, the entry written again in the help
// window's colours.
Next list_help(ProgramState& program, int field, const std::string&) {
  show_help_window(program, field);
  return resume_in(10, 0);
}

Next list_shell(ProgramState& program, int, const std::string&) {
  shell_sequence(program.settings, program.buffer);
  return resume_in(15, 5);
}

// F3 and Ctrl+D: the only way to empty a field.
Next empty_field(ProgramState& program, int field, const std::string&) {
  program.form.value(field).clear();
  return kGoOn;
}

// A completed listing starts the program again with its start values; a
// refusal goes back to the first field.
Next list_action(ProgramState& program, int field, const std::string&) {
  if (list_table(program)) return kDone;
  unhighlight_field(program.form, field);
  program.form.current = 1;
  return kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::F4, list_help},     {keys::Space, list_help}, {keys::F10, list_shell},
    {keys::F3, empty_field},   {keys::CtrlD, empty_field}, {keys::F1, list_action},
    {keys::F2, leave_program},
};

void start_values(ProgramState& program) {
  program.form.value(1) = program.settings.config.DefaultTable;
  program.form.value(2) = "N";
}

}  // namespace

std::string listing_line(ChartNumber number, const ChartRecord& chart) {
  std::string text = print_using(
      kLinePicture, {number, chart.Name, chart.Month, chart.Day, chart.Year,
                     chart_type_word(chart.ChartType), chart.Longitude, chart.Latitude});
  text += chart.Aux2 != 0 ? 'S' : 'T';
  return text;
}

void run_two() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
