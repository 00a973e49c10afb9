// Charts by number and by label fragment: opening the table named on the
// form at processing start, the label-fragment dialog (F3) and FRAG.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/data_table.h"
#include "common/profile.h"
#include "common/runner.h"
#include "common/texts.h"

namespace quor {

// A chart number asked for at processing start, and the form field that
// holds it (0: none named).
struct ChartRequest {
  ChartRequest(int number, int field = 0) : number(number), field(field) {}
  int number;
  int field;
};

// The table named on the form (the profile's table field), opened for
// processing (files closed first). A missing or empty table, or a
// requested chart number beyond the count, shows the profile's message,
// closes the table, goes on at the profile's field (kFieldOfTheChart: the
// field of the first number beyond the count) and gives nothing; else the
// open table, whose charts 1..count the caller reads. Chart numbers below
// 1 are the caller's own test (the programs order it differently).
//
//   open_table_for_process(state, {{one, kChartOneField}, {two, kChartTwoField}});
std::optional<DataTable> open_table_for_process(ProgramState& state,
                                                std::initializer_list<ChartRequest> charts);

// The form's chart (its number at least 1, and its field), read for
// processing: the table opened with the checks above, the chart read and
// every file closed. A chart that cannot be read is said ("That Chart Could
// Not Be Read.") and gives nothing, as a failed check does.
//
//   const std::optional<ChartRecord> chart = read_chart_for_process(state, {number, kNumberField});
std::optional<ChartRecord> read_chart_for_process(ProgramState& state, ChartRequest chart);

// F3 on the form: asks for a label fragment and looks it up; the number of
// the chart found goes into the form field the profile names. The
// profile's dialog keys open help meanwhile. Every file is
// closed and the current field restored on every path; all fields are
// redrawn in 0 on 3.
void label_fragment_dialog(ProgramState& state);
// The same as a key action; the field starts afresh.
Next find_chart(ProgramState& state, int field, const std::string& entry);

// The checks and lookup of a program that reads one chart, its number in
// field 1: a missing or empty table is "That Data Table Is Empty Or Not
// Found." and makes the table field current; a chart beyond the count is
// "There Are Only" ... with the table's file name and makes current the
// field its number was named with at open_table_for_process; a chart found
// goes into field 1 from any field; F4 and Space open help in the dialog,
// where a blank is not text; a printer that is not ready is "Printer Does
// Not Report Ready.".
// kOneChartLookup is the form with the table's name in field 2 and the
// printer's "Y" in field 3; one_chart_lookup puts them where a longer form
// has them.
inline constexpr int kOneChartNumberField = 1, kOneChartTableField = 2, kOneChartPrinterField = 3;
inline std::string only_charts_in_file(int count, std::string_view file_name, std::string_view) {
  return only_charts_in_table(count, file_name);
}
inline constexpr KeyAction kHelpKeysInDialog[] = {{keys::F4, show_field_help},
                                                  {keys::Space, show_field_help}};
constexpr LookupProfile one_chart_lookup(int table_field, int printer_field) {
  return {
      .table_field = table_field,
      .empty_table_message = kEmptyOrNotFound,
      .after_empty_table = {.field = table_field},
      .beyond_count_message = only_charts_in_file,
      .after_beyond_count = {.field = kFieldOfTheChart},
      .fragment_target = [](int) { return kOneChartNumberField; },
      .dialog_rules = {.space_is_text = false},
      .dialog_keys = kHelpKeysInDialog,
      .printer = {.field = printer_field, .not_ready_message = kPrinterNotReady},
  };
}
inline constexpr LookupProfile kOneChartLookup =
    one_chart_lookup(kOneChartTableField, kOneChartPrinterField);

// The two chart numbers of a two-chart form at F1, before the table is
// opened: different, then both above 0. False after the message when they
// are not.
bool chart_pair_valid(ProgramState& state, int chart_one, int chart_two);

class RecordProgress;

// FRAG: the first of charts 1..count whose 30-character label contains the
// fragment (exact, case-sensitive, blanks count). found = 0 and label empty
// when none does, or when the user stopped the search through `progress`.
void FRAG(DataTable& table, ChartNumber count, std::string_view fragment, int& found,
          std::string& label, RecordProgress* progress = nullptr);

// The text without its trailing blanks (an all-blank label becomes empty).
std::string remove_trailing_blanks(std::string_view text);

}  // namespace quor
