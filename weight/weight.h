// WEIGHT: the balance of one chart (elements, modalities, polarity and,
// with its cusps, hemispheres, quadrants and house kinds), or of a whole
// table sign by sign.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/chart_record.h"
#include "common/data_table.h"

namespace quor {

void run_weight();

// The points weighed, in the record's order: the ten planets (Sun to Pluto,
// then the Moon), the Ascendant and the Midheaven.
inline constexpr int kWeighedCount = 12;
inline constexpr std::array<int, kWeighedCount> kWeighedPlacements = {1, 2, 3, 4,  5,  6,
                                                                      7, 8, 9, 10, 25, 32};
inline constexpr int kPlanetCount = 10;  // the first ten weighed points
// The Sun, the Moon and the Ascendant count 2, the rest 1.
int point_weight(int placement);

inline constexpr int kSignCount = 12;
inline constexpr int kElementCount = 4, kModalityCount = 3;
// Aries is fire and cardinal, Taurus earth and fixed, Gemini air and
// mutable, Cancer water; then round again. Sign 0 is Aries.
constexpr int element_of_sign(int sign) { return sign % kElementCount; }
constexpr int modality_of_sign(int sign) { return sign % kModalityCount; }

// One count: how many points, their weighted score and which points.
struct Tally {
  int count = 0;
  int score = 0;
  std::vector<int> points;  // placement numbers, in the record's order
  void add(int placement);
};

// What one chart weighs.
struct ChartBalance {
  std::array<Tally, kElementCount> elements;     // fire, earth, air, water
  std::array<Tally, kModalityCount> modalities;  // cardinal, fixed, mutable
  std::array<Tally, 2> polarities;               // positive (fire, air), negative
  // With all six cusps the ten planets are placed in houses (the Ascendant
  // and the Midheaven make the houses and are not placed).
  bool houses = false;
  std::array<Tally, 2> horizon;      // above (houses 7-12), below (1-6)
  std::array<Tally, 2> meridian;     // east (houses 10-3), west (4-9)
  std::array<Tally, 4> quadrants;    // houses 1-3, 4-6, 7-9, 10-12
  std::array<Tally, 3> house_kinds;  // angular, succedent, cadent
  std::vector<int> absent;           // weighed points not above 0
  std::vector<int> unplaced;         // planets no house holds (all cusps equal)
};
ChartBalance chart_balance(const ChartRecord& chart);

// The names of the highest scores ("Fire", "Fire And Air"); "None" when
// nothing was counted.
std::string dominant(std::span<const Tally> tallies, std::span<const std::string_view> names);

// The lines of a chart's balance, as the screen and the printer show them.
std::vector<std::string> balance_lines(long long number, const ChartRecord& chart);

// --- The whole table -------------------------------------------------------------

// How many charts of a table hold each weighed point in each sign, in one
// pass: counts are 64-bit, and the pass keeps nothing of a chart once it is
// counted, so memory stays the same whatever the table's size.
struct TableTally {
  ChartNumber charts = 0;       // records read that hold a chart
  ChartNumber empty_slots = 0;  // records read whose Sun is not above 0
  std::array<std::array<std::int64_t, kSignCount>, kWeighedCount> in_sign{};
  // Why the pass ended before the table's last record.
  enum class End { complete, stopped, unreadable } end = End::complete;

  ChartNumber records() const { return charts + empty_slots; }
  std::int64_t point_total(int point) const;  // point 0 to 11
  // Over every chart: the points in each element or modality, and their
  // weighted scores.
  std::array<std::int64_t, kElementCount> element_counts() const;
  std::array<std::int64_t, kElementCount> element_scores() const;
  std::array<std::int64_t, kModalityCount> modality_counts() const;
  std::array<std::int64_t, kModalityCount> modality_scores() const;
};

// Counts one record (its 400 bytes as stored).
void tally_record(TableTally& tally, const std::uint8_t* record);

// Reads records 1 to the table's count in order. Every kProgressRecords
// records, and after the last, `progress` is told how many were read; when
// it answers false the pass stops there (End::stopped). A record that
// cannot be read ends the pass (End::unreadable).
inline constexpr ChartNumber kProgressRecords = 4096;
using TallyProgress = std::function<bool(ChartNumber records_read)>;
TableTally tally_table(DataTable& table, const TallyProgress& progress);

// The lines of a table's tally: the charts read, the 12 by 12 table with
// each row's total, the element and modality totals; a stopped pass is
// marked as partial.
std::vector<std::string> table_lines(std::string_view file_name, const TableTally& tally);

}  // namespace quor
