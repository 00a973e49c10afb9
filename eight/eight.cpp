#include "eight/eight.h"

#include <span>
#include <string>
#include <string_view>

#include "common/confirmation.h"
#include "common/form.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
#include "common/texts.h"
#include "eight/profile.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/sign.h"
#include "lib/window.h"

namespace quor {

namespace {

// ---------------------------------------------------------------------------
// The program's constants. The screen, form, help texts and the messages of
// the table and printer checks are its profile (eight/profile.h).

using eight::kChartOneField;
using eight::kChartTwoField;
using eight::kLabelField;
using eight::kPrinterField;
using eight::kProfile;
using eight::kTableField;

// Messages (shown in the message box).
constexpr std::string_view kNotRead = "The Charts Could Not Be Read.";
constexpr std::string_view kNotSaved = "The Composite Could Not Be Saved.";

// The end of a run.
constexpr std::string_view kHitAnyKey = "Hit Any Key. . . .";
constexpr int kHitAnyKeyRow = 24, kHitAnyKeyColumn = 32;

// The results window and the report.
constexpr std::string_view kValuePicture = "###.##";
constexpr std::string_view kHousePicture = "#) \\    \\";
constexpr std::string_view kPrintedHousePicture = "  House #: \\    \\ ";
constexpr std::string_view kReportHeading = "Composite Placements For ";
constexpr std::string_view kReportAnd = " and ";
constexpr std::string_view kFromTable = "From Data Table:   ";
constexpr std::string_view kSaveAs = "Save As Chart Name: ";
constexpr int kReportRuleWidth = 64;
constexpr int kEntriesPerPrintedLine = 3;
constexpr int kHouseRow = 23;
constexpr unsigned char kVerticalLine = 179, kHorizontalLine = 196, kUpTee = 193;

// The record a composite is saved as.
constexpr std::string_view kCompositeType = "C";
constexpr std::string_view kCompositeHouses = "Fixed";

// Placements with a meaning of their own here.
constexpr int kAscendant = 25, kSixthCusp = 30, kMidheaven = 32;

}  // namespace

// ---------------------------------------------------------------------------
// The composite.

float composite_midpoint(float a, float b) {
  const auto reduced = static_cast<float>(shorter_arc_midpoint(a, b));
  // A rest just below 360 may round up to it as a single.
  return reduced >= 360.0F ? 0.0F : reduced;
}

Placements composite_midpoints(const Placements& one, const Placements& two) {
  Placements midpoints{};
  for (int k = 1; k <= kPlacementCount; ++k) midpoints[k] = composite_midpoint(one[k], two[k]);
  return midpoints;
}

Placements with_rebuilt_houses(const Placements& midpoints) {
  Placements composite = midpoints;
  double cusp = static_cast<double>(midpoints[kMidheaven]) + 90;
  for (int k = kAscendant; k <= kSixthCusp; ++k) {
    if (k > kAscendant) cusp = static_cast<double>(composite[k - 1]) + 30;
    while (cusp > 359.99) cusp -= 360;
    composite[k] = static_cast<float>(cusp);
  }
  return composite;
}

bool composite_listed(int k, const Placements& one, const Placements& two) {
  const bool house_two_to_six = k > kAscendant && k <= kSixthCusp;
  return one[k] > 0 && two[k] > 0 && !house_two_to_six;
}

CompositeCharts make_composite(std::string_view label_one, const Placements& one,
                               std::string_view label_two, const Placements& two) {
  CompositeCharts charts;
  charts.label_one = label_one;
  charts.label_two = label_two;
  charts.one = one;
  charts.two = two;
  charts.midpoints = composite_midpoints(one, two);
  charts.composite = with_rebuilt_houses(charts.midpoints);
  return charts;
}

// ---------------------------------------------------------------------------
// The results window and the report.

namespace {

// The three columns of the list, at columns 7, 32 and 57, fill rows 3, 5, ...,
// 19: nine entries each.
struct ListPosition {
  int column = 1, row = 1;
  int screen_column() const { return 25 * column - 18; }
  void advance_after_entry() {
    if (row > 18) {
      ++column;
      row = 1;
    }
  }
};

std::string house_text(const Placements& composite, int house) {
  return sign_of(composite[kAscendant - 1 + house]);
}

}  // namespace

void draw_composite_results(const CompositeCharts& charts) {
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  show_cursor(false);

  const int rule = attribute_of(3, 1);
  const std::string vertical(1, static_cast<char>(kVerticalLine));
  for (int row = 3; row <= 20; ++row) {
    FASTPRT(vertical, row, 28, rule);
    FASTPRT(vertical, row, 53, rule);
  }
  FASTPRT(std::string(68, static_cast<char>(kHorizontalLine)), 21, 7, rule);
  const std::string tee(1, static_cast<char>(kUpTee));
  FASTPRT(tee, 21, 28, rule);
  FASTPRT(tee, 21, 53, rule);

  COLOR(15, 1);
  ListPosition at;
  for (int k = 1; k <= kPlacementCount; ++k) {
    if (!composite_listed(k, charts.one, charts.two)) continue;
    at.row += 2;
    LOCATE(at.row, at.screen_column(), false);
    PRINT(std::string(kPlacementNames[k]) + " " +
          print_using(kValuePicture, {charts.midpoints[k]}));
    COLOR(14, 1);
    PRINT("  " + sign_of(charts.midpoints[k]));
    COLOR(15, 1);
    at.advance_after_entry();
  }

  for (int house = 1; house <= 6; ++house) {
    LOCATE(kHouseRow, 12 * house - 6, false);
    PRINT(print_using(kHousePicture, {house, house_text(charts.composite, house)}));
  }
}

std::string composite_report(const CompositeCharts& charts, std::string_view table_file,
                             std::string_view save_label) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::string report;
  auto line = [&](std::string_view text) {
    report += text;
    report += kLineEnd;
  };

  line(std::string(kReportHeading) + charts.label_one + std::string(kReportAnd) + charts.label_two);
  line(std::string(kReportRuleWidth, '-'));
  line("");

  int entries_on_line = 0;
  for (int k = 1; k <= kPlacementCount; ++k) {
    if (!composite_listed(k, charts.one, charts.two)) continue;
    report += kPlacementNames[k];
    report += ' ';
    report += print_using(kValuePicture, {charts.midpoints[k]});
    report += "  ";
    report += sign_of(charts.midpoints[k]);
    report += "     ";
    if (++entries_on_line == kEntriesPerPrintedLine) {
      report += kLineEnd;
      entries_on_line = 0;
    }
  }

  for (int house = 1; house <= 6; ++house) {
    if (house == 1) report += std::string(kLineEnd) + std::string(kLineEnd) + "     ";
    if (house == 4) report += std::string(kLineEnd) + "     ";
    report += print_using(kPrintedHousePicture, {house, house_text(charts.composite, house)});
  }

  report += kLineEnd;
  line("");
  line(std::string(kFromTable) + std::string(table_file));
  if (!save_label.empty()) line(std::string(kSaveAs) + std::string(save_label));
  report += '\f';
  return report;
}

// ---------------------------------------------------------------------------
// Saving the composite.

ChartRecord composite_record(std::string_view label, const Placements& composite) {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text(label, kNameWidth);
  chart.ChartType = kCompositeType;
  chart.HouseSystem = fit_text(kCompositeHouses, kHouseSystemWidth);
  for (int k = 1; k <= kPlacementCount; ++k) chart.Placement[k] = composite[k];
  return chart;
}

bool append_composite(DataTable& table, std::string_view label, const Placements& composite) {
  // At the end the table has now, however long the confirmation took: a
  // chart another program saved meanwhile stays, and a table replaced
  // meanwhile gets the composite. A failed write puts back what it covered,
  // so the table never keeps part of a record.
  return table.append(composite_record(label, composite)).ok();
}

// ---------------------------------------------------------------------------
// The form and one run.

namespace {

void start_values(ProgramState& state) {
  state.form.value(kTableField) = state.settings.config.DefaultTable;
  state.form.value(kPrinterField) = "N";
}

// F4, and Space outside the label: the field's help, then the field starts
// afresh.
Next show_help(ProgramState& state, int field, const std::string&) {
  const eight::FieldHelp& help = eight::field_help(field);
  help_window(kProfile.help, help.lines, help.first_row, eight::kHelpColumn, state.settings,
              state.buffer);
  return kGoOn;
}

void wait_for_any_key() {
  COLOR(31, 1);
  LOCATE(kHitAnyKeyRow, kHitAnyKeyColumn, false);
  PRINT(kHitAnyKey);
  COLOR(15, 1);
  Key key;
  ONECHR(key);
  LOCATE(kHitAnyKeyRow, kHitAnyKeyColumn, false);
  PRINT(std::string(kHitAnyKey.size(), ' '));
}

// F1: the checks in order, the charts confirmed, the composite shown,
// printed and saved; then the program starts over.
Next process(ProgramState& state, int, const std::string&) {
  Form& form = state.form;
  const int one = chart_number(form.value(kChartOneField));
  const int two = chart_number(form.value(kChartTwoField));
  if (!chart_pair_valid(state, one, two)) return kGoOn;
  if (!printer_check_at_process(state)) return kGoOn;

  std::optional<DataTable> table = open_table_for_process(state, {one, two});
  if (!table) return kGoOn;
  const std::optional<ChartRecord> chart_one = table->read(one);
  const std::optional<ChartRecord> chart_two = table->read(two);
  if (!chart_one || !chart_two) {
    close_all_files();
    message_box(kNotRead, state.buffer);
    return kGoOn;
  }
  const CompositeCharts charts =
      make_composite(remove_trailing_blanks(chart_one->Name), chart_one->Placement,
                     remove_trailing_blanks(chart_two->Name), chart_two->Placement);
  if (!confirm_two_charts(state, charts.label_one, charts.label_two)) return kGoOn;

  const std::string& label = form.value(kLabelField);
  draw_composite_results(charts);
  if (form.value(kPrinterField) == "Y") {
    const std::string table_file =
        TableFileName(state.settings.config.DataPath, form.value(kTableField));
    LPRINT(composite_report(charts, table_file, label));
  }
  if (!label.empty() && !append_composite(*table, label, charts.composite)) {
    message_box(kNotSaved, state.buffer);
  }

  wait_for_any_key();
  message_box(kProjectCompleted, state.buffer);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process},   {keys::F2, leave_program}, {keys::F3, find_chart},
    {keys::F4, show_help}, {keys::Space, show_help},  {keys::F10, open_shell},
};

}  // namespace

void run_eight() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
