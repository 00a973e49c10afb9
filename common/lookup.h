// Charts by number and by label fragment: opening the table named on the
// form at processing start, the label-fragment dialog (F3) and FRAG.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/data_table.h"
#include "common/runner.h"

namespace quor {

// The table named on the form (the profile's table field), opened for
// processing (files closed first). A missing or empty table, or a
// requested chart number beyond the count, shows the profile's message,
// closes the table, makes the profile's field current and gives nothing;
// else the open table, whose charts 1..count the caller reads. Chart
// numbers below 1 are the caller's own test (the programs order it
// differently).
std::optional<DataTable> open_table_for_process(ProgramState& state,
                                                std::initializer_list<int> chart_numbers);

// F3 on the form: asks for a label fragment and looks it up; the number of
// the chart found goes into the form field the profile names. Every file is
// closed and the current field restored on every path; all fields are
// redrawn in 0 on 3.
void label_fragment_dialog(ProgramState& state);
// The same as a key action; the field starts afresh.
Next find_chart(ProgramState& state, int field, const std::string& entry);

class RecordProgress;

// FRAG: the first of charts 1..count whose 30-character label contains the
// fragment (exact, case-sensitive, blanks count). found = 0 and label empty
// when none does, or when the user stopped the search through `progress`.
void FRAG(DataTable& table, ChartNumber count, std::string_view fragment, int& found,
          std::string& label, RecordProgress* progress = nullptr);

// The text without its trailing blanks (an all-blank label becomes empty).
std::string remove_trailing_blanks(std::string_view text);

}  // namespace quor
