#include "bivex/bivex.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bivex/profile.h"
#include "common/config.h"
#include "common/confirmation.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "housegrid/house_grid.h"
#include "housegrid/printing.h"
#include "housegrid/report.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/window.h"

namespace quor {

namespace {

// ---------------------------------------------------------------------------
// The program's constants.

using bivex::kProfile;
constexpr int kChartOneField = 1, kChartTwoField = 2, kTableField = 3;

// The result display.
constexpr int kNameOneColumn = 3, kNameTwoOffset = 8;  // name two after name one + 8

// ---------------------------------------------------------------------------
// The pair of charts once read, and their two displays.

struct Synastry {
  std::array<ChartRecord, 2> charts;
  std::array<std::string, 2> names;  // trailing blanks removed
  std::string table_file;            // data path + table name + ".DAT"
  DataTable table;
  // [house chart m][chart k]: the house of each placement of chart k among
  // the houses of chart m.
  std::array<HouseCusps, 2> cusps{};
  std::array<std::array<PlacementHouses, 2>, 2> placement_house{};
  std::array<ScreenBuffer, 2> displays{};
  ScreenBuffer printing_buffer{};
  int shown = 2;  // the house chart whose display is on the screen
};

// The display's keys: F1 swaps, F9 prints, F10 shells, F2 leaves (the
// program starts over); every other key is refused.
ResultNext swap_charts(ProgramState& program, Synastry& pair);
ResultNext print_display(ProgramState& program, Synastry& pair);
constexpr ResultKey<Synastry> kResultKeys[] = {
    {keys::F1, {" F1", " - Swap Charts   "}, swap_charts},
    {keys::F2, {" F2", " - Exit   "}, leave_cleared},
    {keys::F9, {" F9", " - Printer   "}, print_display},
    {keys::F10, {" F10", " - Shell To DOS    "}, result_shell},
};
constexpr ResultScreen<Synastry> kResultScreen{
    .keys = kResultKeys,
    .bar = {.row = 24, .column = 6, .names_reversed_in_monochrome = true},
    .unlisted = UnlistedKey::refuse,
};

int chart_attribute(const Settings& settings, int k) {
  if (k == 0) return attribute_of(11, 1);
  return settings.colour ? attribute_of(14, 1) : attribute_of(0, 7);
}

// ---------------------------------------------------------------------------
// F1: the checks, in order, and the two charts read.

std::optional<Synastry> read_pair(ProgramState& program) {
  Form& form = program.form;
  const int one = chart_number(form.value(kChartOneField));
  const int two = chart_number(form.value(kChartTwoField));
  if (!chart_pair_valid(program, one, two)) return std::nullopt;
  std::optional<DataTable> table = open_table_for_process(program, {one, two});
  if (!table) return std::nullopt;
  std::optional<ChartRecord> first = ReadChart(*table, one);
  std::optional<ChartRecord> second = ReadChart(*table, two);
  if (!first || !second) {
    close_all_files();
    message_box(kEmptyOrNotFound, program.buffer);
    form.current = kTableField;
    return std::nullopt;
  }
  Synastry pair;
  pair.charts = {*first, *second};
  pair.names = {remove_trailing_blanks(first->Name), remove_trailing_blanks(second->Name)};
  pair.table_file = TableFileName(program.settings.config.DataPath, form.value(kTableField));
  // The table stays open while the pair is shown: it is closed at F2 or
  // when the user rejects the pair.
  pair.table = std::move(*table);
  return pair;
}

// ---------------------------------------------------------------------------
// The two displays.

void draw_result_window(const Settings& settings, const Synastry& pair) {
  MAKEWIND(2, 2, 22, 79, 2, 15, 1, 0, 0, std::string(pair.names[0].size(), ' '));
  FASTPRT(pair.names[0], 1, kNameOneColumn, chart_attribute(settings, 0));
  FASTPRT("[" + pair.names[1] + "]", 1, static_cast<int>(pair.names[0].size()) + kNameTwoOffset,
          chart_attribute(settings, 1));
  join_result_window_frame();
  draw_result_key_bar(kResultScreen, settings);
}

// The display of house chart m (0 or 1): the grid, chart m's cusps and
// birth data, then the placements of chart one and of chart two in the
// boxes of chart m's houses. Saved as the display of m.
void draw_display(const Settings& settings, Synastry& pair, HouseBoxes& boxes, int m) {
  boxes.clear();
  draw_house_grid(attribute_of(15, 1));
  const int house_colour = chart_attribute(settings, m);
  pair.cusps[m] = chart_cusps(pair.charts[m]);
  const HouseCusps& cusps = pair.cusps[m];
  draw_cusp_column(cusps, house_colour);
  draw_birth_data(pair.charts[m], false, house_colour);
  for (int k = 0; k < 2; ++k) {
    const ChartRecord& chart = pair.charts[k];
    PlacementHouses& houses = pair.placement_house[m][k];
    houses = placement_houses(cusps, chart);
    for (int p = 1; p <= kPlacementCount; ++p) {
      if (houses[p] != 0) {
        boxes.place(houses[p], p, chart_attribute(settings, k));
      }
    }
  }
  SAVESCRN(4 + m, pair.displays[m]);
}

// Both displays composed once; the second stays on the screen.
void compose_displays(const Settings& settings, Synastry& pair) {
  draw_result_window(settings, pair);
  HouseBoxes boxes;
  draw_display(settings, pair, boxes, 0);
  boxes.blank_overflow(attribute_of(15, 1));
  draw_display(settings, pair, boxes, 1);
  pair.shown = 2;
}

// ---------------------------------------------------------------------------
// The report of the display on the screen.

HouseGridReport synastry_report(const Synastry& pair) {
  const std::size_t m = static_cast<std::size_t>(pair.shown - 1);
  HouseGridReport report;
  report.title = synastry_title(pair.names[0], pair.names[1], pair.names[m]);
  report.table_file = pair.table_file;
  report.cusps = pair.cusps[m];
  report.charts = {{&pair.charts[0], pair.placement_house[m][0], false},
                   {&pair.charts[1], pair.placement_house[m][1], true}};
  const auto trailer = synastry_trailer(pair.names[0], pair.names[1]);
  report.counted_trailer.assign(trailer.begin(), trailer.end());
  return report;
}

ResultNext swap_charts(ProgramState&, Synastry& pair) {
  pair.shown = pair.shown == 2 ? 1 : 2;
  RESTSCRN(4 + pair.shown - 1, pair.displays[pair.shown - 1]);
  return ResultNext::stay;
}

ResultNext print_display(ProgramState&, Synastry& pair) {
  print_house_grid(synastry_report(pair), pair.printing_buffer);
  return ResultNext::stay;
}

// ---------------------------------------------------------------------------
// The form's keys.

// F1: the checks, the confirmation, then the displays until F2 starts the
// program over. A failed check or N goes back to the form.
Next process_pair(ProgramState& program, int, const std::string&) {
  std::optional<Synastry> pair = read_pair(program);
  if (!pair) return kGoOn;
  if (!confirm_two_charts(program, pair->names[0], pair->names[1])) return kGoOn;
  compose_displays(program.settings, *pair);
  run_result_keys(kResultScreen, program, *pair);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process_pair},    {keys::F2, leave_program},      {keys::F3, find_chart},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

void start_values(ProgramState& program) {
  program.form.value(kTableField) = program.settings.config.DefaultTable;
}

}  // namespace

void run_bivex() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
