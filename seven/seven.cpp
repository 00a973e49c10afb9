/*
 * Shows a menu of table tasks and runs the chosen one on a form of its own, over and over.
 * choose_task draws the menu and gives the number picked to run_task, which takes the form's
 * profile and keys from kTasks and starts the field loop. F1 on a form calls a task handler, which
 * tests the fields, runs a job from quor::seven with a Progress as its callback, and reports the
 * outcome in a message box. Handlers take what they need from the ProgramState made for that form,
 * and they close the files both before and after the job.
 */
#include "seven/seven.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "common/data_table.h"
#include "common/form.h"
#include "common/help_windows.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/progress_bar.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/window.h"
#include "seven/birth_import.h"
#include "seven/export_import.h"
#include "seven/table_tasks.h"

namespace quor {

namespace {

using seven::TaskResult;

// --- The program's constants ---------------------------------------------------

// The menu of tasks: its items, with their keys at the right, in the work
// box as the menu program draws a sub-menu's.
struct TaskItem {
  std::string_view text;  // 22 characters
  char key;
};
constexpr TaskItem kTaskItems[] = {
    {" Copy Charts        1 ", '1'}, {" Remove Charts      2 ", '2'},
    {" Compact A Table    3 ", '3'}, {" Sort A Table       4 ", '4'},
    {" Import An Export   5 ", '5'}, {" Import Birth Data  6 ", '6'},
    {" Check A Table      7 ", '7'}, {" Previous Menu     F2 ", '\0'},
};
// One less than the items of kTaskItems: the last item, index 7, leads back to the previous menu
// and has no task. menu_enter tells it apart by comparing with this count.
constexpr int kTaskCount = 7;
// Item n stands on row 6 + 2 * n, so the last one, item 7, lands on row 20, the bottom row of the
// box in kMenuProfile. One more item would need a taller box or closer spacing.
constexpr int kFirstItemRow = 6, kItemColumn = 30, kItemSpacing = 2;

constexpr KeyBarItem kMenuKeys[] = {
    {"1-7 ", "- Task   "}, {"F2 ", "- Previous Menu   "}, {"F4 ", "- Help   "}, {"F10 ", "- Shell To DOS"}};

constexpr std::string_view kMenuHelp[] = {
    "Hit the number of a task, or move the bar to it",
    "and hit Enter. Every task asks for its tables on",
    "a form (F1 runs it, F2 comes back here). A task",
    "that changes a table writes the new table whole",
    "and puts it in the old one's place only when it",
    "is complete: stopped with Esc, the table stays.",
};

// The menu has no fields, so its help ignores the field number and gives the same text for
// whatever number menu_help passes.
constexpr ProgramProfile kMenuProfile{
    .screen = {.top = 4, .left = 20, .bottom = 20, .right = 60,
               .title = "Data Table Maint", .title_column = 32,
               .key_row = 23, .key_column = 12, .keys = kMenuKeys},
    .help = kHelpModeWindow,
    .fields = {},
    .help_lines = [](int) { return std::span<const std::string_view>(kMenuHelp); },
    .help_row = 9,
    .help_column = 17,
};

constexpr KeyBarItem kFormKeys[] = {
    {"F1 ", "- Process   "}, {"F2 ", "- Task Menu   "}, {"F4 ", "- Help   "}, {"F10 ", "- Shell To DOS"}};

// A picture's width has to agree with the length given beside it in a form: the two backslashes
// and the six blanks between them make 8 characters.
constexpr std::string_view kTablePicture = "\\      \\";
constexpr std::string_view kNumberPicture = "#####";

// The forms of the tasks, one table each.
constexpr FormField kCopyFields[] = {
    {10, 26, "From Data Table: ", 8, kTablePicture},
    {12, 30, "First Chart: ", 5, kNumberPicture},
    {14, 31, "Last Chart: ", 5, kNumberPicture},
    {16, 28, "To Data Table: ", 8, kTablePicture},
};
constexpr FormField kRemoveFields[] = {
    {11, 31, "Data Table: ", 8, kTablePicture},
    {13, 30, "First Chart: ", 5, kNumberPicture},
    {15, 31, "Last Chart: ", 5, kNumberPicture},
};
constexpr FormField kCompactFields[] = {
    {13, 31, "Data Table: ", 8, kTablePicture},
};
constexpr FormField kSortFields[] = {
    {11, 31, "Data Table: ", 8, kTablePicture},
    {13, 16, "Sort By Label Or Date [L/D]: ", 1, "!"},
    {15, 27, "New Data Table: ", 8, kTablePicture},
};
constexpr FormField kImportFields[] = {
    {12, 17, "Export File (.ASC Added): ", 8, kTablePicture},
    {14, 28, "To Data Table: ", 8, kTablePicture},
};
constexpr FormField kBirthFields[] = {
    {12, 13, "CSV File: ", 40, "\\                                      \\"},
    {14, 28, "To Data Table: ", 8, kTablePicture},
};
constexpr FormField kCheckFields[] = {
    {12, 31, "Data Table: ", 8, kTablePicture},
    {14, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};

constexpr std::string_view kSourceTableHelp[] = {
    "The Data Table the charts are read from, without",
    "its extension .DAT. It is found in the Data Path",
    "of the System Defaults (Main Menu Option 1-1).",
};
constexpr std::string_view kFirstChartHelp[] = {
    "The number of the first chart. Option 2 of the",
    "Listings Menu shows the charts with their numbers.",
};
constexpr std::string_view kLastChartHelp[] = {
    "The number of the last chart, the same as the",
    "first for one chart alone.",
};
constexpr std::string_view kTargetTableHelp[] = {
    "The Data Table the charts go to, after the charts",
    "it holds; it is made when it does not exist. It",
    "may be the table they come from.",
};
constexpr std::string_view kSortKeyHelp[] = {
    "L sorts by label, D by birth date and local time.",
    "Charts with the same label or moment keep their",
    "order.",
};
constexpr std::string_view kNewTableHelp[] = {
    "The Data Table the sorted charts go to. The old",
    "table stays as it is; an existing table of this",
    "name is replaced only when you say so.",
};
constexpr std::string_view kExportFileHelp[] = {
    "The file NINE wrote (Main Menu Option 5), in this",
    "directory, without its extension .ASC. Nothing is",
    "imported unless every line of it reads.",
};
constexpr std::string_view kCsvFileHelp[] = {
    "A CSV file of birth data: a header row naming the",
    "columns name,date,time,zone,lon,lat (house and",
    "zodiac if wanted). See the README for an example.",
};
constexpr std::string_view kPrinterHelp[] = {
    "Y sends the findings to the printer on LPT1: as",
    "well as to the screen. The default is N.",
};

// Lets through the two letters that sort_task compares with. The task tests the value once more,
// which also covers a field left empty.
KeyVerdict sort_key_characters(unsigned char code, std::string_view) {
  return code == 'L' || code == 'D' ? KeyVerdict::accept : KeyVerdict::refuse;
}
// A path keeps the case it is typed in.
KeyVerdict path_characters(unsigned char code, std::string_view) {
  // Accepts the codes 33 to 126, so a blank cannot be part of a path, nor can a control code or
  // one above ASCII.
  return code > ' ' && code < 127 ? KeyVerdict::accept : KeyVerdict::refuse;
}

// The space bar is bound to help in kTaskKeys, so the fields do not take a blank as text.
EditRules standard_rules(int) { return {.space_is_text = false}; }

// The task forms share one box and one key bar, and only the title and its column differ. The
// column centres the title near column 40, the middle of 10 to 70: "Copy Charts" has 11 letters
// and runs from 35 to 45. It is constexpr because the profiles built with it are constants.
constexpr ModuleScreen task_screen(std::string_view title, int title_column) {
  return {.top = 9, .left = 10, .bottom = 17, .right = 70, .title = title,
          .title_column = title_column, .key_row = 23, .key_column = 14, .keys = kFormKeys};
}

// One entry per field, in the order of kCopyFields, as in the lists below for their own forms. A
// field added to a form needs its text at the same place here.
constexpr std::span<const std::string_view> kCopyHelp[] = {kSourceTableHelp, kFirstChartHelp,
                                                           kLastChartHelp, kTargetTableHelp};
constexpr std::span<const std::string_view> kRemoveHelp[] = {kSourceTableHelp, kFirstChartHelp,
                                                             kLastChartHelp};
constexpr std::span<const std::string_view> kCompactHelp[] = {kSourceTableHelp};
constexpr std::span<const std::string_view> kSortHelp[] = {kSourceTableHelp, kSortKeyHelp,
                                                           kNewTableHelp};
constexpr std::span<const std::string_view> kImportHelp[] = {kExportFileHelp, kTargetTableHelp};
constexpr std::span<const std::string_view> kBirthHelp[] = {kCsvFileHelp, kTargetTableHelp};
constexpr std::span<const std::string_view> kCheckHelp[] = {kSourceTableHelp, kPrinterHelp};

// Binds a list of texts at compile time, so that a profile can hold an ordinary function that
// takes just the field number. The list is a template argument by reference and must therefore be
// an object with static storage, as the constants above are.
template <const auto& Texts>
std::span<const std::string_view> help_of(int field) {
  return help_of_field(Texts, field);
}

constexpr HelpWindowStyle kTaskHelp = kHelpModeWindow;

constexpr ProgramProfile kCopyProfile{
    .screen = task_screen("Copy Charts", 35), .help = kTaskHelp, .fields = kCopyFields,
    .field_rules = standard_rules, .help_lines = help_of<kCopyHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};
constexpr ProgramProfile kRemoveProfile{
    .screen = task_screen("Remove Charts", 34), .help = kTaskHelp, .fields = kRemoveFields,
    .field_rules = standard_rules, .help_lines = help_of<kRemoveHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};
constexpr ProgramProfile kCompactProfile{
    .screen = task_screen("Compact A Table", 33), .help = kTaskHelp, .fields = kCompactFields,
    .field_rules = standard_rules, .help_lines = help_of<kCompactHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};
// Field 2 is the sort key, the one field of this form with a character test of its own.
EditRules sort_rules(int field) {
  if (field == 2) return {.characters = sort_key_characters, .space_is_text = false};
  return {.space_is_text = false};
}
constexpr ProgramProfile kSortProfile{
    .screen = task_screen("Sort A Table", 35), .help = kTaskHelp, .fields = kSortFields,
    .field_rules = sort_rules, .help_lines = help_of<kSortHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};
constexpr ProgramProfile kImportProfile{
    .screen = task_screen("Import An Export", 33), .help = kTaskHelp, .fields = kImportFields,
    .field_rules = standard_rules, .help_lines = help_of<kImportHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};
// Field 1 is the path of the CSV file, which must reach birth_task as it was typed, so capitals
// are turned off for it. The table name in field 2 keeps the usual rules.
EditRules birth_rules(int field) {
  if (field == 1) {
    return {.characters = path_characters, .space_is_text = false, .capitals = false};
  }
  return {.space_is_text = false};
}
constexpr ProgramProfile kBirthProfile{
    .screen = task_screen("Import Birth Data", 32), .help = kTaskHelp, .fields = kBirthFields,
    .field_rules = birth_rules, .help_lines = help_of<kBirthHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};
// Field 2 is the printer question. check_task prints on "Y" and takes any other value as no.
EditRules check_rules(int field) {
  if (field == 2) return {.characters = yes_no_characters, .space_is_text = false};
  return {.space_is_text = false};
}
constexpr ProgramProfile kCheckProfile{
    .screen = task_screen("Check A Table", 34), .help = kTaskHelp, .fields = kCheckFields,
    .field_rules = check_rules, .help_lines = help_of<kCheckHelp>, .help_row = 10,
    .help_column = 17, .resume_after_help = true};

// Messages.
constexpr std::string_view kInUse = "That Data Table Is In Use By Another Program.";
// This holds because the jobs that write give up their new file when stopped, and put it in place
// only after the last record.
constexpr std::string_view kStopped = "Stopped: Every Table Is As It Was.";
constexpr std::string_view kNumbersFromOne = "The Chart Numbers Must Be Greater Than 0.";
constexpr std::string_view kLastBeforeFirst = "The Last Chart Must Not Come Before The First.";
constexpr std::string_view kNoTargetName = "There Must Be A Data Table To Write To.";
constexpr std::string_view kNoFileName = "There Must Be A File To Read.";
constexpr std::string_view kSameTable = "The New Table Must Not Be The One Sorted.";
constexpr std::string_view kSortKeyChoice = "Sort By L (Label) Or D (Date).";
constexpr std::string_view kFileNotFound = "That File Was Not Found.";
constexpr std::string_view kFileEmpty = "That File Is Empty.";
constexpr std::string_view kExtension = ".ASC";
// A job that reads or writes more than a screenful shows its progress.
constexpr std::int64_t kScreenful = 20;

// --- Shared flow -----------------------------------------------------------------

std::string table_file(const ProgramState& state, int field) {
  // Fields are counted from 1. An empty name is not caught here, so the handlers test the target
  // field before they call this for it.
  return TableFileName(state.settings.config.DataPath, state.form.value(field));
}

// What a task's outcome says when it did not end as asked.
void report_failure(ProgramState& state, const seven::TaskOutcome& outcome,
                    std::string_view table_name) {
  // Each result that can end a job has its case, and done returns without a box. The beyond_count
  // message needs outcome.count, which the job must fill in along with the result. For no_file a
  // reason given by the job takes the place of the general text.
  switch (outcome.result) {
    case TaskResult::done:
      return;
    case TaskResult::stopped:
      message_box(kStopped, state.buffer);
      return;
    case TaskResult::no_table:
      message_box(kNoSuchTable, state.buffer);
      return;
    case TaskResult::beyond_count:
      message_box(only_charts_in_table(outcome.count, table_name), state.buffer);
      return;
    case TaskResult::in_use:
      message_box(kInUse, state.buffer);
      return;
    case TaskResult::exists:
    case TaskResult::same_table:
      message_box(kSameTable, state.buffer);
      return;
    case TaskResult::no_file:
      message_box(outcome.reason.empty() ? kFileNotFound : outcome.reason, state.buffer);
      return;
    case TaskResult::empty_file:
      message_box(kFileEmpty, state.buffer);
      return;
    case TaskResult::faulty:
    case TaskResult::failed:
      message_box("Nothing Was Changed: " + outcome.reason, state.buffer);
      return;
  }
}

// The progress bar, shown once the job turns out larger than a screenful.
class Progress {
 public:
  // The line is moved in and owned here, since callers build it from temporary strings. The unit
  // is kept as a view, so it must outlive the object, as the literals passed by the handlers do.
  Progress(ProgramState& state, std::string line, std::string_view unit, bool large)
      : state_(state), line_(std::move(line)), unit_(unit), large_(large) {}
  // The callback holds a pointer to this object, so the Progress must stay alive and in place
  // until the job returns. The handlers keep both in one block, whose end also destroys the bar
  // before a message box is drawn.
  seven::TaskProgress callback() {
    return [this](std::int64_t done, double part) {
      // A job known to be large gets its bar at the first call, any other once it has done more
      // than 20: at 20 there is still none, at 21 there is. A bar once made stays for the rest of
      // the job.
      if (!bar_ && (large_ || done > kScreenful)) {
        bar_.emplace(ProgressLook{.line = line_, .unit = unit_}, state_.buffer);
      }
      // True means go on. Without a bar the job cannot be stopped from here; with one, the answer
      // of update decides, and false makes the job end as stopped.
      return !bar_ || bar_->update(done, part);
    };
  }

 private:
  ProgramState& state_;
  std::string line_;
  std::string_view unit_;
  bool large_;
  // Empty until the first call that needs it, so a short job leaves the screen alone.
  std::optional<ProgressBar> bar_;
};

bool large_table(const std::string& file) {
  // A file that is missing counts as length 0 and so as not large; the job itself reports it. The
  // comparison is strict: a table of exactly 20 records is not large, one of 21 is.
  return file_length(resolve(file)).value_or(0) > kScreenful * kRecordLength;
}

// The chart numbers of fields first and last: both above 0, in order.
bool chart_range(ProgramState& state, int first_field, int last_field, ChartNumber& first,
                 ChartNumber& last) {
  // Both numbers are set even when the answer is false, so callers use them only after true. Then
  // last - first + 1 is at least 1. Whether last lies within the table is tested later, where the
  // table is open and its count known.
  first = chart_number(state.form.value(first_field));
  last = chart_number(state.form.value(last_field));
  if (first < 1 || last < 1) {
    message_box(kNumbersFromOne, state.buffer);
    return false;
  }
  if (last < first) {
    message_box(kLastBeforeFirst, state.buffer);
    return false;
  }
  return true;
}

// number_text puts a blank before the digits, so callers join this straight to a word: "Copied"
// and 3 give "Copied 3 Charts", and 1 gives "Copied 1 Chart". Where a number begins a text, the
// blank is cut off with substr(1).
std::string charts_text(ChartNumber count) {
  return number_text(count) + (count == 1 ? " Chart" : " Charts");
}

// --- The tasks -------------------------------------------------------------------

Next copy_task(ProgramState& state, int, const std::string&) {
  // The handler returns kGoOn whether the job succeeds or not, so the user comes back to the form
  // with its values; back_to_menu is the handler that returns kDone.
  close_all_files();
  ChartNumber first = 0, last = 0;
  if (!chart_range(state, 2, 3, first, last)) return kGoOn;
  // Tested before the file name is built, because a name made from an empty field would hold the
  // path but no table.
  if (state.form.value(4).empty()) {
    message_box(kNoTargetName, state.buffer);
    return kGoOn;
  }
  const std::string to = table_file(state, 4);
  seven::CopyOutcome outcome;
  {
    // The range alone tells the size of the job: charts 5 to 25 are 21 and show the bar at once,
    // charts 5 to 24 are 20 and do not.
    Progress progress(state, "Copying To " + to, "Charts", last - first + 1 > kScreenful);
    outcome = seven::copy_charts(table_file(state, 1), first, last, to, progress.callback());
  }
  close_all_files();
  if (!outcome.ok()) {
    // The name passed is the source table's, since the chart range is measured against that table.
    report_failure(state, outcome, state.form.value(1));
    return kGoOn;
  }
  message_box("Copied" + charts_text(outcome.copied) + " To " + state.form.value(4) +
                  ", From Number" + number_text(outcome.first_number) + ".",
              state.buffer);
  return kGoOn;
}

// The charts to be made empty slots, named before the question.
bool confirm_removal(ProgramState& state, const std::string& file, ChartNumber first,
                     ChartNumber last) {
  // Opens the table just to look: it tests the range, lists the first labels in a window and asks.
  // False stands for a refusal and also for a failure already reported here, so the caller adds no
  // message.
  TableOpening opening = OpenTable(file);
  if (!opening.ok()) {
    message_box(kNoSuchTable, state.buffer);
    return false;
  }
  if (last > opening.table.count()) {
    message_box(only_charts_in_table(opening.table.count(), state.form.value(1)), state.buffer);
    return false;
  }
  constexpr int kTop = 5, kLeft = 15, kRight = 65, kListed = 6;
  ScreenBuffer under{};
  SAVESCRN(2, under);
  const ChartNumber listed = std::min<ChartNumber>(last - first + 1, kListed);
  // One row for each label listed, and one more when some are left out. Three charts fill rows 5
  // to 7; ten charts fill rows 5 to 10 with six labels and row 11 with "... And 4 Charts More".
  const int bottom = kTop + static_cast<int>(listed) + (last - first + 1 > kListed ? 1 : 0) - 1;
  MAKEWIND(kTop, kLeft, bottom, kRight, 2, 15, 4, 0, 1, "Charts To Remove");
  for (ChartNumber n = 0; n < listed; ++n) {
    // A label that cannot be read is shown as blank and does not end the listing; the number
    // before it still tells which chart is meant.
    const std::string label = opening.table.read_label(first + n).value_or("");
    QPRINT(print_using("##### ", {first + n}) + label, kTop + static_cast<int>(n), kLeft + 2);
  }
  if (last - first + 1 > kListed) {
    QPRINT("... And" + charts_text(last - first + 1 - kListed) + " More", bottom, kLeft + 2);
  }
  // Closed before the question, so the table is not held open while the user decides.
  // remove_charts opens it anew and tests the range again against the count it finds then.
  CloseTable(opening.table);
  const std::string question = first == last
                                   ? "Remove Chart" + number_text(first) + "? [y/N]"
                                   : "Remove Charts" + number_text(first) + " To" +
                                         number_text(last) + "? [y/N]";
  const bool yes = ask_yes_no(question, state.buffer);
  // The window stays up while the question is asked, and the saved screen comes back for either
  // answer.
  RESTSCRN(2, under);
  return yes;
}

Next remove_task(ProgramState& state, int, const std::string&) {
  close_all_files();
  ChartNumber first = 0, last = 0;
  if (!chart_range(state, 2, 3, first, last)) return kGoOn;
  const std::string file = table_file(state, 1);
  if (!confirm_removal(state, file, first, last)) return kGoOn;
  seven::TaskOutcome outcome;
  {
    // Measured by the whole table and not by the range, because the job rewrites every record:
    // removing one chart from 500 still walks all 500.
    Progress progress(state, "Removing From " + file, "Charts", large_table(file));
    outcome = seven::remove_charts(file, first, last, progress.callback());
  }
  close_all_files();
  if (!outcome.ok()) {
    report_failure(state, outcome, state.form.value(1));
    return kGoOn;
  }
  message_box("Removed" + charts_text(last - first + 1) + ": The Other Numbers Are Kept.",
              state.buffer);
  return kGoOn;
}

Next compact_task(ProgramState& state, int, const std::string&) {
  close_all_files();
  const std::string file = table_file(state, 1);
  seven::CompactOutcome outcome;
  {
    Progress progress(state, "Compacting " + file, "Charts", large_table(file));
    outcome = seven::compact_table(file, progress.callback());
  }
  close_all_files();
  if (!outcome.ok()) {
    report_failure(state, outcome, state.form.value(1));
    return kGoOn;
  }
  // Three endings: nothing to drop and so no new file; slots or bytes dropped after the last
  // chart, where the numbers stay; or charts moved up. With five records, an empty slot 5 moves
  // nothing, while an empty slot 2 moves charts 3, 4 and 5.
  if (!outcome.rewritten) {
    message_box("Nothing To Compact: No Empty Slots, No Trailing Bytes.", state.buffer);
  } else if (outcome.moved == 0) {
    message_box("Compacted: No Chart Moved, Every Number Is Kept.", state.buffer);
  } else {
    message_box("Compacted:" + charts_text(outcome.moved) + " Moved And Their Numbers Changed.",
                state.buffer);
  }
  return kGoOn;
}

Next sort_task(ProgramState& state, int, const std::string&) {
  close_all_files();
  // A reference into the form, read again when the job is called below, so the form must not be
  // changed in between.
  const std::string& key = state.form.value(2);
  if (key != "L" && key != "D") {
    message_box(kSortKeyChoice, state.buffer);
    return kGoOn;
  }
  if (state.form.value(3).empty()) {
    message_box(kNoTargetName, state.buffer);
    return kGoOn;
  }
  const std::string from = table_file(state, 1);
  const std::string to = table_file(state, 3);
  bool replace = false;
  // When the target exists, the source is tried first, so the user is not asked to give up a table
  // for a sort that cannot start. When the target does not exist, sort_table itself reports a
  // missing source.
  if (file_length(resolve(to)).value_or(0) > 0 && !OpenTable(from).ok()) {
    message_box(kNoSuchTable, state.buffer);
    return kGoOn;
  }
  close_all_files();
  if (file_length(resolve(to)).value_or(0) > 0) {
    if (!ask_yes_no(state.form.value(3) + " Exists. Replace It? [y/N]", state.buffer)) return kGoOn;
    // Set only after a yes. sort_table refuses a target that exists when this is false, so no
    // table is replaced unasked.
    replace = true;
  }
  seven::SortOutcome outcome;
  {
    Progress progress(state, "Sorting " + from, "Charts", large_table(from));
    outcome = seven::sort_table(from, key == "L" ? seven::SortKey::label : seven::SortKey::date,
                                to, replace, progress.callback());
  }
  close_all_files();
  if (!outcome.ok()) {
    report_failure(state, outcome, state.form.value(1));
    return kGoOn;
  }
  message_box("Sorted" + charts_text(outcome.sorted) + " Into " + state.form.value(3) + ".",
              state.buffer);
  return kGoOn;
}

// Lines that did not read: the first on the screen, all in the report.
void report_faults(ProgramState& state, const seven::ReadingOutcome& outcome,
                   const std::string& report, std::string_view unit) {
  // Shows the first fault in full, then the total with the name of the report. The total comes
  // from fault_count and not from the length of the list.
  if (!outcome.faults.empty()) {
    const seven::LineFault& fault = outcome.faults.front();
    message_box("Line" + number_text(fault.line) + ": " + fault.what, state.buffer);
  }
  // The number begins the sentence here, so its leading blank is cut off.
  message_box(number_text(outcome.fault_count).substr(1) + " " + std::string(unit) +
                  (outcome.fault_count == 1 ? " Does" : " Do") + " Not Read: See " + report + ".",
              state.buffer);
}

Next import_task(ProgramState& state, int, const std::string&) {
  close_all_files();
  if (state.form.value(1).empty()) {
    message_box(kNoFileName, state.buffer);
    return kGoOn;
  }
  if (state.form.value(2).empty()) {
    message_box(kNoTargetName, state.buffer);
    return kGoOn;
  }
  // The extension is added here, so the field holds the bare name. The report's name is derived
  // from the full one.
  const std::string input = state.form.value(1) + std::string(kExtension);
  const std::string report = seven::report_name(input);
  seven::ReadingOutcome outcome;
  {
    // The number of lines is not known yet, so the size of the file stands in for it: above 20 *
    // 1000 = 20,000 bytes the bar shows at once. For a smaller file it appears when the count done
    // passes 20.
    Progress progress(state, "Importing " + input, "Lines",
                      file_length(resolve(input)).value_or(0) > kScreenful * 1000);
    outcome = seven::import_export(input, table_file(state, 2), report, progress.callback());
  }
  close_all_files();
  // Handled before the general failure, which would show the reason alone and not the faulty line
  // or the report.
  if (outcome.result == TaskResult::faulty) {
    report_faults(state, outcome, report, "Lines");
    message_box("Nothing Was Imported.", state.buffer);
    return kGoOn;
  }
  if (!outcome.ok()) {
    // Here the table is field 2, since field 1 names the file that is read.
    report_failure(state, outcome, state.form.value(2));
    return kGoOn;
  }
  message_box("Imported" + charts_text(outcome.imported) + ", From Number" +
                  number_text(outcome.first_number) + ".",
              state.buffer);
  return kGoOn;
}

Next birth_task(ProgramState& state, int, const std::string&) {
  close_all_files();
  if (state.form.value(1).empty()) {
    message_box(kNoFileName, state.buffer);
    return kGoOn;
  }
  if (state.form.value(2).empty()) {
    message_box(kNoTargetName, state.buffer);
    return kGoOn;
  }
  // The path is used as typed, with its extension; nothing is added to it as import_task does.
  const std::string input = state.form.value(1);
  const std::string report = seven::report_name(input);
  // Read once and given to both passes, so that the rows are calculated with the same defaults
  // they were checked with.
  const seven::RowDefaults defaults = seven::user_row_defaults();
  const bool large = file_length(resolve(input)).value_or(0) > kScreenful * 100;
  // The first pass checks the rows and is not given a table, so the faults are known, and the user
  // can still say no, before anything is written. The second pass reads the file again and
  // calculates the charts.
  seven::ReadingOutcome checked;
  {
    Progress progress(state, "Checking " + input, "Rows", large);
    checked = seven::check_birth_rows(input, defaults, report, progress.callback());
  }
  close_all_files();
  if (checked.result == TaskResult::faulty) {
    report_faults(state, checked, report, "Rows");
    // After a check, imported counts the rows that read, not charts written. With none there is
    // nothing to ask about; otherwise a yes goes on to the second pass with the good rows.
    if (checked.imported == 0) {
      message_box("Nothing Was Imported.", state.buffer);
      return kGoOn;
    }
    if (!ask_yes_no("Import The" + number_text(checked.imported) + " Good Rows? [y/N]",
                    state.buffer)) {
      return kGoOn;
    }
  } else if (!checked.ok()) {
    report_failure(state, checked, state.form.value(2));
    return kGoOn;
  }
  seven::ReadingOutcome outcome;
  {
    Progress progress(state, "Calculating " + input, "Charts", large);
    outcome = seven::import_birth_rows(input, table_file(state, 2), defaults, 0,
                                       progress.callback());
  }
  close_all_files();
  // A fault can still turn up in the second pass. It is shown directly, as this pass is given no
  // report to write; front() counts on a faulty result listing at least one fault.
  if (outcome.result == TaskResult::faulty) {
    message_box("Line" + number_text(outcome.faults.front().line) + ": " +
                    outcome.faults.front().what,
                state.buffer);
    message_box("Nothing Was Imported.", state.buffer);
    return kGoOn;
  }
  if (!outcome.ok()) {
    report_failure(state, outcome, state.form.value(2));
    return kGoOn;
  }
  message_box("Calculated" + charts_text(outcome.imported) + ", From Number" +
                  number_text(outcome.first_number) + ".",
              state.buffer);
  return kGoOn;
}

// The check's findings: what the table holds, then a line a fault.
std::vector<std::string> check_lines(const std::string& file, const seven::CheckOutcome& outcome) {
  // Cuts off the blank that number_text puts in front, because these texts set their own spacing.
  auto count = [](std::int64_t value) { return number_text(value).substr(1); };
  std::vector<std::string> lines;
  lines.push_back("Data Table " + file);
  lines.push_back("Charts: " + count(outcome.charts) + "   Empty Slots: " +
                  count(outcome.empty_slots) + "   Trailing Bytes: " +
                  count(static_cast<std::int64_t>(outcome.trailing_bytes)) + "   Faults: " +
                  count(outcome.fault_count));
  for (const seven::Fault& fault : outcome.faults) {
    // Two columns of 16 characters, for the chart and the field, so that the descriptions line up
    // below each other.
    lines.push_back(fit_text("Chart " + count(fault.chart), 16) + fit_text(fault.field, 16) +
                    fault.what);
  }
  // The list of faults is capped while fault_count is not: with 130 found and 100 listed, the last
  // line says "And 30 More Faults."
  if (outcome.fault_count > static_cast<std::int64_t>(outcome.faults.size())) {
    lines.push_back("And " + count(outcome.fault_count - static_cast<std::int64_t>(outcome.faults.size())) +
                    " More Faults.");
  }
  return lines;
}

// The result keys are templates over a screen's own data; the findings have none to keep between
// keys, so this is empty.
struct Findings {};
constexpr ResultKey<Findings> kFindingsKeys[] = {
    {keys::F10, {"F10 ", "- Shell To DOS"}, result_shell<Findings>},
};
// A key not in the table ends the pause, which is what makes the "Hit Any Key" prompt true, while
// F10 is taken by its entry.
constexpr ResultScreen<Findings> kFindingsPause{.keys = kFindingsKeys, .unlisted = UnlistedKey::leave};
// The list area is rows 3 to 21, so 19 lines to a page, and columns 4 to 77, so 74 characters to a
// line. The page size given to Pager and the width of each line are both worked out from these.
constexpr int kListTop = 3, kListBottom = 21, kListLeft = 4, kListRight = 77;
constexpr PagerLook kFindingsPrompt{.prompt = "Hit Any Key",
                                    .row = 23,
                                    .column = 34,
                                    .colours = {.foreground = 30, .background = 1},
                                    .escape_stops = true};

// Handed to Pager as its way to empty the page, and called once directly to prepare the first one.
void clear_findings() {
  MAKEWIND(kListTop, kListLeft, kListBottom, kListRight, 0, 15, 3, 0, 0, "");
}

void show_findings(ProgramState& state, const std::vector<std::string>& lines) {
  ScreenBuffer under{};
  SAVESCRN(2, under);
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  clear_findings();
  Findings findings;
  // The pause runs through a lambda that refers to local variables, so the pager must not outlive
  // this function.
  Pager pager(kFindingsPrompt, kListBottom - kListTop + 1, clear_findings,
              [&] { return run_result_keys(kFindingsPause, state, findings); });
  for (const std::string& line : lines) {
    // Each line is fitted to the full width of the area. The slot is the line's place on the
    // current page, so rows run from 3 to 21 and start over on a new page.
    FASTPRT(fit_text(line, kListRight - kListLeft + 1), kListTop + pager.slot(), kListLeft,
            attribute_of(0, 3));
    // False means the reader has left the list, so the remaining lines are not drawn.
    if (!pager.entry_written()) break;
  }
  // Without this pause the last page would vanish at once, as the saved screen is put back next.
  pager.last_pause();
  RESTSCRN(2, under);
}

Next check_task(ProgramState& state, int, const std::string&) {
  close_all_files();
  const std::string file = table_file(state, 1);
  const bool print = state.form.value(2) == "Y";
  // The printer is tested first, so one that is not ready ends the task before the table is read.
  if (print) {
    int status = 0;
    PCHECK(status);
    if (status != kPrinterReadyResult) {
      message_box(kPrinterNotReady, state.buffer);
      return kGoOn;
    }
  }
  seven::CheckOutcome outcome;
  {
    Progress progress(state, "Checking " + file, "Charts", large_table(file));
    outcome = seven::check_table(file, progress.callback());
  }
  close_all_files();
  if (!outcome.ok()) {
    report_failure(state, outcome, state.form.value(1));
    return kGoOn;
  }
  // Built once for both outputs, so the paper and the screen show the same findings.
  const std::vector<std::string> lines = check_lines(file, outcome);
  // The whole list is printed before it is shown, so leaving the screen list early does not
  // shorten the printout.
  if (print) {
    for (const std::string& line : lines) LPRINT_LINE(line);
    LPRINT_FORM_FEED();
    end_print_job();
  }
  show_findings(state, lines);
  show_printer_notice(state.buffer);
  return kGoOn;
}

Next back_to_menu(ProgramState&, int, const std::string&) { return kDone; }

// One key table for each handler: F1 differs and the rest is shared by the forms.
template <Action Process>
constexpr KeyAction kTaskKeys[] = {
    {keys::F1, Process},         {keys::F2, back_to_menu},       {keys::F4, show_field_help},
    {keys::Space, show_field_help}, {keys::F10, open_shell},
};

struct Task {
  const ProgramProfile* profile;
  std::span<const KeyAction> keys;
};
// The index is the task's number, 0 to 6, as set by choose and menu_enter. The order must
// therefore match kTaskItems and the digits of kMenuKeyTable, or an item would open the wrong
// form.
constexpr Task kTasks[kTaskCount] = {
    {&kCopyProfile, kTaskKeys<copy_task>},       {&kRemoveProfile, kTaskKeys<remove_task>},
    {&kCompactProfile, kTaskKeys<compact_task>}, {&kSortProfile, kTaskKeys<sort_task>},
    {&kImportProfile, kTaskKeys<import_task>},   {&kBirthProfile, kTaskKeys<birth_task>},
    {&kCheckProfile, kTaskKeys<check_task>},
};

// Tells the forms apart by the address of their profile, so state.profile must refer to the very
// constant that kTasks points to; a copy would match none and fall to the last branch. That branch
// serves the remove and compact forms.
void task_start_values(ProgramState& state) {
  const std::string& table = state.settings.config.DefaultTable;
  const ProgramProfile& profile = state.profile;
  if (&profile == &kCopyProfile) {
    // Source and target both start as the default table, which is allowed: copy_charts can append
    // a table's charts to itself.
    state.form.value(1) = table;
    state.form.value(4) = table;
  } else if (&profile == &kSortProfile) {
    // The name of the new table is left empty, since the default table is the one being sorted.
    state.form.value(1) = table;
    state.form.value(2) = "L";
  } else if (&profile == &kImportProfile || &profile == &kBirthProfile) {
    state.form.value(2) = table;
  } else if (&profile == &kCheckProfile) {
    state.form.value(1) = table;
    state.form.value(2) = "N";
  } else {
    state.form.value(1) = table;
  }
}

void run_task(int task) {
  // The task must be 0 to 6, as it indexes kTasks. The state is new each time, so a form opened
  // again starts from its defaults and not from what was typed before.
  ProgramState state{*kTasks[task].profile, {}, {}};
  start_up(state, task_start_values);
  run_field_loop(state, kTasks[task].keys);
}

// --- The menu of tasks -----------------------------------------------------------

struct TaskMenu {
  int highlighted = 0;  // 0 to 7
  // Stays -1 until a digit or Enter picks a task; it must be 0 to 6 by the time run_task gets it.
  int chosen = -1;      // the task to run
};

// Whether an item is lit follows from menu.highlighted alone, so that must be up to date before
// this is called. Without colour the lit item gets a different attribute, while the others look
// the same on both screens.
void draw_item(const TaskMenu& menu, int item, bool colour) {
  const bool lit = item == menu.highlighted;
  const int attribute = lit ? (colour ? attribute_of(15, 3) : attribute_of(0, 7)) : attribute_of(0, 3);
  FASTPRT(kTaskItems[item].text, kFirstItemRow + kItemSpacing * item, kItemColumn, attribute);
}

void move_highlight(ProgramState& state, TaskMenu& menu, int step) {
  const int items = static_cast<int>(std::size(kTaskItems));
  const int before = menu.highlighted;
  // The count is added before the remainder because % keeps the sign of a negative number in C++.
  // From item 0, up gives (0 - 1 + 8) % 8 = 7, and from item 7, down gives 16 / 2 = 8 % 8 = 0.
  menu.highlighted = (menu.highlighted + step + items) % items;
  // The old item is drawn after the highlight has moved, so it comes out unlit. Two items are
  // redrawn and the rest stay.
  draw_item(menu, before, state.settings.colour);
  draw_item(menu, menu.highlighted, state.settings.colour);
}

ResultNext menu_up(ProgramState& state, TaskMenu& menu) {
  move_highlight(state, menu, -1);
  return ResultNext::stay;
}
ResultNext menu_down(ProgramState& state, TaskMenu& menu) {
  move_highlight(state, menu, 1);
  return ResultNext::stay;
}
ResultNext menu_enter(ProgramState&, TaskMenu& menu) {
  // Item 7 has no entry in kTasks, so exit_sequence must not return here; the next line would
  // otherwise choose a task beyond the table.
  if (menu.highlighted == kTaskCount) exit_sequence();
  menu.chosen = menu.highlighted;
  return ResultNext::leave;
}
// Makes a separate function for each digit, as the key table holds plain functions that are not
// told which key was hit. The bar is not moved to the item, because the menu is left at once.
template <int Task>
ResultNext choose(ProgramState&, TaskMenu& menu) {
  menu.chosen = Task;
  return ResultNext::leave;
}
ResultNext menu_help(ProgramState& state, TaskMenu&) {
  show_help_window(state, 1);
  return ResultNext::stay;
}

// The braces left empty give these keys no text of their own; the key bar comes from kMenuKeys.
// Left and Shift-Tab go up like Up, and Right and Tab go down like Down.
constexpr ResultKey<TaskMenu> kMenuKeyTable[] = {
    {Key('1'), {}, choose<0>},         {Key('2'), {}, choose<1>},
    {Key('3'), {}, choose<2>},         {Key('4'), {}, choose<3>},
    {Key('5'), {}, choose<4>},         {Key('6'), {}, choose<5>},
    {Key('7'), {}, choose<6>},         {keys::Enter, {}, menu_enter},
    {keys::Up, {}, menu_up},           {keys::Left, {}, menu_up},
    {keys::ShiftTab, {}, menu_up},     {keys::Down, {}, menu_down},
    {keys::Right, {}, menu_down},      {keys::Tab, {}, menu_down},
    {keys::F2, {}, leave_for_menu<TaskMenu>},
    {keys::F4, {}, menu_help},         {keys::Space, {}, menu_help},
    {keys::F10, {}, result_shell<TaskMenu>},
};
// Unlike the pause of the findings, an unlisted key must not end this screen, since no task would
// have been chosen.
constexpr ResultScreen<TaskMenu> kMenuScreen{.keys = kMenuKeyTable, .unlisted = UnlistedKey::refuse};

int choose_task() {
  ProgramState state{kMenuProfile, {}, {}};
  // No function for start values is passed, as the menu has no fields to fill.
  start_up(state, nullptr);
  // Made anew on every call, so after a task the bar stands on the first item again.
  TaskMenu menu;
  for (int item = 0; item < static_cast<int>(std::size(kTaskItems)); ++item) {
    draw_item(menu, item, state.settings.colour);
  }
  run_result_keys(kMenuScreen, state, menu);
  return menu.chosen;
}

}  // namespace

void run_seven() {
  // There is no way out of this loop itself: the program ends from within the menu, through the
  // handling of F2 or of the last item.
  for (;;) run_task(choose_task());
}

}  // namespace quor
