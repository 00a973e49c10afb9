// PROGRESS' form checks, its texts, the progressed chart it stores (byte for
// byte against the record layout, and against swetest at the progressed
// moment) and its aspects to the natal chart.
#include "progress/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calculation/chart.h"
#include "calculation/time_zone.h"
#include "tests/calculation/random_charts.h"
#include "tests/calculation/swetest.h"
#include "tests/support/source_files.h"
#include "tests/two/table_bytes.h"

namespace quor::progress {
namespace {

using calculation::testing::arc_between;
using calculation::testing::kBodyLetters;
using calculation::testing::kBodyNames;
using calculation::testing::swetest;
using testing::source_file;

// A form that is accepted, in field order: chart, month, day, year, table, printer. Tests spoil or
// change single fields of it.
const FormValues kTyped = {"1", "6", "15", "2025", "DEMO", "N"};
// Each is wider than a degree, so progression_orbs makes all nine of them 1.
constexpr Orbs kDefaultOrbs = {8, 8, 8, 7, 6, 3, 2, 2, 2};

// Numbers start at 1: chart 9 is the 400 bytes from 3200 on. Each call decodes a new copy, which a
// test may alter freely.
ChartRecord demo_chart(int number) {
  const std::string table = source_file("demo/DEMO.DAT");
  RecordBytes bytes{};
  std::copy_n(table.begin() + (number - 1) * 400, 400, bytes.begin());
  return decode_chart(bytes);
}

// For forms that ought to be accepted. A refusal fails the test with its message, and the test
// goes on with an empty form, since ASSERT cannot be used where a value is returned.
ProgressForm checked(const FormValues& values) {
  const CheckedForm result = check_progress_form(values);
  EXPECT_TRUE(result.form) << result.refusal.message;
  return result.form.value_or(ProgressForm{});
}

// As with checked(), a refusal is reported and an empty chart returned, so later failures in the
// same test may only follow from that one.
ProgressedChart progressed(const ChartRecord& natal, const ProgressForm& form,
                           const Orbs& orbs = progression_orbs(kDefaultOrbs)) {
  const CalculatedProgression calculated = progress_chart(natal, form, orbs);
  EXPECT_TRUE(calculated.chart) << calculated.refusal.message;
  return calculated.chart.value_or(ProgressedChart{});
}

// Julian day (UT) of a Gregorian date at 00:00, by the usual reckoning
// (Meeus).
double julian_day_of(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month <= 2) {
    --year;
    month += 12;
  }
  // b is the Gregorian correction for century years. For 1 January 1950 the year is 1949 and the
  // month 13, so a is 19 and b is -13; the sum 2434391 + 428 + 1 - 13 - 1524.5 gives 2433282.5.
  const int a = year / 100, b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

TEST(ProgressFormTest, EachFaultIsLaidAtItsField) {
  struct Case {
    int field;
    const char* typed;
    int refused_field;  // 0: accepted
    std::string message;
  };
  // Each case changes one field of kTyped, so the day 31 is judged against June, and the years are
  // those just outside the range on either side.
  const Case cases[] = {
      {kChartField, "", kChartField, std::string(kNumberAboveZero)},
      {kMonthField, "13", kMonthField, "The Month Must Be From 1 To 12."},
      {kMonthField, "0", kMonthField, "The Month Must Be From 1 To 12."},
      {kDayField, "31", kDayField, "The Day Must Be From 1 To 30."},
      {kDayField, "0", kDayField, "The Day Must Be From 1 To 30."},
      {kYearField, "1799", kYearField, "The Year Must Be From 1800 To 2399."},
      {kYearField, "2400", kYearField, "The Year Must Be From 1800 To 2399."},
      {kTableField, "", kTableField, "The Data Table Name Must Not Be Empty."},
      {kPrinterField, "Y", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
    FormValues values = kTyped;
    // The field constants count from 1, the values from 0.
    values[c.field - 1] = c.typed;
    const CheckedForm result = check_progress_form(values);
    EXPECT_EQ(result.form.has_value(), c.refused_field == 0);
    // An accepted form leaves the refusal at field 0 with no message, which is why the accepted
    // case expects exactly that.
    EXPECT_EQ(result.refusal.field, c.refused_field);
    EXPECT_EQ(result.refusal.message, c.message);
  }
  // The 29th of February in leap years only.
  FormValues leap = {"1", "2", "29", "2024", "DEMO", "N"};
  EXPECT_TRUE(check_progress_form(leap).form);
  leap[kYearField - 1] = "2025";
  EXPECT_EQ(check_progress_form(leap).refusal.message, "The Day Must Be From 1 To 28.");
  const ProgressForm form = checked(kTyped);
  EXPECT_EQ(form.chart, 1);
  EXPECT_EQ(form.month, 6);
  EXPECT_EQ(form.day, 15);
  EXPECT_EQ(form.year, 2025);
  EXPECT_FALSE(form.print);
}

TEST(ProgressTextTest, LabelOrbsEntriesAndTheMoon) {
  // A label is always 30 characters: 13 for "P", the date and blanks, then 17 of the name. The
  // long name is cut after JAN, and the two letters of JO are followed by 15 blanks.
  EXPECT_EQ(progressed_label(6, 15, 2025, "LONDON NOON 1 JAN 1950        "),
            "P 06/15/2025 LONDON NOON 1 JAN");
  EXPECT_EQ(progressed_label(1, 2, 1990, "JO"), "P 01/02/1990 JO" + std::string(15, ' '));

  // No orb wider than a degree; an aspect the table leaves out stays out.
  EXPECT_EQ(progression_orbs(kDefaultOrbs), (Orbs{1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(progression_orbs({0, 8, 0.5, 7, 6, 3, 2, 2, 2}), (Orbs{0, 1, 0.5, 1, 1, 1, 1, 1, 1}));

  ChartRecord natal = blank_chart(), later = blank_chart();
  later.Placement[1] = 280.51437f;
  // Retrograde flags count from 0 and placements from 1, so this flag belongs to Placement[1].
  later.RetroFlag[0] = 'R';
  natal.Placement[1] = 250.12f;
  later.Placement[2] = 12.5f;
  // Minutes are rounded, not cut: 280.51437 is 10.51437 degrees into Capricorn, and 0.51437 of 60
  // is 30.86, shown as 31.
  EXPECT_EQ(position_entry(1, later, natal), "Sun 280.51 10CP31 R  250.12 10SA07");
  // The natal chart has no placement 2, so its 13 columns stay blank and the entry keeps its
  // width.
  EXPECT_EQ(position_entry(2, later, natal), "Mer  12.50 12AR30    " + std::string(13, ' '));
  EXPECT_EQ(position_heading(), "Pla   Prog Sign   R   Natal Sign");
  EXPECT_EQ(listed_points(later), (std::vector<int>{1, 2}));

  // The Moon at 125.5: in the first of houses from 100 degrees on, the
  // fifth of houses from 0.5 on.
  later.Placement[10] = 125.5f;
  // Neither chart has cusps yet, so the line ends after the sign and names no house.
  EXPECT_EQ(moon_line(later, natal), "Progressed Moon In Leo, 05LE30");
  // Only the first six cusps are set, at indexes 25 to 30; the other six lie opposite them. The
  // progressed ones run 100, 130, 160 and so on, the natal ones 0.5, 30.5, 60.5, so 125.5 falls in
  // the first and the fifth.
  for (int cusp = 0; cusp < 6; ++cusp) {
    later.Placement[25 + cusp] = 100 + 30.0f * cusp;
    natal.Placement[25 + cusp] = 0.5f + 30.0f * cusp;
  }
  EXPECT_EQ(moon_line(later, natal),
            "Progressed Moon In Leo, 05LE30, Progressed 1st House, Natal 5th House");
  // This needs the opposite cusps and the step past 360: the progressed ninth house starts at 160
  // + 180 = 340, and the natal twelfth runs from 330.5 over 0 to 0.5.
  later.Placement[10] = 359.9f;
  EXPECT_EQ(moon_line(later, natal),
            "Progressed Moon In Pisces, 29PI54, Progressed 9th House, Natal 12th House");
}

// London's chart of the demo table (stored by another program: no Julian
// day of its own) progressed to 1 January 1980: thirty years since the
// birth, a day of progression for each tropical year, every byte where
// the layout places it.
TEST(ProgressRecordTest, TheProgressedChartIsStoredAsACalculatedChart) {
  const ChartRecord natal = demo_chart(1);
  const ProgressForm form = checked({"1", "1", "1", "1980", "DEMO", "N"});
  const ProgressedChart chart = progressed(natal, form);
  const ChartRecord& record = chart.record;

  const double birth = julian_day_of(1950, 1, 1) + 0.5;  // noon at Greenwich
  // The target is taken at the birth's time of day, here noon, not at midnight.
  const double target = julian_day_of(1980, 1, 1) + 0.5;
  // The 10957 days between the dates, divided by the tropical year, are 29.99927 days. The
  // progressed moment is therefore about a minute short of noon on 31 January 1950.
  const double moment = birth + (target - birth) / 365.24219;
  EXPECT_NEAR(record.Aux1, moment, 1e-9);
  const double seconds = std::round((moment - julian_day_of(1950, 1, 31)) * 86400);
  // The record's date is written below as 31 January, which holds only while the moment falls
  // within that day.
  ASSERT_GT(seconds, 0);
  ASSERT_LT(seconds, 86400);

  // Name, date, time, place and house system are set independently, while placements and the Aux
  // values are copied from the record. The byte comparison thus proves where and how those are
  // stored; their size is checked elsewhere.
  testing::TestChart expected;
  expected.name = "P 01/01/1980 LONDON NOON 1 JAN";
  expected.year = 1950;
  expected.month = 1;
  expected.day = 31;
  expected.time = static_cast<float>(seconds / 3600);
  expected.longitude = 0.07f;
  expected.latitude = 51.30f;
  expected.house_system = "Placidus";
  expected.zone = 0;
  for (int k = 1; k <= 32; ++k) expected.placement[k - 1] = record.Placement[k];
  expected.aux1 = record.Aux1;
  for (int k = 1; k <= 24; ++k) expected.body_aux[k - 1] = record.BodyAux[k];
  // A body is marked retrograde when its BodyAux is negative, so the flags must agree with the
  // stored values.
  for (int k = 1; k <= 24; ++k) expected.retro[k - 1] = record.BodyAux[k] < 0 ? 'R' : ' ';
  expected.aux3 = record.Aux3;
  const RecordBytes bytes = encode_chart(record);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), testing::chart_bytes(expected));
  EXPECT_TRUE(calculation::written_by_calculation(decode_chart(bytes)));

  // Every body the natal chart has, and the houses from the solar-arc
  // Midheaven: the natal Midheaven moved by the Sun's progress.
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(record.Placement[k] > 0, natal.Placement[k] > 0) << k;
  // A plain difference will do, as the Sun does not pass 0 Aries in January. Thirty days of its
  // motion at that season come to about 30.6 degrees.
  const double arc = record.Placement[1] - static_cast<double>(natal.Placement[1]);
  EXPECT_NEAR(arc, 30.6, 0.2);
  // Index 32 is the Midheaven. It moves by the very arc the Sun has moved, so the tolerance only
  // has to cover the rounding of stored floats.
  EXPECT_NEAR(record.Placement[32], natal.Placement[32] + arc, 1e-4);
  EXPECT_GT(record.Placement[25], 0);

  const auto heading = progress_heading(form, natal, chart);
  EXPECT_EQ(heading[0], "2nd Progressions To 01/01/1980 Of LONDON NOON 1 JAN 1950");
  EXPECT_EQ(heading[1].substr(0, 29), "Progressed Moment 01/31/1950 ");
  EXPECT_NE(heading[1].find("UT   Solar Arc 30."), std::string::npos) << heading[1];
  EXPECT_NE(heading[1].find("   30.00 Years"), std::string::npos) << heading[1];
  EXPECT_EQ(heading[2], "Houses: Placidus From The Progressed Midheaven   Tropical");

  const std::vector<std::string> printed = report_lines(form, natal, chart);
  EXPECT_EQ(printed[0], heading[0]);
  EXPECT_EQ(printed[4], "Pla   Prog Sign   R   Natal Sign    Pla   Prog Sign   R   Natal Sign");
  EXPECT_EQ(printed[5].substr(0, 34), position_entry(1, record, natal));
  EXPECT_NE(std::find(printed.begin(), printed.end(), std::string(kAspectsTitle)), printed.end());
  EXPECT_EQ(printed.back(), "Aspects Found: " + std::to_string(chart.aspects.size()));
}

TEST(ProgressRecordTest, HousesThatCannotBeRebuiltAreSaidInTheHeading) {
  ChartRecord natal = demo_chart(1);
  // A house system the program cannot recalculate. The progression is still made, with Meridian
  // houses and a flag, and the heading names the natal system it had to give up. Names are fitted
  // to the field's width because the record holds them padded.
  natal.HouseSystem = fit_text("Fixed", kHouseSystemWidth);
  const ProgressForm form = checked(kTyped);
  const ProgressedChart chart = progressed(natal, form);
  EXPECT_TRUE(chart.progression.meridian_houses);
  EXPECT_EQ(chart.record.HouseSystem, fit_text("Meridian", kHouseSystemWidth));
  EXPECT_EQ(progress_heading(form, natal, chart)[2],
            "Houses: Meridian, The Natal Fixed Cannot Be Rebuilt   Tropical");
}

TEST(ProgressRecordTest, ProgressionsThatCannotBeMadeAreRefusedAtAField) {
  ChartRecord no_sun = demo_chart(1), too_early = demo_chart(1);
  // A placement of 0 means that the chart lacks the point.
  no_sun.Placement[1] = 0;
  // A day for each year puts the year 2025 only some 325 days after a birth in January 1700, so
  // the progressed moment still lies in 1700. The typed year is valid by itself, and only
  // progress_chart can refuse it.
  too_early.Year = 1700;
  struct Case {
    const char* what;
    ChartRecord natal;
    FormValues typed;
    int field;
    std::string_view message;
  } cases[] = {
      {"no Sun", no_sun, kTyped, kChartField, kNoSun},
      {"before the birth",
       demo_chart(1),
       {"1", "12", "31", "1949", "DEMO", "N"},
       kYearField,
       kBeforeBirth},
      {"before the ephemeris", too_early, kTyped, kYearField, kOutsideEphemeris},
      {"the day of birth", demo_chart(1), {"1", "1", "1", "1950", "DEMO", "N"}, 0, ""},
  };
  // The day of birth itself is accepted: a progression of no days is the earliest one, and the day
  // before it is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CalculatedProgression calculated =
        progress_chart(c.natal, checked(c.typed), progression_orbs(kDefaultOrbs));
    EXPECT_EQ(calculated.chart.has_value(), c.field == 0);
    EXPECT_EQ(calculated.refusal.field, c.field);
    EXPECT_EQ(calculated.refusal.message, c.message);
  }
}

// The aspects against a plain pass over every pair of points both charts
// take part with, and their marks against the orb the next day's
// progression gives.
TEST(ProgressAspectsTest, EveryAspectWithinADegreeTightestFirstMarkedByTheNextDay) {
  for (int number : {1, 4, 9, 14}) {
    SCOPED_TRACE(number);
    const ChartRecord natal = demo_chart(number);
    const ProgressForm form = checked({"1", "3", "10", "2001", "DEMO", "N"});
    const ProgressedChart chart = progressed(natal, form);
    // One day later on the form moves the progressed moment by only 1/365 of a day, so even the
    // Moon, at some 13 degrees a day, moves about 0.04 degrees.
    const ProgressedChart next = progressed(natal, checked({"1", "3", "11", "2001", "DEMO", "N"}));
    std::size_t expected = 0;
    // Both orders of a pair are counted, since a progressed Sun to a natal Moon is not the same
    // aspect as a progressed Moon to a natal Sun. A point is also compared with its own natal
    // place.
    for (int a = 1; a <= 32; ++a) {
      for (int b = 1; b <= 32; ++b) {
        if (!takes_part(chart.record, a) || !takes_part(natal, b)) continue;
        const double apart = arc_between(chart.record.Placement[a], natal.Placement[b]);
        for (const AspectKind& kind : kAspects) {
          if (std::fabs(apart - kind.angle) <= 1) {
            ++expected;
            // A pair counts once, whatever further kinds might fit it.
            break;
          }
        }
      }
    }
    EXPECT_EQ(chart.aspects.size(), expected);
    for (std::size_t i = 0; i < chart.aspects.size(); ++i) {
      const AspectFound& found = chart.aspects[i];
      if (i > 0) {
        EXPECT_LE(chart.aspects[i - 1].orb, found.orb);
      }
      const double angle = kAspects[found.aspect].angle;
      const double orb = std::fabs(
          arc_between(chart.record.Placement[found.first], natal.Placement[found.second]) - angle);
      // The orb is worked out again from the stored placements, so a small difference from
      // rounding is allowed.
      EXPECT_NEAR(found.orb, orb, 1e-4);
      EXPECT_LE(found.orb, 1);
      const double tomorrow = std::fabs(
          arc_between(next.record.Placement[found.first], natal.Placement[found.second]) - angle);
      // Where the orb hardly changes from one day to the next, rounding could decide the
      // comparison, so the mark is left unchecked. Otherwise an orb going from 0.50 to 0.49 must
      // be marked A, and one going to 0.51 must be marked S.
      if (std::fabs(tomorrow - orb) > 1e-5) {
        EXPECT_EQ(found.mark, tomorrow < orb ? 'A' : 'S')
            << kPlacementNames[found.first] << " " << kAspects[found.aspect].abbreviation << " "
            << kPlacementNames[found.second];
      }
    }
  }
}

// For natal charts calculated from random birth data (both zodiacs, both
// hemispheres): the stored progressed chart against swetest at its Aux1,
// the progressed moment, and its Midheaven the natal one moved by the
// progressed Sun's distance from the natal Sun.
class ProgressSwetestTest : public calculation::testing::SwetestTest {};

TEST_F(ProgressSwetestTest, TheStoredProgressionAgreesWithSwetest) {
  // The fixed seeds give the same charts and dates at every run, so a failure can be repeated.
  std::mt19937 random(24);
  for (const auto& natal : calculation::testing::random_natal_charts(20, 124)) {
    SCOPED_TRACE(natal.record.Name);
    // At least one calendar year is added, so the date always lies after the birth. Those beyond
    // the last year calculated are passed over, and days stop at 28 so that every month has them.
    const int year = natal.birth.year + std::uniform_int_distribution<int>(1, 90)(random);
    if (year > calculation::kLastYear) continue;
    const int month = std::uniform_int_distribution<int>(1, 12)(random);
    const int day = std::uniform_int_distribution<int>(1, 28)(random);
    const ProgressForm form = checked(
        {"1", std::to_string(month), std::to_string(day), std::to_string(year), "DEMO", "N"});
    const ProgressedChart chart = progressed(natal.record, form);
    const ChartRecord record = calculation::testing::stored(chart.record);
    // The birth's clock is in seconds and its zone in hours to be added to reach UT: noon in zone
    // 5 adds 0.5 and 0.2083 to the midnight of the target date.
    const double target =
        julian_day_of(year, month, day) + natal.birth.clock / 86400.0 + natal.birth.zone / 24;
    EXPECT_NEAR(record.Aux1, natal.record.Aux1 + (target - natal.record.Aux1) / 365.24219, 1e-6);
    // Aux2 is other than zero only in sidereal charts. The same zodiac must be asked of swetest
    // below, or all the bodies would be off by a like amount.
    EXPECT_EQ(record.Aux2 != 0, natal.birth.sidereal);

    const bool sidereal = natal.birth.sidereal;
    const auto at_progressed = swetest(record.Aux1, kBodyLetters, sidereal);
    for (int body = 1; body <= 24; ++body) {
      EXPECT_LT(arc_between(record.Placement[body], at_progressed.at(kBodyNames[body])), 0.001)
          << kPlacementNames[body];
    }
    // The birth place is passed here because the Midheaven depends on it; the bodies above needed
    // only the moment.
    const auto at_birth = swetest(natal.record.Aux1, "0", sidereal, 'E', natal.birth.east_longitude,
                                  natal.birth.latitude);
    // The sum is not brought back into the circle: a Midheaven of 350 with the Sun going from 280
    // to 310 gives 380. It is therefore compared as an arc, not by subtraction.
    const double midheaven = at_birth.at("MC") + at_progressed.at("Sun") - at_birth.at("Sun");
    EXPECT_LT(arc_between(record.Placement[32], midheaven), 0.001);
  }
}

}  // namespace
}  // namespace quor::progress
