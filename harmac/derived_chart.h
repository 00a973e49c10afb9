// The charts HARMAC derives from a natal chart, as the records it saves:
// the harmonic chart (every present placement times N) and the solar arc
// directions to a date (every present placement moved by the arc).
#pragma once

#include <string>
#include <string_view>

#include "common/chart_record.h"

namespace quor {

inline constexpr int kLowestHarmonic = 2, kHighestHarmonic = 180;

// The chart type of a harmonic chart: a code TWO lists as "Harmonic"
// (every code but G, C, H and A); the harmonic number is kept in the house
// system's field ("Harmonic 5"), since its cusps are the multiplied ones.
inline constexpr std::string_view kHarmonicType = "N";
inline constexpr std::string_view kArcType = "A";
std::string harmonic_house_system(int harmonic);

// A derived longitude as a record stores it: reduced into 0 up to 360 and
// rounded to a single; one that is 0 (or rounds to 360) is stored as
// 0.00001, so that it does not read as absent.
float stored_longitude(double longitude);
inline constexpr float kStoredZero = 0.00001F;

// N times the stored single, in double precision.
float harmonic_longitude(float natal, int harmonic);
// The stored single moved on by the arc (degrees, negative: back).
float directed_longitude(float natal, double arc);

// "H5 " or "SA 06/15/2024 " before the natal label (its trailing blanks
// removed), cut to 30 characters.
std::string harmonic_label(int harmonic, std::string_view natal_label);
std::string arc_label(int month, int day, int year, std::string_view natal_label);

// The harmonic chart as its record: the natal record with the label, type
// "N", house system "Harmonic N", every present placement (above 0; the
// cusps, Vertex and Midheaven too) its harmonic, each present body's daily
// motion N times the natal one (so its "R" stays), and Reserved blank.
// Everything else is the natal chart's, byte for byte: date, time, zone,
// place, Aux1 (the natal moment), Aux2 (the zodiac) and Aux3 (its ARMC).
// Absent placements stay as stored.
ChartRecord harmonic_chart(const ChartRecord& natal, int harmonic);

// The solar arc chart to a date as its record: the natal record with the
// label, type "A", every present placement moved by the arc, no daily
// motions (BodyAux 0, RetroFlag blank: a directed point moves only with the
// arc) and Reserved blank; the house system's name and everything else the
// natal chart's, as for a harmonic chart.
ChartRecord solar_arc_chart(const ChartRecord& natal, double arc, int month, int day, int year);

}  // namespace quor
