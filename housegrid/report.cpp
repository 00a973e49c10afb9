#include "housegrid/report.h"

#include "lib/picture.h"
#include "lib/sign.h"

namespace quor {

namespace {

constexpr char kQuote = '"';
constexpr std::size_t kSynastryNameLength = 15;

// Where slot s of a house box is printed: its line is first_line + s, from
// the column given.
struct ReportBox {
  int first_line;  // line of slot 0
  int column;
};
constexpr ReportBox kReportBoxes[kHouseCount + 1] = {
    {0, 0},                                            // unused
    {23, 3},  {34, 3},  {34, 22}, {34, 41}, {34, 60},  // houses 1-5
    {23, 60}, {12, 60},                                // houses 6, 7
    {1, 60},  {1, 41},  {1, 22},  {1, 3},              // houses 8-11
    {12, 3},                                           // house 12
};

constexpr int kCommentsLine = 14;
constexpr int kRuledLines[] = {17, 20, 23, 26, 29, 32};
constexpr int kCentreColumn = 22, kRuleLength = 35;
// The sign notation of cusp 7 and of cusp 6 in three two-character pieces
// after the right edge of these lines.
constexpr int kCuspSevenFirstLine = 20, kCuspSixFirstLine = 31;

void overwrite(std::string& line, int column, std::string_view text) {
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

// The retrograde flag as it can go to the printer: a control character
// would reach it as a printer command, so it prints as a blank.
char printable_flag(const ChartRecord& chart, int placement) {
  const std::size_t index = static_cast<std::size_t>(placement - 1);
  if (index >= chart.RetroFlag.size()) return ' ';
  const unsigned char flag = static_cast<unsigned char>(chart.RetroFlag[index]);
  return flag < 32 || flag == 127 ? ' ' : static_cast<char>(flag);
}

std::string quoted(std::string_view text) { return kQuote + std::string(text) + kQuote; }

}  // namespace

std::string report_template(int kind) {
  auto repeat = [](char c, int n) { return std::string(static_cast<std::size_t>(n), c); };
  switch (kind) {
    case 1:
      return "+" + repeat('-', 18) + "+" + repeat('-', 18) + "+" + repeat('-', 18) + "+" +
             repeat('-', 18) + "+";
    case 2:
      return "|" + repeat(' ', 18) + "|" + repeat(' ', 18) + "|" + repeat(' ', 18) + "|" +
             repeat(' ', 18) + "|";
    case 3:
      return "|" + repeat(' ', 18) + "|" + repeat(' ', 37) + "|" + repeat(' ', 18) + "|";
    default:
      return "+" + repeat('-', 18) + "+" + repeat(' ', 37) + "+" + repeat('-', 18) + "+";
  }
}

std::string report_entry(const ChartRecord& chart, int placement, bool sign_first) {
  const std::string notation = sign_of(chart.Placement[placement]);
  const std::string_view name = kPlacementNames[placement];
  std::string flag;
  if (placement <= kBodyCount) {
    const char c = printable_flag(chart, placement);
    flag = c == 'R' ? std::string(" Rx") : std::string(1, c);
  }
  std::string entry =
      sign_first ? notation + " " + std::string(name) : std::string(name) + " " + notation;
  return entry + flag;
}

std::array<std::string, kReportLines> report_square(const HouseGridReport& report) {
  std::array<std::string, kReportLines> lines;
  for (int n = 0; n < kReportLines; ++n) lines[n] = report_template(kReportLineKinds[n]);

  // Ten slots a box, taken in placement order, chart one before chart two;
  // what does not fit is left out.
  struct Entry {
    int chart = -1;
    int placement = 0;
  };
  std::array<std::array<Entry, kReportSlots>, kHouseCount + 1> slots{};
  std::array<int, kHouseCount + 1> used{};
  for (std::size_t k = 0; k < report.charts.size(); ++k) {
    for (int p = 1; p <= kPlacementCount; ++p) {
      const int house = report.charts[k].houses[p];
      if (house < 1 || house > kHouseCount || used[house] == kReportSlots) continue;
      slots[house][used[house]++] = {static_cast<int>(k), p};
    }
  }
  for (int house = 1; house <= kHouseCount; ++house) {
    for (int s = 1; s <= used[house]; ++s) {
      const Entry& entry = slots[house][s - 1];
      const ReportChart& chart = report.charts[entry.chart];
      const ReportBox& box = kReportBoxes[house];
      overwrite(lines[box.first_line + s - 1], box.column,
                report_entry(*chart.chart, entry.placement, chart.sign_first));
    }
  }

  overwrite(lines[kCommentsLine - 1], kCentreColumn, "Comments:");
  for (int line : kRuledLines) {
    overwrite(lines[line - 1], kCentreColumn, std::string(kRuleLength, '_'));
  }
  const std::string seventh = sign_of(report.cusps[7]);
  const std::string sixth = sign_of(report.cusps[6]);
  for (int piece = 0; piece < 3; ++piece) {
    lines[kCuspSevenFirstLine - 1 + piece] += seventh.substr(2 * piece, 2);
    lines[kCuspSixFirstLine - 1 + piece] += sixth.substr(2 * piece, 2);
  }
  return lines;
}

std::vector<ReportStep> report_steps(const HouseGridReport& report) {
  using Kind = ReportStep::Kind;
  std::vector<ReportStep> steps;
  auto line = [&](std::string text, bool counted) {
    steps.push_back({Kind::line, std::move(text), counted});
  };
  auto work = [&](int count) {
    for (int i = 0; i < count; ++i) steps.push_back({Kind::work, {}, false});
  };

  line(report.title, true);
  line("From Data Table: " + report.table_file, true);
  line(std::string(kReportWidth, '='), true);
  line("", true);
  line("", true);

  work(kReportLines);  // the lines set to their templates

  std::string top;
  for (int cusp : {11, 10, 9, 8}) {
    top += print_using("             \\    \\", {sign_of(report.cusps[cusp])});
    work(1);
  }
  line(top, false);

  work(kHouseCount * kSlotsPerBox);  // the slot table cleared
  work(static_cast<int>(report.charts.size()));
  work(kHouseCount);
  for (std::string& square_line : report_square(report)) line(std::move(square_line), true);

  std::string bottom;
  for (int cusp : {2, 3, 4, 5}) {
    bottom += print_using("\\    \\             ", {sign_of(report.cusps[cusp])});
  }
  line(bottom, false);
  line("", false);
  for (const std::string& trailer : report.counted_trailer) line(trailer, true);
  for (const std::string& trailer : report.uncounted_trailer) line(trailer, false);
  steps.push_back({Kind::form_feed, {}, false});
  return steps;
}

std::string report_bytes(const HouseGridReport& report) {
  std::string bytes;
  for (const ReportStep& step : report_steps(report)) {
    switch (step.kind) {
      case ReportStep::Kind::line:
        bytes += step.text;
        bytes += "\r\n";
        break;
      case ReportStep::Kind::form_feed:
        bytes += '\f';
        break;
      case ReportStep::Kind::work:
        break;
    }
  }
  return bytes;
}

std::string synastry_name(std::string_view name) {
  return std::string(name.substr(0, kSynastryNameLength));
}

std::string synastry_title(std::string_view name_one, std::string_view name_two,
                           std::string_view house_chart_name) {
  return "Chart Of " + quoted(synastry_name(name_one)) + " And " + quoted(synastry_name(name_two)) +
         " In " + quoted(synastry_name(house_chart_name) + "'s") + " Houses.";
}

std::array<std::string, 2> synastry_trailer(std::string_view name_one, std::string_view name_two) {
  return {"Placements For " + quoted(synastry_name(name_one)) +
              " Are Shown As Planet Name Then Sign Notation.",
          "Placements For " + quoted(synastry_name(name_two)) +
              " Are Shown As Sign Notation Then Planet Name."};
}

std::string significator_title(std::string_view name) { return "Chart Of " + quoted(name); }

std::string significator_trailer(std::string_view short_label, float value) {
  return "Chart Significator Used Was: " + std::string(short_label) + " Valued At " +
         print_using("####.##", {value});
}

}  // namespace quor
