#include "eight/eight.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "lib/console.h"
#include "lib/picture.h"
#include "lib/sign.h"
#include "lib/window.h"

namespace quor {

namespace {

// ---------------------------------------------------------------------------
// The program's constants.

// The form: row, column, prompt, maximum length, picture of the value.
struct EightField {
  int row, column;
  std::string_view prompt;
  int max_length;
  std::string_view picture;
};
constexpr EightField kFields[] = {
    {10, 13, "Chart One Number: ", 5, "#####"},
    {12, 13, "Chart Two Number: ", 5, "#####"},
    {14, 14, "Data Table Name: ", 8, "\\      \\"},
    {16, 17, "Label If Any: ", 30, "\\                            \\"},
    {18, 15, "Send To The Printer Or Not [y/N]: ", 1, "!"},
};
constexpr int kChartOneField = 1, kChartTwoField = 2, kTableField = 3, kLabelField = 4,
              kPrinterField = 5;

// The module screen.
constexpr std::string_view kTitle = "                      Composite Chart                        ";
struct KeyBarEntry {
  std::string_view name, meaning;
};
constexpr KeyBarEntry kKeyBar[] = {{"F1 ", "- Process"},
                                   {"   F2 ", "- Exit"},
                                   {"   F3 ", "- Find"},
                                   {"   F4 ", " - Help"},
                                   {"   F10 ", "- Shell To DOS"}};
constexpr int kKeyBarRow = 24, kKeyBarColumn = 6;

// Help: the lines of each field, written from column 17 of the window.
constexpr std::string_view kChartNumberHelp[] = {
    "As this option takes two charts and produces a",
    "third, you must tell the program  which two to",
    "use. They must be  in the same Data Table. The",
    "chart's number may be  found by using Option 2",
    "from the Main Menu.  And, of course, they must",
    "NOT be the same chart.",
};
constexpr std::string_view kTableHelp[] = {
    "The Default Data Table is displayed  here so it",
    "may remind you what it is set at. If you do not",
    "change this field, any records saved will go to",
    "this Data  Table. Changing the  Data Table name",
    "here will NOT  change the  default: The default",
    "will be back to whatever you set it before when",
    "you  used Main  Menu Option Zero (if  you did).",
    "This is just an added  feature you may not use.",
};
constexpr std::string_view kLabelHelp[] = {
    "The chart produced  here may be saved to a Data",
    "Table. The Composite Midheaven  will be used as",
    "the Xth house cusp, with the rest of the houses",
    "being equal  30 degree segaments.  If you put a",
    "lable here, the values will be save to the Data",
    "Table. If you leave  this field  blank, it will",
    "not be saved to disk. Composite charts are made",
    "by adding both like placements and dividing x 2",
};
constexpr std::string_view kPrinterHelp[] = {
    "If you have  a line printer  hooked up to LPT1:",
    "and it's on-line and ready to go, you may put a",
    "'Y' here to send  out-put to  your printer. The",
    "default is 'No,' do not send to the printer. If",
    "you choose to  out-put to  the printer, but you",
    "don't  have  one available,  naturally Quor-4.0",
    "will abort the  attempt. Since there  isn't any",
    "fancy output, any standard ASCII printer works.",
};
constexpr std::string_view kFragmentHelp[] = {
    "To find a chart's number using it's name, enter",
    "it's name in full or a distinguishing fragment.",
    "Quor-5.0 will scann the Data Table  to find it,",
    "and will  return the  chart's number  if it was",
    "found. If the Data Table doesn't exist you will",
    "receive and error. Quor-5.0 will  enter for you",
    "the number if you  are in  the first  or second",
    "field.",
};
struct FieldHelp {
  int first_row;
  std::span<const std::string_view> lines;
};
// Fields 1 to 5, then the label-fragment dialog (field 6).
constexpr FieldHelp kHelp[] = {
    {10, kChartNumberHelp}, {10, kChartNumberHelp}, {9, kTableHelp},
    {9, kLabelHelp},        {9, kPrinterHelp},      {9, kFragmentHelp},
};
constexpr int kHelpColumn = 17;

// Messages (shown in the message box).
constexpr std::string_view kSameNumbers = "The Record Numbers Must Be Different.";
constexpr std::string_view kNumbersBelowOne = "The Record Numbers Must Be Greater Than 0.";
constexpr std::string_view kPrinterNotReady = "Printer Does Not Report Ready.";
constexpr std::string_view kEmptyTable = "That Data Table Is Empty Or Not Found.";
constexpr std::string_view kBeyondCountLead = "There Are Only";
constexpr std::string_view kBeyondCountMiddle = " Charts in Table ";
constexpr std::string_view kNotSaved = "The Composite Could Not Be Saved.";
constexpr std::string_view kCompleted = "Project Completed.";

// The confirmation window.
constexpr std::string_view kChartOneIs = "Chart One Is: ";
constexpr std::string_view kChartTwoIs = "Chart Two Is: ";
constexpr std::string_view kExpected = "Are These What You Expected: [Y/n] ";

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
  // In double the sum and the half of two singles are exact.
  const double x = a, y = b;
  double adjust = 0;
  if (std::fabs(x - y) > 180) adjust = (x + y) / 2 >= 180 ? -180 : 180;
  const double m = (x + y) / 2 + adjust;
  const auto reduced = static_cast<float>(m - 360 * std::floor(m / 360));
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
  // DataTable::write puts back what it covered when the write fails, so the
  // table never keeps part of a record.
  return WriteChart(table, ChartCount(table) + 1, composite_record(label, composite));
}

}  // namespace quor
