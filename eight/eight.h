// EIGHT: the composite chart of two charts of one table. Every placement is
// the midpoint of the two charts' like placements on the shorter arc; the
// houses are rebuilt as equal 30-degree houses from the composite Midheaven.
// The composite is shown, optionally printed, and optionally appended to the
// table as a chart of type "C".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/chart_record.h"
#include "common/data_table.h"

namespace quor {

void run_eight();

// Placements 1 to 32 (index 0 unused), as a chart record holds them.
using Placements = std::array<float, kPlacementCount + 1>;

// The midpoint of a and b on the shorter arc between them, in 0 up to below
// 360. Two points exactly opposed give their plain average.
float composite_midpoint(float a, float b);

// The like placements of both charts, each pair's midpoint; absent
// placements (0 or less) are computed all the same.
Placements composite_midpoints(const Placements& one, const Placements& two);

// The midpoints with the cusps of houses 1 to 6 (placements 25 to 30)
// rebuilt from the Midheaven (32): the Ascendant 90 degrees on, each further
// cusp 30 degrees after the one before, 360 taken off while above 359.99.
Placements with_rebuilt_houses(const Placements& midpoints);

// Whether placement k appears in the list of the results: present in both
// charts, and not one of the cusps of houses 2 to 6.
bool composite_listed(int k, const Placements& one, const Placements& two);

// The two charts of a run and what is made of them.
struct CompositeCharts {
  std::string label_one, label_two;  // trailing blanks removed
  Placements one{}, two{};
  Placements midpoints{};  // as listed (the Ascendant averaged)
  Placements composite{};  // as saved and in the house line (houses rebuilt)
};
CompositeCharts make_composite(std::string_view label_one, const Placements& one,
                               std::string_view label_two, const Placements& two);

// The results window: the column rules, up to 27 placements in three
// columns, and the house line from the rebuilt cusps.
void draw_composite_results(const CompositeCharts& charts);

// The printed report, every byte the printer receives (CR LF line ends, the
// form feed last). table_file is the data path + name + ".DAT"; the "Save As"
// line appears only with a label.
std::string composite_report(const CompositeCharts& charts, std::string_view table_file,
                             std::string_view save_label);

// The record a composite is saved as: the label, type "C", house system
// "Fixed", the 32 composite placements, every other number 0, the retrograde
// flags and the reserved bytes blank.
ChartRecord composite_record(std::string_view label, const Placements& composite);

// Appends the composite to the open table, after the last chart the table
// holds when it is written. False when it could not be written; the table
// then holds no part of it.
bool append_composite(DataTable& table, std::string_view label, const Placements& composite);

}  // namespace quor
