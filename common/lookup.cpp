#include "common/lookup.h"

#include <algorithm>
#include <climits>

#include "common/module.h"
#include "common/texts.h"
#include "common/progress.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/window.h"

namespace quor {

namespace {

constexpr std::string_view kFragmentPrompt = "What Label Fragment To Find: ";
constexpr std::string_view kFragmentNotFound = "Fragment Was Not Found.";
constexpr std::string_view kLabelsSearched = "Labels Searched:";
constexpr std::size_t kLabelShown = 25;

std::string table_file_name(const ProgramState& state) {
  return TableFileName(state.settings.config.DataPath,
                       state.form.value(state.profile.lookup.table_field));
}

// The table of the form, open with at least one chart, or nothing (closed,
// and deleted when the open left an empty file behind).
std::optional<DataTable> open_charts(const std::string& file_name) {
  TableOpening opening = OpenTable(file_name);
  if (opening.result != TableOpening::Result::opened || ChartCount(opening.table) < 1) {
    CloseTable(opening.table);
    return std::nullopt;
  }
  return std::move(opening.table);
}

// Where the form goes on after a failed check (the runner draws the field
// that was current again when another one becomes current).
void go_on_at(ProgramState& state, const FormReturn& where, int chart_field = 0) {
  const int field = where.field == kFieldOfTheChart ? chart_field : where.field;
  if (field != 0) state.form.current = field;
}

}  // namespace

std::optional<DataTable> open_table_for_process(ProgramState& state,
                                                std::initializer_list<ChartRequest> charts) {
  const LookupProfile& lookup = state.profile.lookup;
  close_all_files();
  const std::string file_name = table_file_name(state);
  std::optional<DataTable> table = open_charts(file_name);
  if (!table) {
    message_box(lookup.empty_table_message, state.buffer);
    go_on_at(state, lookup.after_empty_table);
    return std::nullopt;
  }
  const ChartNumber count = ChartCount(*table);
  for (const ChartRequest& chart : charts) {
    if (chart.number > count) {
      CloseTable(*table);
      // A number the user typed is beyond the count: the count is an int.
      message_box(lookup.beyond_count_message(static_cast<int>(count), file_name,
                                              state.form.value(lookup.table_field)),
                  state.buffer);
      go_on_at(state, lookup.after_beyond_count, chart.field);
      return std::nullopt;
    }
  }
  return table;
}

namespace {

// The dialog's entry: Enter ends it, F2 leaves the program, the profile's
// help keys open help (typing goes on where it was); every other key is
// the editor's, and keys that would act on the form are refused there,
// because the table is open behind the dialog.
std::string fragment_entry(ProgramState& state) {
  const LookupProfile& lookup = state.profile.lookup;
  Form& form = state.form;
  const int remembered = form.current;
  form.current = kFragmentField;
  form.fragment = {"", 13, 20, kFragmentLength};
  std::string resumed;
  for (;;) {
    LineEditor editor(place_of(form, kFragmentField), lookup.dialog_rules, resumed,
                      lookup.dialog_rules.echo_foreground, lookup.dialog_rules.echo_background);
    const KeyAction* help = nullptr;
    while (!help) {
      const Key key = editor.next_key();
      if (key == keys::Enter) {
        form.current = remembered;
        return editor.entry();
      }
      if (key == keys::F2) {
        form.current = remembered;
        exit_sequence();
      }
      for (const KeyAction& entry : lookup.dialog_keys) {
        if (entry.key == key) help = &entry;
      }
      if (!help) editor.ordinary(key);
    }
    resumed = editor.entry();
    help->action(state, kFragmentField, resumed);
  }
}

}  // namespace

std::optional<ChartRecord> read_chart_for_process(ProgramState& state, ChartRequest chart_asked) {
  std::optional<DataTable> table = open_table_for_process(state, {chart_asked});
  if (!table) return std::nullopt;
  std::optional<ChartRecord> chart = ReadChart(*table, chart_asked.number);
  CloseTable(*table);
  close_all_files();
  if (!chart) message_box(kChartUnreadable, state.buffer);
  return chart;
}

void label_fragment_dialog(ProgramState& state) {
  const LookupProfile& lookup = state.profile.lookup;
  Form& form = state.form;
  close_all_files();
  std::optional<DataTable> table = open_charts(table_file_name(state));
  if (!table) {
    message_box(lookup.no_table_message, state.buffer);
    return;
  }

  // A buffer of the dialog's own, so a message box can open over it.
  ScreenBuffer dialog_screen{};
  SAVESCRN(2, dialog_screen);
  MAKEWIND(12, 17, 13, 63, 2, 14, 1, 0, 1, "");
  const bool reversed = !state.settings.colour && lookup.dialog_reversed_in_monochrome;
  reversed ? COLOR(0, 7) : COLOR(14, 1);
  LOCATE(12, 20, false);
  PRINT(kFragmentPrompt);

  const int remembered = form.current;
  const std::string fragment = fragment_entry(state);
  if (!fragment.empty()) {
    int found = 0;
    std::string label;
    const ChartNumber count = ChartCount(*table);
    bool stopped = false;
    {
      RecordProgress progress(kLabelsSearched, std::min<ChartNumber>(count, INT_MAX));
      FRAG(*table, count, fragment, found, label, &progress);
      stopped = progress.stopped();
    }
    // A search the user stopped says nothing more.
    if (!stopped && found == 0) {
      message_box(kFragmentNotFound, state.buffer);
    } else if (!stopped) {
      const int target = lookup.fragment_target ? lookup.fragment_target(remembered) : 0;
      if (target != 0) form.value(target) = number_text(found);
      message_box("Chart Number: " + number_text(found) + ". " + label.substr(0, kLabelShown),
                  state.buffer);
    }
  }
  RESTSCRN(2, dialog_screen);
  close_all_files();
  redraw_all_fields(form);
}

Next find_chart(ProgramState& state, int, const std::string&) {
  label_fragment_dialog(state);
  return kGoOn;
}

bool chart_pair_valid(ProgramState& state, int chart_one, int chart_two) {
  // Both tests come before the table is opened.
  if (chart_one == chart_two) {
    message_box(kNumbersMustDiffer, state.buffer);
    return false;
  }
  if (chart_one < 1 || chart_two < 1) {
    message_box(kNumbersAboveZero, state.buffer);
    return false;
  }
  return true;
}

void FRAG(DataTable& table, ChartNumber count, std::string_view fragment, int& found,
          std::string& label, RecordProgress* progress) {
  found = 0;
  label.clear();
  // A chart number the forms can hold: the search ends at the largest.
  const int last = static_cast<int>(std::min<ChartNumber>(count, INT_MAX));
  for (int number = 1; number <= last; ++number) {
    // The search reads every label of a large table without waiting: a stop
    // asked for meanwhile is acted on between the charts.
    stop_if_pending();
    if (progress != nullptr && progress->stop_chosen(number - 1)) return;
    std::optional<std::string> stored = table.read_label(number);
    if (stored && stored->find(fragment) != std::string::npos) {
      found = number;
      label = std::move(*stored);
      return;
    }
  }
}

std::string remove_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace quor
