// What a chart, or a whole table, weighs: the counts and their texts.
#include <algorithm>
#include <span>

#include "common/lookup.h"
#include "housegrid/house_grid.h"
#include "lib/machine.h"
#include "lib/picture.h"
#include "lib/sign.h"
#include "weight/weight.h"

namespace quor {

namespace {

// --- The texts and columns --------------------------------------------------------

constexpr std::string_view kElementNames[kElementCount] = {"Fire", "Earth", "Air", "Water"};
constexpr std::string_view kModalityNames[kModalityCount] = {"Cardinal", "Fixed", "Mutable"};
constexpr std::string_view kPolarityNames[2] = {"Positive (Fire, Air)", "Negative (Earth, Water)"};
constexpr std::string_view kHorizonNames[2] = {"Above The Horizon", "Below The Horizon"};
constexpr std::string_view kMeridianNames[2] = {"East (Houses 10 To 3)", "West (Houses 4 To 9)"};
constexpr std::string_view kQuadrantNames[4] = {
    "Quadrant 1 (Houses 1-3)", "Quadrant 2 (Houses 4-6)", "Quadrant 3 (Houses 7-9)",
    "Quadrant 4 (Houses 10-12)"};
constexpr std::string_view kHouseKindNames[3] = {"Angular (1 4 7 10)", "Succedent (2 5 8 11)",
                                                 "Cadent (3 6 9 12)"};
constexpr std::string_view kSignNames[kSignCount] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                                     "LI", "SC", "SA", "CP", "AQ", "PI"};

constexpr std::string_view kChartPicture = "Chart #####: ";
constexpr std::size_t kLabelWidth = 28;
constexpr std::string_view kColumnsHeading = "Count  Score  Points";
constexpr std::string_view kCountPicture = "#####  #####  ";
constexpr std::string_view kElementsHeading = "Elements";
constexpr std::string_view kModalitiesHeading = "Modalities";
constexpr std::string_view kPolarityHeading = "Polarity";
constexpr std::string_view kHousesHeading = "Houses";
constexpr std::string_view kDominantLead = "  Dominant: ";
constexpr std::string_view kNoCusps = "No House Cusps In This Chart: No Houses Counted.";
constexpr std::string_view kAbsentLead = "Not Counted, Absent: ";
constexpr std::string_view kUnplacedLead = "In No House: ";
constexpr std::string_view kWeightsNote = "The Sun, The Moon And The Ascendant Count 2.";
constexpr std::string_view kNone = "None";
constexpr std::string_view kAnd = " And ";
constexpr std::string_view kIndent = "  ";

constexpr std::string_view kTableLead = "Weights Of ";
constexpr std::string_view kChartsRead = "Charts Read:";
constexpr std::string_view kEmptySkipped = "   Empty Slots Skipped:";
constexpr std::string_view kStopped = "Partial: Stopped By Esc After";
constexpr std::string_view kUnreadable = "Partial: The Table Could Not Be Read After";
constexpr std::string_view kRecordsWord = " Records.";
constexpr std::string_view kPointColumn = "Pla";
constexpr std::string_view kTotalColumn = "Total";
constexpr std::string_view kTotalsHeading = "Over All Charts";
constexpr std::string_view kCountColumn = "Count", kScoreColumn = "Score";
constexpr std::size_t kTableWidth = 78;
constexpr std::size_t kTotalsLabelWidth = 16, kTotalsNumberWidth = 20;

constexpr int kSun = 1, kMoon = 10, kAscendant = 25;
// Where the placements stand in the record: four bytes each from here.
constexpr int kPlacementOffset = 68;

// Houses 7 to 12 lie above the horizon; houses 10 to 3 east of the
// meridian, on the Ascendant's side.
constexpr int horizon_of_house(int house) { return house >= 7 ? 0 : 1; }
constexpr int meridian_of_house(int house) { return house >= 10 || house <= 3 ? 0 : 1; }
constexpr int quadrant_of_house(int house) { return (house - 1) / 3; }
constexpr int kind_of_house(int house) { return (house - 1) % 3; }

// The sign (0 Aries to 11 Pisces) of a present longitude, as SIGN writes it.
int sign_index(float longitude) { return sign_number(longitude) - 1; }

std::string abbreviation(int placement) {
  return std::string(kPlacementNames[static_cast<std::size_t>(placement)]);
}

std::string point_list(const std::vector<int>& points) {
  std::string out;
  for (const int point : points) {
    if (!out.empty()) out += ' ';
    out += abbreviation(point);
  }
  return out;
}

void add_tallies(std::vector<std::string>& lines, std::span<const Tally> tallies,
                 std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    const Tally& tally = tallies[i];
    lines.push_back(remove_trailing_blanks(
        pad_right(std::string(kIndent) + std::string(names[i]), kLabelWidth) +
        print_using(kCountPicture, {tally.count, tally.score}) + point_list(tally.points)));
  }
}

}  // namespace

int point_weight(int placement) {
  return placement == kSun || placement == kMoon || placement == kAscendant ? 2 : 1;
}

void Tally::add(int placement) {
  ++count;
  score += point_weight(placement);
  points.push_back(placement);
}

ChartBalance chart_balance(const ChartRecord& chart) {
  ChartBalance balance;
  balance.houses = has_all_house_cusps(chart);
  const HouseCusps cusps = chart_cusps(chart);
  for (int point = 0; point < kWeighedCount; ++point) {
    const int placement = kWeighedPlacements[static_cast<std::size_t>(point)];
    const float longitude = chart.Placement[static_cast<std::size_t>(placement)];
    if (!(longitude > 0)) {
      balance.absent.push_back(placement);
      continue;
    }
    const int sign = sign_index(longitude);
    balance.elements[static_cast<std::size_t>(element_of_sign(sign))].add(placement);
    balance.modalities[static_cast<std::size_t>(modality_of_sign(sign))].add(placement);
    // Fire and air are the positive signs: Aries, Gemini, Leo and so on.
    balance.polarities[static_cast<std::size_t>(sign % 2)].add(placement);
    if (!balance.houses || point >= kPlanetCount) continue;
    const int house = house_search(cusps, longitude);
    if (house == 0) {
      balance.unplaced.push_back(placement);
      continue;
    }
    balance.horizon[static_cast<std::size_t>(horizon_of_house(house))].add(placement);
    balance.meridian[static_cast<std::size_t>(meridian_of_house(house))].add(placement);
    balance.quadrants[static_cast<std::size_t>(quadrant_of_house(house))].add(placement);
    balance.house_kinds[static_cast<std::size_t>(kind_of_house(house))].add(placement);
  }
  return balance;
}

std::string dominant(std::span<const Tally> tallies, std::span<const std::string_view> names) {
  int highest = 0;
  for (const Tally& tally : tallies) highest = std::max(highest, tally.score);
  if (highest == 0) return std::string(kNone);
  std::vector<std::string_view> named;
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    if (tallies[i].score == highest) named.push_back(names[i]);
  }
  // "Fire", "Fire And Air", "Fire, Earth And Air".
  std::string out;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0) out += i + 1 == named.size() ? std::string(kAnd) : std::string(", ");
    out += named[i];
  }
  return out;
}

std::vector<std::string> balance_lines(long long number, const ChartRecord& chart) {
  const ChartBalance balance = chart_balance(chart);
  std::vector<std::string> lines = {
      remove_trailing_blanks(print_using(kChartPicture, {number}) + chart.Name),
      std::string(kLabelWidth, ' ') + std::string(kColumnsHeading)};
  lines.emplace_back(kElementsHeading);
  add_tallies(lines, balance.elements, kElementNames);
  lines.push_back(std::string(kDominantLead) + dominant(balance.elements, kElementNames));
  lines.emplace_back(kModalitiesHeading);
  add_tallies(lines, balance.modalities, kModalityNames);
  lines.push_back(std::string(kDominantLead) + dominant(balance.modalities, kModalityNames));
  lines.emplace_back(kPolarityHeading);
  add_tallies(lines, balance.polarities, kPolarityNames);
  if (balance.houses) {
    lines.emplace_back(kHousesHeading);
    add_tallies(lines, balance.horizon, kHorizonNames);
    add_tallies(lines, balance.meridian, kMeridianNames);
    add_tallies(lines, balance.quadrants, kQuadrantNames);
    add_tallies(lines, balance.house_kinds, kHouseKindNames);
    if (!balance.unplaced.empty()) {
      lines.push_back(std::string(kUnplacedLead) + point_list(balance.unplaced));
    }
  } else {
    lines.emplace_back(kNoCusps);
  }
  if (!balance.absent.empty())
    lines.push_back(std::string(kAbsentLead) + point_list(balance.absent));
  lines.emplace_back(kWeightsNote);
  return lines;
}

// --- The whole table --------------------------------------------------------------

void tally_record(TableTally& tally, const std::uint8_t* record) {
  const auto placement = [record](int k) {
    return mbf_single_to_float(record + kPlacementOffset + 4 * (k - 1));
  };
  // A record whose Sun is not above 0 is an empty slot.
  if (!(placement(kSun) > 0)) {
    ++tally.empty_slots;
    return;
  }
  ++tally.charts;
  for (int point = 0; point < kWeighedCount; ++point) {
    const float longitude = placement(kWeighedPlacements[static_cast<std::size_t>(point)]);
    if (longitude > 0) {
      ++tally.in_sign[static_cast<std::size_t>(point)]
                     [static_cast<std::size_t>(sign_index(longitude))];
    }
  }
}

TableTally tally_table(DataTable& table, const TallyProgress& progress) {
  TableTally tally;
  const ChartNumber count = table.count();
  for (ChartNumber number = 1; number <= count; ++number) {
    const std::uint8_t* record = table.view_bytes(number);
    if (record == nullptr) {
      tally.end = TableTally::End::unreadable;
      return tally;
    }
    tally_record(tally, record);
    if (number % kProgressRecords != 0 && number != count) continue;
    // A signal that ends the program is heeded here too: nothing is written.
    stop_if_pending();
    if (progress && !progress(number)) {
      if (number < count) tally.end = TableTally::End::stopped;
      return tally;
    }
  }
  return tally;
}

std::int64_t TableTally::point_total(int point) const {
  std::int64_t total = 0;
  for (const std::int64_t n : in_sign[static_cast<std::size_t>(point)]) total += n;
  return total;
}

namespace {

// Sums of the sign counts over the signs of each group, by count or by
// weighted score.
template <int Groups>
std::array<std::int64_t, Groups> group_totals(const TableTally& tally, int (*group_of_sign)(int),
                                              bool weighted) {
  std::array<std::int64_t, Groups> totals{};
  for (int point = 0; point < kWeighedCount; ++point) {
    const int weight =
        weighted ? point_weight(kWeighedPlacements[static_cast<std::size_t>(point)]) : 1;
    for (int sign = 0; sign < kSignCount; ++sign) {
      totals[static_cast<std::size_t>(group_of_sign(sign))] +=
          weight * tally.in_sign[static_cast<std::size_t>(point)][static_cast<std::size_t>(sign)];
    }
  }
  return totals;
}

int element_group(int sign) { return element_of_sign(sign); }
int modality_group(int sign) { return modality_of_sign(sign); }

}  // namespace

std::array<std::int64_t, kElementCount> TableTally::element_counts() const {
  return group_totals<kElementCount>(*this, element_group, false);
}
std::array<std::int64_t, kElementCount> TableTally::element_scores() const {
  return group_totals<kElementCount>(*this, element_group, true);
}
std::array<std::int64_t, kModalityCount> TableTally::modality_counts() const {
  return group_totals<kModalityCount>(*this, modality_group, false);
}
std::array<std::int64_t, kModalityCount> TableTally::modality_scores() const {
  return group_totals<kModalityCount>(*this, modality_group, true);
}

namespace {

// The sign table in as many blocks of signs as the page's width allows:
// each sign column as wide as the widest count and a blank, the totals
// after the last sign.
void add_sign_table(std::vector<std::string>& lines, const TableTally& tally) {
  std::int64_t widest_cell = 0, widest_total = 0;
  for (int point = 0; point < kWeighedCount; ++point) {
    for (const std::int64_t n : tally.in_sign[static_cast<std::size_t>(point)]) {
      widest_cell = std::max(widest_cell, n);
    }
    widest_total = std::max(widest_total, tally.point_total(point));
  }
  const std::size_t column = std::max<std::size_t>(std::to_string(widest_cell).size(), 3) + 1;
  const std::size_t total_column =
      std::max(std::to_string(widest_total).size(), kTotalColumn.size()) + 1;
  const std::size_t room = kTableWidth - kPointColumn.size() - total_column;
  const int per_block = std::max(1, static_cast<int>(room / column));
  for (int first = 0; first < kSignCount; first += per_block) {
    const int last = std::min(kSignCount, first + per_block);
    const bool with_total = last == kSignCount;
    std::string heading(kPointColumn);
    for (int sign = first; sign < last; ++sign) {
      heading += pad_left(kSignNames[static_cast<std::size_t>(sign)], column);
    }
    if (with_total) heading += pad_left(kTotalColumn, total_column);
    if (first > 0) lines.emplace_back();
    lines.push_back(heading);
    for (int point = 0; point < kWeighedCount; ++point) {
      const auto& row = tally.in_sign[static_cast<std::size_t>(point)];
      std::string line = abbreviation(kWeighedPlacements[static_cast<std::size_t>(point)]);
      for (int sign = first; sign < last; ++sign) {
        line += pad_left(std::to_string(row[static_cast<std::size_t>(sign)]), column);
      }
      if (with_total) line += pad_left(std::to_string(tally.point_total(point)), total_column);
      lines.push_back(line);
    }
  }
}

template <std::size_t N>
void add_totals(std::vector<std::string>& lines, const std::string_view (&names)[N],
                const std::array<std::int64_t, N>& counts,
                const std::array<std::int64_t, N>& scores) {
  for (std::size_t i = 0; i < N; ++i) {
    lines.push_back(pad_right(std::string(kIndent) + std::string(names[i]), kTotalsLabelWidth) +
                    pad_left(std::to_string(counts[i]), kTotalsNumberWidth) +
                    pad_left(std::to_string(scores[i]), kTotalsNumberWidth));
  }
}

}  // namespace

std::vector<std::string> table_lines(std::string_view file_name, const TableTally& tally) {
  std::vector<std::string> lines = {
      std::string(kTableLead) + std::string(file_name),
      std::string(kChartsRead) + number_text(static_cast<std::int64_t>(tally.charts)) +
          std::string(kEmptySkipped) + number_text(static_cast<std::int64_t>(tally.empty_slots))};
  if (tally.end != TableTally::End::complete) {
    lines.push_back(std::string(tally.end == TableTally::End::stopped ? kStopped : kUnreadable) +
                    number_text(static_cast<std::int64_t>(tally.records())) +
                    std::string(kRecordsWord));
  }
  lines.emplace_back();
  add_sign_table(lines, tally);
  lines.emplace_back();
  lines.push_back(pad_right(kTotalsHeading, kTotalsLabelWidth) +
                  pad_left(kCountColumn, kTotalsNumberWidth) +
                  pad_left(kScoreColumn, kTotalsNumberWidth));
  add_totals(lines, kElementNames, tally.element_counts(), tally.element_scores());
  add_totals(lines, kModalityNames, tally.modality_counts(), tally.modality_scores());
  lines.emplace_back(kWeightsNote);
  return lines;
}

}  // namespace quor
