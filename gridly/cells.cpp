#include "gridly/cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace quor::gridly {

const PageFormat kPages[kPageCount] = {
    {"Num  Chart's Name                    Day  Mon  Year   Time    Long     Lat", 0, 0},
    {"Num  Chart's Name        Sun      Mer      Ven      Mar      Jup      Sat ", 1, 6},
    {"Num  Chart's Name        Ura      Nep      Plu      Moo      Nod      Jun", 7, 12},
    {"Num  Chart's Name        Cer      Pal      Ves      Chi      Cup      Had", 13, 18},
    {"Num  Chart's Name        Zeu      Kro      Apo      Adm      Vul      Pos", 19, 24},
    {"Num  Chart's Name        Asc      2nd      3rd      4th      5th      6th", 25, 30},
    {"Num  Chart's Name        Vtx      M.C                                     ", 31, 32},
};

namespace {

// Which characters a cell takes while typing (small letters are already
// capitals here): a label every code from 32 to 96; the numbers of page 1
// "-", ".", "/" and digits with one "-"; a placement ".", "/" and digits
// with one ".".
KeyVerdict label_cell_characters(unsigned char code, std::string_view) {
  return code >= 32 && code <= 96 ? KeyVerdict::accept : KeyVerdict::refuse;
}
KeyVerdict signed_cell_characters(unsigned char code, std::string_view entry) {
  const bool second_minus = code == '-' && entry.find('-') != std::string_view::npos;
  return code >= 45 && code <= 57 && !second_minus ? KeyVerdict::accept : KeyVerdict::refuse;
}
KeyVerdict unsigned_cell_characters(unsigned char code, std::string_view entry) {
  const bool second_point = code == '.' && entry.find('.') != std::string_view::npos;
  return code >= 46 && code <= 57 && !second_point ? KeyVerdict::accept : KeyVerdict::refuse;
}

// Typing in a cell: yellow on red, the first character blanking the cell.
constexpr EditRules cell_rules(CharacterRule characters) {
  return {.characters = characters,
          .space_is_text = true,
          .capitals = true,
          .backspace = EditRules::Backspace::blank_field,
          .echo_foreground = 14,
          .echo_background = 4};
}
constexpr EditRules kLabelCellRules = cell_rules(label_cell_characters);
constexpr EditRules kNumberCellRules = cell_rules(signed_cell_characters);
constexpr EditRules kPlacementCellRules = cell_rules(unsigned_cell_characters);

std::int16_t whole_number(double value) { return static_cast<std::int16_t>(std::nearbyint(value)); }

// Page 1. The year and latitude ranges are wider than the oldest tables
// knew: charts of people born since 2001, and of places north of 60 degrees
// (Helsinki lies at 60.10), are in today's tables and must stay editable.
// Day, month and year are stored rounded to whole numbers.
const CellFormat kPageOneCells[] = {
    {"\\                            \\  ", 8, 30, 32, &kLabelCellRules, 0, 0,
     [](const ChartRecord& c, int) -> UsingValue { return c.Name; }, nullptr},
    {"###", 40, 2, 3, &kNumberCellRules, 1, 31,
     [](const ChartRecord& c, int) -> UsingValue { return c.Day; },
     [](ChartRecord& c, int, double v) { c.Day = whole_number(v); }},
    {"  ###", 43, 2, 5, &kNumberCellRules, 1, 12,
     [](const ChartRecord& c, int) -> UsingValue { return c.Month; },
     [](ChartRecord& c, int, double v) { c.Month = whole_number(v); }},
    {"  #### ", 48, 4, 6, &kNumberCellRules, 1800, 2399,
     [](const ChartRecord& c, int) -> UsingValue { return c.Year; },
     [](ChartRecord& c, int, double v) { c.Year = whole_number(v); }},
    {"##.###", 55, 6, 6, &kNumberCellRules, 0.001, 24,
     [](const ChartRecord& c, int) -> UsingValue { return c.Time; },
     [](ChartRecord& c, int, double v) { c.Time = static_cast<float>(v); }},
    {" ####.##", 61, 7, 8, &kNumberCellRules, -180, 180,
     [](const ChartRecord& c, int) -> UsingValue { return c.Longitude; },
     [](ChartRecord& c, int, double v) { c.Longitude = static_cast<float>(v); }},
    {"  ###.##", 69, 6, 8, &kNumberCellRules, -66.33, 66.33,
     [](const ChartRecord& c, int) -> UsingValue { return c.Latitude; },
     [](ChartRecord& c, int, double v) { c.Latitude = static_cast<float>(v); }},
};

// Pages 2 to 7: after the record number and label, up to six placements,
// each in the same cell at its own column.
constexpr int kPlacementColumns[] = {25, 34, 43, 52, 61, 70};
constexpr std::string_view kLabelPicture = "\\             \\  ";
constexpr int kLabelColumn = 8;
static_assert(kLabelPicture.size() == 17);
constexpr int kPageSevenClear = 37;  // blanks after the last placement of page 7

// The record number (not editable) in the five columns before the label.
constexpr std::string_view kNumberPicture = "###  ";
constexpr int kNumberColumn = 3, kNumberWidth = 5;
const CellFormat kPlacementCell{"###.##   ",
                                25,
                                6,
                                9,
                                &kPlacementCellRules,
                                0,
                                360,
                                [](const ChartRecord& c, int k) -> UsingValue {
                                  return c.Placement[static_cast<std::size_t>(k)];
                                },
                                [](ChartRecord& c, int k, double v) {
                                  c.Placement[static_cast<std::size_t>(k)] = static_cast<float>(v);
                                }};

}  // namespace

int column_count(int page) {
  if (page == 1) return static_cast<int>(std::size(kPageOneCells));
  return kPages[page - 1].last - kPages[page - 1].first + 1;
}

int placement_of(int page, int column) { return kPages[page - 1].first - 1 + column; }

const CellFormat& cell_format(int page, int column) {
  return page == 1 ? kPageOneCells[column - 1] : kPlacementCell;
}

int cell_column(int page, int column) {
  return page == 1 ? kPageOneCells[column - 1].column : kPlacementColumns[column - 1];
}

Commit commit_entry(GridTable& table, int row, int page, int column, std::string_view entry) {
  if (entry.empty()) return Commit::nothing;
  const CellFormat& cell = cell_format(page, column);
  ChartRecord chart = table.chart(row);
  if (cell.store == nullptr) {
    chart.Name = fit_text(entry, kNameWidth);
  } else {
    const double value = numeric_value(entry);
    if (value < cell.low || value > cell.high) return Commit::refused;
    cell.store(chart, placement_of(page, column), value);
  }
  // A value equal to the stored one leaves the stored bytes as they were.
  table.store(row, chart);
  return Commit::accepted;
}

std::string cell_text(const ChartRecord& chart, int page, int column) {
  const CellFormat& cell = cell_format(page, column);
  return print_using(cell.picture, {cell.shown(chart, placement_of(page, column))});
}

// Numbers the picture has no room for (1000 and above) are written in
// full, right-aligned against the label, rather than pushing the row to the
// right.
RowPiece record_number_cell(int number) {
  if (number < 1000) return {kNumberColumn, print_using(kNumberPicture, {number})};
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < kNumberWidth) {
    text.insert(0, static_cast<std::size_t>(kNumberWidth) - text.size(), ' ');
  }
  return {std::max(1, kNumberColumn + kNumberWidth - static_cast<int>(text.size())), text};
}

std::vector<RowPiece> row_pieces(const ChartRecord& chart, int record_number, int page) {
  std::vector<RowPiece> pieces{record_number_cell(record_number)};
  if (page != 1) pieces.push_back({kLabelColumn, print_using(kLabelPicture, {chart.Name})});
  for (int column = 1; column <= column_count(page); ++column) {
    pieces.push_back({cell_column(page, column), cell_text(chart, page, column)});
  }
  if (page == kPageCount) {
    const int last = column_count(page);
    pieces.push_back(
        {cell_column(page, last) + static_cast<int>(cell_format(page, last).picture.size()),
         std::string(kPageSevenClear, ' ')});
  }
  return pieces;
}

}  // namespace quor::gridly
