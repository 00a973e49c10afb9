#include "nine/nine.h"

#include <array>
#include <charconv>
#include <string_view>

#include "common/config.h"
#include "common/help_windows.h"
#include "common/module.h"
#include "common/progress.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/files.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"

namespace quor {

namespace {

constexpr FormField kNineFields[] = {
    {12, 26, "Data Table: ", 8, "\\      \\"},
    {14, 18, "File To Save It As: ", 8, "\\      \\"},
};

constexpr std::string_view kTableHelp[] = {
    "Enter here the Data Table to convert. If it",
    "does not exist  you will  get an error.  Do",
    "NOT include the file extention .DAT",
};
constexpr std::string_view kOutputHelp[] = {
    "Enter the file name  to create.  The file's",
    "extention .ASC will be  added by  Quor-5.0.",
    "If it already exists it will be overwriten.",
};

constexpr KeyBarItem kKeyBar[] = {
    {"F1 ", "- Process   "}, {"F2 ", "- Exit   "}, {"F10 ", "- Shell To DOS"}};

std::span<const std::string_view> help_lines(int field) {
  return field == 1 ? std::span<const std::string_view>(kTableHelp) : kOutputHelp;
}

// Space is help in both fields.
EditRules field_rules(int) { return {.space_is_text = false}; }

constexpr ProgramProfile kProfile{
    .screen = {.top = 9,
               .left = 10,
               .bottom = 16,
               .right = 70,
               .title = "Convert Data Table",
               .title_column = 30,
               .key_row = 23,
               .key_column = 19,
               .keys = kKeyBar},
    .help = kSmallHelpWindow,
    .fields = kNineFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 12,
    .help_column = 19,
    .resume_after_help = true,
};

constexpr std::string_view kNoOutputName = "There Must Be A Output File.";
constexpr std::string_view kWrittenLead = "Written Were";
constexpr std::string_view kWrittenTail = " Charts. See Doc For Format.";
constexpr std::string_view kNotWritten = "The Output File Could Not Be Written.";
constexpr std::string_view kStopped = "Export Stopped. Nothing Was Written.";
constexpr std::string_view kChartsWritten = "Charts Written:";
constexpr std::string_view kExtension = ".ASC";

// ---------------------------------------------------------------------------
// The export file.

void append_text(std::string& line, std::string_view text) {
  line += '"';
  line += text;
  line += '"';
}

void append_integer(std::string& line, int value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
}

template <typename Real>
void append_real(std::string& line, Real value) {
  line += shortest_real_text(value);
}

// The text collects whole lines and goes to the file in large pieces.
constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr std::size_t kLongestLine = 4096;

}  // namespace

void append_export_line(const ChartRecord& chart, std::string& line) {
  append_text(line, chart.Name);
  line += ',';
  append_integer(line, chart.Year);
  line += ',';
  append_integer(line, chart.Month);
  line += ',';
  append_integer(line, chart.Day);
  line += ',';
  append_real(line, chart.Time);
  line += ',';
  append_real(line, chart.Longitude);
  line += ',';
  append_real(line, chart.Latitude);
  line += ',';
  append_text(line, chart.ChartType);
  line += ',';
  append_text(line, chart.HouseSystem);
  line += ',';
  append_real(line, chart.Zone);
  for (int k = 1; k <= kPlacementCount; ++k) {
    line += ',';
    append_real(line, chart.Placement[k]);
  }
  line += ',';
  append_real(line, chart.Aux1);
  for (int k = 1; k <= kBodyCount; ++k) {
    line += ',';
    append_real(line, chart.BodyAux[k]);
  }
  for (std::size_t k = 0; k < kBodyCount; ++k) {
    line += ",\"";
    line += k < chart.RetroFlag.size() ? chart.RetroFlag[k] : ' ';
    line += '"';
  }
  line += ',';
  append_real(line, chart.Aux2);
  line += ',';
  append_real(line, chart.Aux3);
  line += "\r\n";
}

ExportResult export_charts(DataTable& table, const std::string& output_file,
                           RecordProgress* progress) {
  ExportResult result;
  result.outcome = ExportResult::Outcome::not_written;
  ReplacingFile file;
  result.reason = file.open(output_file);
  if (!result.reason.empty()) return result;

  std::string text;
  text.reserve(kWriteBuffer + kLongestLine);
  const ChartNumber count = table.count();
  for (ChartNumber number = 1; number <= count; ++number) {
    // A stop asked for meanwhile ends the program here, and one the user
    // chooses ends the export; the file being replaced is abandoned and the
    // old one stays.
    stop_if_pending();
    if (progress != nullptr && progress->stop_chosen(number - 1)) {
      result.outcome = ExportResult::Outcome::stopped;
      return result;
    }
    const std::optional<ChartRecord> chart = table.read(number);
    if (!chart) {
      result.reason = table.file_name() + ": chart" + number_text(number) + " could not be read";
      return result;
    }
    append_export_line(*chart, text);
    if (text.size() >= kWriteBuffer) {
      result.reason = file.write(text);
      if (!result.reason.empty()) return result;
      text.clear();
    }
  }
  result.reason = file.write(text);
  if (!result.reason.empty()) return result;
  result.reason = file.commit();
  if (!result.reason.empty()) return result;
  result.outcome = ExportResult::Outcome::written;
  result.charts = count;
  return result;
}

ExportResult export_table(const std::string& table_file, const std::string& output_file) {
  TableOpening opening = OpenTable(table_file);
  if (!opening.ok()) return {};
  ExportResult result = export_charts(opening.table, output_file);
  CloseTable(opening.table);
  return result;
}

namespace {

// ---------------------------------------------------------------------------
// The form.

// F1: the table is checked first, then the output name; the output file is
// written in the current directory, whatever the data path.
// The entry being typed is dropped; the form goes on at the same field with
// its values as they are.
Next convert_table(ProgramState& program, int, const std::string&) {
  close_all_files();
  TableOpening opening =
      OpenTable(TableFileName(program.settings.config.DataPath, program.form.value(1)));
  if (!opening.ok()) {
    message_box(kNoSuchTable, program.buffer);
    return kGoOn;
  }
  if (program.form.value(2).empty()) {
    CloseTable(opening.table);
    message_box(kNoOutputName, program.buffer);
    return kGoOn;
  }
  ExportResult result;
  {
    RecordProgress progress(kChartsWritten, opening.table.count());
    result =
        export_charts(opening.table, program.form.value(2) + std::string(kExtension), &progress);
  }
  close_all_files();
  if (result.outcome == ExportResult::Outcome::written) {
    message_box(std::string(kWrittenLead) + number_text(result.charts) + std::string(kWrittenTail),
                program.buffer);
  } else if (result.outcome == ExportResult::Outcome::stopped) {
    message_box(kStopped, program.buffer);
  } else {
    message_box(kNotWritten, program.buffer);
  }
  return kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help},
    {keys::F1, convert_table},
    {keys::F2, leave_program},
    {keys::F10, open_shell},
};

void start_values(ProgramState& program) {
  program.form.value(1) = program.settings.config.DefaultTable;
}

}  // namespace

void run_nine() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
