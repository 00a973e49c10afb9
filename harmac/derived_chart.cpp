/*
 * Builds derived chart records from a natal record. Both builders start from record_from, replace
 * the label and type, then rewrite the placements and daily motions. Each new longitude passes
 * through stored_longitude, so the records keep one rule: a present placement is above 0 and below
 * 360.
 */
#include "harmac/derived_chart.h"

#include "common/lookup.h"
#include "common/time_texts.h"
#include "lib/picture.h"

namespace quor {

namespace {

constexpr std::string_view kHarmonicHouses = "Harmonic ";

// A stored 0 means absent, so such a placement must be skipped. Sent through stored_longitude it
// would come back as kStoredZero and look present.
bool present(float longitude) { return longitude > 0; }

std::string label_before(std::string lead, std::string_view natal_label) {
  return fit_text(lead + remove_trailing_blanks(natal_label), kNameWidth);
}

}  // namespace

std::string harmonic_house_system(int harmonic) {
  return std::string(kHarmonicHouses) + std::to_string(harmonic);
}

float stored_longitude(double longitude) {
  auto single = static_cast<float>(reduce360(longitude));
  // This test must follow the narrowing to float: 359.99999 is below 360 as a double but rounds to
  // 360.0F as a single.
  if (single >= 360.0F) single = 0;
  return single == 0 ? kStoredZero : single;
}

float harmonic_longitude(float natal, int harmonic) {
  // For example 185.01 in the 5th harmonic is 925.05, which reduces to 205.05.
  return stored_longitude(static_cast<double>(natal) * harmonic);
}

float directed_longitude(float natal, double arc) {
  return stored_longitude(static_cast<double>(natal) + arc);
}

std::string harmonic_label(int harmonic, std::string_view natal_label) {
  return label_before("H" + std::to_string(harmonic) + " ", natal_label);
}

std::string arc_label(int month, int day, int year, std::string_view natal_label) {
  return label_before("SA " + date_text(year, month, day) + " ", natal_label);
}

ChartRecord harmonic_chart(const ChartRecord& natal, int harmonic) {
  ChartRecord chart = record_from(natal);
  chart.Name = harmonic_label(harmonic, natal.Name);
  chart.ChartType = kHarmonicType;
  chart.HouseSystem = fit_text(harmonic_house_system(harmonic), kHouseSystemWidth);
  for (int k = 1; k <= kPlacementCount; ++k) {
    if (!present(natal.Placement[k])) continue;
    chart.Placement[k] = harmonic_longitude(natal.Placement[k], harmonic);
    // A body's harmonic moves N times as fast, the same way round.
    if (k <= kBodyCount) chart.BodyAux[k] = static_cast<float>(natal.BodyAux[k] * harmonic);
  }
  return chart;
}

ChartRecord solar_arc_chart(const ChartRecord& natal, double arc, int month, int day, int year) {
  ChartRecord chart = record_from(natal);
  chart.Name = arc_label(month, day, year, natal.Name);
  chart.ChartType = kArcType;
  for (int k = 1; k <= kPlacementCount; ++k) {
    if (present(natal.Placement[k]))
      chart.Placement[k] = directed_longitude(natal.Placement[k], arc);
  }
  for (int k = 1; k <= kBodyCount; ++k) chart.BodyAux[k] = 0;
  // One blank per body, so the flags agree with the motions just set to 0.
  chart.RetroFlag = std::string(kBodyCount, ' ');
  return chart;
}

}  // namespace quor
