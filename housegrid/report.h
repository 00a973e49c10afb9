// The printed house grid: a heading, a 77-column square of sixteen boxes
// drawn with "+", "-" and "|", every placement in the box of its house with
// its sign notation, the cusps around the square, a comments area in the
// centre, and each program's trailer.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"
#include "housegrid/house_grid.h"

namespace quor {

inline constexpr int kReportLines = 45;
inline constexpr int kReportWidth = 77;
inline constexpr int kReportSlots = 10;  // a printed box holds ten entries

// Kind of each report line: 1 border, 2 row of four boxes, 3 side boxes
// around the open centre, 4 middle border around the open centre.
inline constexpr std::array<int, kReportLines> kReportLineKinds = [] {
  std::array<int, kReportLines> kinds{};
  kinds[0] = 1;
  for (int i = 1; i <= 10; ++i) kinds[i] = 2;
  kinds[11] = 1;
  for (int i = 12; i <= 21; ++i) kinds[i] = 3;
  kinds[22] = 4;
  for (int i = 23; i <= 32; ++i) kinds[i] = 3;
  kinds[33] = 1;
  for (int i = 34; i <= 43; ++i) kinds[i] = 2;
  kinds[44] = 1;
  return kinds;
}();

// The template of a line kind (1 to 4), 77 characters.
std::string report_template(int kind);

// One chart whose placements go into the boxes.
struct ReportChart {
  const ChartRecord* chart = nullptr;
  PlacementHouses houses{};  // the house of each placement, 0 = not placed
  bool sign_first = false;   // entries read sign notation, then abbreviation
};

struct HouseGridReport {
  std::string title;       // first heading line
  std::string table_file;  // data path + table name + ".DAT"
  HouseCusps cusps{};      // of the house chart shown
  std::vector<ReportChart> charts;
  std::vector<std::string> counted_trailer;    // printed and counted
  std::vector<std::string> uncounted_trailer;  // printed, not counted
};

// The report as the printer receives it, step by step, so that the progress
// counters can follow it: a line (ended with CR LF), or a building step that
// prints nothing and advances "Working On Line".
struct ReportStep {
  enum class Kind { line, work, form_feed } kind = Kind::line;
  std::string text;
  bool counted = false;  // advances "Printing   Line"
};
std::vector<ReportStep> report_steps(const HouseGridReport& report);

// All bytes of the report: every line with CR LF, then the form feed.
std::string report_bytes(const HouseGridReport& report);

// The 45 lines of the square with the entries, the comments area and the
// cusp pieces on the right edge (lines 20-22 and 31-33 are 79 long).
std::array<std::string, kReportLines> report_square(const HouseGridReport& report);

// Text of one entry: abbreviation, a blank and sign notation (or sign
// notation, a blank and abbreviation), then " Rx" for a body flagged "R",
// else its flag character (a blank for a direct body); the points after the
// bodies have no flag.
std::string report_entry(const ChartRecord& chart, int placement, bool sign_first);

// Titles and trailers of the two programs. The synastry report cuts every
// name to 15 characters.
std::string synastry_name(std::string_view name);
std::string synastry_title(std::string_view name_one, std::string_view name_two,
                           std::string_view house_chart_name);
std::array<std::string, 2> synastry_trailer(std::string_view name_one, std::string_view name_two);
std::string significator_title(std::string_view name);
std::string significator_trailer(std::string_view short_label, float value);

}  // namespace quor
