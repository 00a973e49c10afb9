/*
 * Checks the place atlas from both sides: what a search returns, and how the reader refuses
 * damaged files. Typed text is folded to plain capitals and matched as a prefix against the atlas
 * keys; the places found come back as pointers, largest population first, and the listing texts
 * and form values are made from them. The search tests share one atlas, loaded at the first call
 * of shipped_atlas. The reading tests use a two-place text held in memory, cut short or changed in
 * one spot, and finally files in a session directory.
 */
#include "atlas/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/support/session.h"

namespace quor::atlas {
namespace {

// The static reading is loaded once and lives until the program ends, so the Place pointers
// returned by find stay usable in the tests. If loading failed, each call reports the reason and
// returns an empty atlas, so callers need no null check.
const Atlas& shipped_atlas() {
  static const AtlasReading reading = load_atlas(QUOR_ATLAS_FILE);
  if (!reading.atlas) ADD_FAILURE() << reading.reason;
  static const Atlas empty;
  return reading.atlas ? *reading.atlas : empty;
}

TEST(AtlasTest, LondonListsLondonEnglandFirst) {
  const auto found = shipped_atlas().find("LONDON");
  ASSERT_GE(found.size(), 2u);
  const Place& london = *found[0];
  EXPECT_EQ(london.name, "London");
  EXPECT_EQ(london.country, "GB");
  EXPECT_EQ(shipped_atlas().country_name("GB"), "United Kingdom");
  EXPECT_EQ(latitude_text(london.latitude), "51.30 N");
  EXPECT_EQ(longitude_text(london.longitude), "0.07 W");
  EXPECT_EQ(london.zone, "Europe/London");
  const FormValues values = form_values(london);
  EXPECT_EQ(values.longitude, "0.07");
  EXPECT_EQ(values.latitude, "51.30");
  EXPECT_EQ(values.zone, "EUROPE/LONDON");
  // London, Ontario comes after it.
  EXPECT_EQ(found[1]->name, "London");
  EXPECT_EQ(found[1]->country, "CA");
}

// What a user types, in the suite's character set, and the place it finds
// first.
TEST(AtlasTest, PlacesFoundUnderTheNamesPeopleType) {
  struct Case {
    std::string_view typed, name, country;
  };
  // Folding turns \x81 into U, so N\x81rnberg is searched as NURNBERG although the listed name
  // begins with NUERN. Such spellings, like COLOGNE for Koeln, can be found because one place may
  // have several keys.
  const Case cases[] = {
      {"munchen", "Munich", "DE"},
      {"M\x9A"
       "NCHEN",
       "Munich", "DE"},  // Ü as the keyboard gives it
      {"MUENCHEN", "Munich", "DE"},
      {"munich", "Munich", "DE"},
      {"sao paulo", "Sao Paulo", "BR"},
      {"  Sao   Paulo", "Sao Paulo", "BR"},
      {"new york", "New York City", "US"},
      {"N\x81rnberg", "Nuernberg", "DE"},  // ü
      {"nuernberg", "Nuernberg", "DE"},
      {"KOLN", "Koeln", "DE"},
      {"cologne", "Koeln", "DE"},
      {"saint etienne", "Saint-Etienne", "FR"},
      {"Saint-\x90tienne", "Saint-Etienne", "FR"},  // É
      {"ndjamena", "N'Djamena", "TD"},
      {"st. johns", "St. John's", "CA"},
      {"Z\x81rich", "Zurich", "CH"},
      {"wien", "Vienna", "AT"},
  };
  for (const Case& c : cases) {
    const auto found = shipped_atlas().find(c.typed);
    ASSERT_FALSE(found.empty()) << c.typed;
    EXPECT_EQ(found[0]->name, c.name) << c.typed;
    EXPECT_EQ(found[0]->country, c.country) << c.typed;
  }
}

TEST(AtlasTest, APrefixThatMatchesNothingFindsNothing) {
  EXPECT_TRUE(shipped_atlas().find("XQZW").empty());
  EXPECT_TRUE(shipped_atlas().find("LONDONDERRYX").empty());
  // A blank at the end asks for more words: Newark is no "NEW ...".
  for (const Place* place : shipped_atlas().find("NEW ")) {
    EXPECT_NE(place->name, "Newark");
  }
}

// Against a plain pass over every place's own name: each place whose
// folded name starts with the prefix is found, once, and the list runs
// from the largest population down.
TEST(AtlasTest, FindListsEveryMatchOnceLargestFirst) {
  const Atlas& atlas = shipped_atlas();
  // The prefixes are compared with folded names directly, so they must be written in folded form.
  // The pass works in one direction: a place found under another of its keys may be in the list
  // though its own name does not start with the prefix.
  for (std::string_view prefix : {"", "A", "LON", "SAN ", "SANKT", "BAD "}) {
    const auto found = atlas.find(prefix);
    std::set<const Place*> listed(found.begin(), found.end());
    EXPECT_EQ(listed.size(), found.size()) << prefix;
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](const Place* a, const Place* b) {
      return a->population > b->population;
    })) << prefix;
    for (std::size_t i = 0; i < atlas.size(); ++i) {
      const Place& place = atlas.place(i);
      if (fold_name(place.name).starts_with(prefix)) {
        ASSERT_TRUE(listed.count(&place)) << prefix << ": " << place.name;
      }
    }
  }
  EXPECT_EQ(atlas.find("").size(), atlas.size());
  EXPECT_GT(atlas.size(), 23000u);
}

// The file's keys and the folding of what is typed agree: every place is
// found under its own name, and its zone is one the chart form can take.
TEST(AtlasTest, EveryPlaceIsFoundUnderItsOwnName) {
  const Atlas& atlas = shipped_atlas();
  for (std::size_t i = 0; i < atlas.size(); ++i) {
    const Place& place = atlas.place(i);
    const auto found = atlas.find(place.name);
    // The address is looked for, not the name, since places may share a name, as the two Londons
    // do. The check is fatal, so a wrong atlas gives one message rather than thousands.
    ASSERT_NE(std::find(found.begin(), found.end(), &place), found.end()) << place.name;
    ASSERT_LE(place.zone.size(), 30u) << place.zone;
    ASSERT_FALSE(atlas.country_name(place.country).empty()) << place.country;
  }
}

TEST(AtlasTest, FoldsToPlainCapitals) {
  struct Case {
    std::string_view typed, folded;
  };
  // Folding may lengthen a name, one byte becoming SS or AE. A hyphen turns into a blank, an
  // apostrophe is dropped, and blanks in front go. A run of blanks becomes one, even at the end,
  // where it still matters to the search. The split literals are needed: directly after \xE1, the
  // letter e would be taken as a further hex digit.
  const Case cases[] = {
      {"m\x81nchen", "MUNCHEN"},
      {"Stra\xE1"
       "e",
       "STRASSE"},
      {"\x92r\x94"
       "sk\x94"
       "bing",
       "AEROSKOBING"},
      {"sao-paulo", "SAO PAULO"},
      {"  new  york ", "NEW YORK "},
      {"n'djamena", "NDJAMENA"},
      {"Frankfurt (Oder)", "FRANKFURT (ODER)"},
      {"\xC9\xCD", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fold_name(c.typed), c.folded) << c.typed;
}

// Minutes are cut: the listing and the form show the same minute. The
// form's examples: New York 74.00 West, Paris -2.20, Sydney -33.52.
TEST(AtlasTest, CoordinatesInDegreesAndMinutes) {
  struct Case {
    double latitude, longitude;
    std::string_view latitude_text, longitude_text, form_latitude, form_longitude;
  };
  // The digits after the point are minutes: 0.71427 of a degree is 42.86 minutes, cut to 42.
  // Cutting also keeps -179.99999 at 179.59 instead of carrying it to 180. The form gives the
  // direction by sign, north and west being positive, so 151.20732 East becomes -151.12. At -0.004
  // the listing still says S, but the form shows 0.00 without a minus.
  const Case cases[] = {
      {40.71427, -74.00597, "40.42 N", "74.00 W", "40.42", "74.00"},
      {48.85341, 2.3488, "48.51 N", "2.20 E", "48.51", "-2.20"},
      {-33.86785, 151.20732, "33.52 S", "151.12 E", "-33.52", "-151.12"},
      {-23.5475, -46.63611, "23.32 S", "46.38 W", "-23.32", "46.38"},
      {33.85, -179.99999, "33.51 N", "179.59 W", "33.51", "179.59"},
      {-0.004, 0.004, "0.00 S", "0.00 E", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(latitude_text(c.latitude), c.latitude_text);
    EXPECT_EQ(longitude_text(c.longitude), c.longitude_text);
    Place place;
    place.latitude = c.latitude;
    place.longitude = c.longitude;
    const FormValues values = form_values(place);
    EXPECT_EQ(values.latitude, c.form_latitude);
    EXPECT_EQ(values.longitude, c.form_longitude);
  }
}

// --- Files that are not atlases ----------------------------------------------

constexpr std::string_view kSmallAtlas =
    "QUOR-50 ATLAS 1\n"
    "COUNTRIES 2\n"
    "DE\tGermany\n"
    "GB\tUnited Kingdom\n"
    "ZONES 2\n"
    "Europe/Berlin\n"
    "Europe/London\n"
    "PLACES 2\n"
    "London\tGB\t51.50853\t-0.12574\t7556900\t1\n"
    "M\xC3\xBCnchen\tDE\t48.13743\t11.57549\t1260391\t0\n"
    "KEYS 3\n"
    "LONDON\t0\n"
    "MUENCHEN\t1\n"
    "MUNCHEN\t1\n"
    "END\n";

// Only the first occurrence is changed, which is why some patterns below carry a tab or the next
// line's first letter to pick their spot. A pattern that is not found is reported, and the text
// comes back unchanged.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string result(text);
  const std::size_t at = result.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) result.replace(at, from.size(), to);
  return result;
}

TEST(AtlasReadingTest, ASmallAtlasReads) {
  const AtlasReading reading = read_atlas(kSmallAtlas);
  ASSERT_TRUE(reading.atlas) << reading.reason;
  // MU begins two keys, MUENCHEN and MUNCHEN, both of place 1, and the place must still be listed
  // once.
  const auto found = reading.atlas->find("mu");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "M\x81nchen");  // as the screen shows it
  EXPECT_EQ(found[0]->zone, "Europe/Berlin");
}

TEST(AtlasReadingTest, AFileCutShortAnywhereIsRefused) {
  for (std::size_t length = 0; length < kSmallAtlas.size(); ++length) {
    const AtlasReading reading = read_atlas(kSmallAtlas.substr(0, length));
    ASSERT_FALSE(reading.atlas) << length;
    ASSERT_FALSE(reading.reason.empty()) << length;
  }
}

TEST(AtlasReadingTest, ACorruptFileGivesItsReason) {
  struct Case {
    std::string_view from, to, reason;
  };
  const Case cases[] = {
      {"ATLAS 1", "ATLAS 2", "line 1 of the atlas: not an atlas file"},
      {"PLACES 2", "PLACES 3", "line 11 of the atlas: a place needs six fields"},
      {"PLACES 2", "PLACES 999999999999", "line 8 of the atlas: no PLACES count"},
      {"KEYS 3", "KEYS 02", "line 11 of the atlas: no KEYS count"},
      {"\t51.50853", "\t91", "line 9 of the atlas: not a latitude"},
      {"\t11.57549", "\tnan", "line 10 of the atlas: not a longitude"},
      {"\t-0.12574", "\t-0.12574x", "line 9 of the atlas: not a longitude"},
      {"7556900", "-1", "line 9 of the atlas: not a population"},
      {"7556900", "100", "line 10 of the atlas: the places are not largest first"},
      {"London\tGB", "London\tFR", "line 9 of the atlas: a country the atlas lacks"},
      {"\t1\nM", "\t2\nM", "line 9 of the atlas: not a zone"},
      {"London\tGB",
       "Lon\xC3\x28"
       "don\tGB",
       "line 9 of the atlas: not a place name"},
      {"LONDON\t0", "London\t0", "line 12 of the atlas: not a key"},
      {"MUNCHEN\t1", "MUNCHEN\t2", "line 14 of the atlas: a key of no place"},
      {"LONDON\t0", "LONDON\t1", "line 14 of the atlas: a place without a key"},
      {"LONDON\t0", "LONDON\t0\nLONDON-X\t0", "line 13 of the atlas: not a key"},
      {"MUNCHEN\t1", "MUENCHEN\t1", "line 14 of the atlas: the keys are out of order"},
      {"MUENCHEN\t1", "NUENCHEN\t1", "line 14 of the atlas: the keys are out of order"},
      {"DE\tGermany\nGB", "GB\tGermany\nDE", "line 4 of the atlas: the countries are out of order"},
      {"END\n", "END\nmore\n", "line 15 of the atlas: more after the END"},
      {"END\n", "ENDS\n", "line 15 of the atlas: no END after the keys"},
      {"\n", "\r\n", "line 1 of the atlas: not an atlas file"},
  };
  for (const Case& c : cases) {
    const AtlasReading reading = read_atlas(replaced(kSmallAtlas, c.from, c.to));
    EXPECT_FALSE(reading.atlas) << c.to;
    EXPECT_EQ(reading.reason, c.reason) << c.to;
  }
}

TEST(AtlasReadingTest, AMissingOrOddFileIsNamed) {
  testing::Session session;
  EXPECT_EQ(load_atlas().reason, "QUOR-50.ATL was not found");
  std::filesystem::create_directory(session.directory() / "QUOR-50.ATL");
  EXPECT_EQ(load_atlas().reason, "QUOR-50.ATL is not a file");
  std::filesystem::remove(session.directory() / "QUOR-50.ATL");
  session.write_file("quor-50.atl", std::string(kSmallAtlas.substr(0, 40)));
  EXPECT_EQ(load_atlas().reason,
            "QUOR-50.ATL, line 4 of the atlas: the file ends among the countries");
  session.write_file("quor-50.atl", std::string(kSmallAtlas));
  EXPECT_TRUE(load_atlas().atlas);
}

}  // namespace
}  // namespace quor::atlas
