// GRIDLY's cells: the seven pages of the grid, and for each cell its
// picture, its place, the typing it takes, the values it accepts and the
// field of the chart it shows and changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"
#include "common/line_editor.h"
#include "gridly/grid_table.h"
#include "lib/picture.h"

namespace quor::gridly {

struct PageFormat {
  std::string_view heading;
  int first, last;  // placements shown (pages 2 to 7)
};
inline constexpr int kPageCount = 7;
extern const PageFormat kPages[kPageCount];

struct CellFormat {
  std::string_view picture;
  int column;     // where the picture starts (placements: the first; see cell_column)
  int max_typed;  // characters the entry may hold
  int blanked;    // columns blanked when typing starts
  const EditRules* rules;
  double low, high;  // accepted values, bounds included
  // The chart's value shown in the cell (placement: the placement shown
  // there), and an accepted value stored into the chart. A cell without a
  // store (the label) takes the typed text itself.
  UsingValue (*shown)(const ChartRecord& chart, int placement);
  void (*store)(ChartRecord& chart, int placement, double value);
};

// Columns on the page: 7 on page 1, the page's placements on the others.
int column_count(int page);
// The placement shown in a column of pages 2 to 7.
int placement_of(int page, int column);
// The cell of column `column` (1 to column_count) on page `page` (1 to 7).
const CellFormat& cell_format(int page, int column);
// Where the cell of that column starts on the screen.
int cell_column(int page, int column);

// Result of applying an entry to a cell.
enum class Commit { nothing, accepted, refused };

// Applies the typed text to the cell of grid row `row` shown on page `page`
// (1 to 7) in column `column` (1 to 7 on page 1, 1 to the page's placement
// count on the others). An empty entry does nothing; a value outside the
// cell's range is refused and leaves the chart as it was.
Commit commit_entry(GridTable& table, int row, int page, int column, std::string_view entry);

// The cell as the grid shows it, through its picture.
std::string cell_text(const ChartRecord& chart, int page, int column);

// One row of a page as it is written: the record number, on pages 2 to 7
// the label, every cell, and on page 7 the blanks that clear the rest of
// the row, each from its column.
struct RowPiece {
  int column;
  std::string text;
};
std::vector<RowPiece> row_pieces(const ChartRecord& chart, int record_number, int page);

}  // namespace quor::gridly
