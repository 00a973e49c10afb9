// PROGRESS: the secondary progression of a chart of a data table to a
// date, a day for a year: the progressed chart beside the natal one, its
// aspects to the natal chart, printed and appended to the table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "angles/angle_search.h"
#include "angles/orb_table.h"
#include "calculation/progression.h"
#include "common/chart_record.h"
#include "common/runner.h"

namespace quor::progress {

void run_progress();

// The form's fields, in their order on the screen.
enum Field : int {
  kChartField = 1,
  kMonthField,
  kDayField,
  kYearField,
  kTableField,
  kPrinterField,
};
inline constexpr int kFieldCount = 6;
using FormValues = std::array<std::string, kFieldCount>;  // field n at index n - 1

// A field the user must correct, and why.
using quor::Refusal;

// The form's values checked in field order.
struct ProgressForm {
  int chart = 0;
  int year = 0, month = 0, day = 0;  // the date progressed to
  std::string table;
  bool print = false;
};
struct CheckedForm {
  std::optional<ProgressForm> form;
  Refusal refusal;
};
CheckedForm check_progress_form(const FormValues& values);

// "P 06/15/2025 " and the natal label without its trailing blanks, as the
// record's label stores it (30 characters, cut or padded).
std::string progressed_label(int month, int day, int year, std::string_view natal_label);

// The orbs the progressed-to-natal aspects are found with: the orb table's,
// but none wider than a degree (an aspect the table leaves out stays out).
Orbs progression_orbs(const Orbs& table);

// A progression to the form's date: the calculation, the progressed chart
// as it is stored (its label, the progressed moment in the natal zone and
// in Aux1, the natal place, the houses rebuilt, type "G"), and its aspects
// to the natal chart, tightest first, with A where the progressed point
// moves toward the exact aspect and S where it moves away.
struct ProgressedChart {
  calculation::Progression progression;
  ChartRecord record;
  std::vector<AspectFound> aspects;
};
struct CalculatedProgression {
  std::optional<ProgressedChart> chart;
  Refusal refusal;
};
CalculatedProgression progress_chart(const ChartRecord& natal, const ProgressForm& form,
                                     const Orbs& orbs);

// --- Texts -----------------------------------------------------------------

// The heading: the date and the natal label; the progressed moment in UT,
// the solar arc and the years progressed; the houses and the zodiac.
std::array<std::string, 3> progress_heading(const ProgressForm& form, const ChartRecord& natal,
                                            const ProgressedChart& chart);
// The placements listed: those of the progressed chart, in the record's
// order.
std::vector<int> listed_points(const ChartRecord& progressed);
// One placement side by side: abbreviation, progressed longitude, sign
// notation and "R", then the natal longitude and sign notation (blank where
// the natal chart has none). 34 characters.
std::string position_entry(int placement, const ChartRecord& progressed, const ChartRecord& natal);
std::string position_heading();
// The progressed Moon's sign and its house, in the progressed houses and
// in the natal ones (where the charts have all their cusps).
std::string moon_line(const ChartRecord& progressed, const ChartRecord& natal);
// The lines the printer receives.
std::vector<std::string> report_lines(const ProgressForm& form, const ChartRecord& natal,
                                      const ProgressedChart& chart);

inline constexpr std::string_view kNoSun = "That Chart Has No Sun Placement.";
// The calculation library's messages (calculation/ephemeris.h, progression.h).
using calculation::kBeforeBirth;
using calculation::kEphemerisMissing;
using calculation::kOutsideEphemeris;
inline constexpr std::string_view kNotSaved = "The Progressed Chart Could Not Be Saved.";
inline constexpr std::string_view kAspectsTitle = "Progressed To Natal Aspects Within 1 Degree";
inline constexpr std::string_view kNoAspects = "No Aspects Within 1 Degree.";

}  // namespace quor::progress
