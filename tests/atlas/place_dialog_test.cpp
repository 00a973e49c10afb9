// The atlas dialog over a small form of the three place fields: places
// listed as the name is typed, moved through and taken, refused beyond the
// latitude the form takes, and the atlas that cannot be read.
#include "atlas/place_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/runner.h"
#include "lib/machine.h"
#include "lib/sound.h"
#include "tests/support/session.h"

namespace quor::atlas {
namespace {

namespace keys = platform::keys;
using platform::Key;
using Why = platform::ProgramStopped::Why;

constexpr FormField kFields[] = {
    {10, 20, "Time Zone: ", 30, "\\                            \\"},
    {11, 20, "Longitude: ", 7, "\\     \\"},
    {12, 20, "Latitude: ", 6, "\\    \\"},
};
constexpr ProgramProfile kProfile{
    .screen =
        {.top = 6, .left = 12, .bottom = 20, .right = 70, .title = "Place", .title_column = 36},
    .help = {},
    .fields = kFields,
};
constexpr PlaceFields kPlaceFields{.zone = 1, .longitude = 2, .latitude = 3};
constexpr PlaceLimits kLimits{.latitude_limit = 66.33, .latitude_message = "Too Far North."};

std::string atlas_bytes() {
  std::ifstream file(QUOR_ATLAS_FILE, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class PlaceDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.write_config("DEMO", 'N');
    session.write_file("QUOR-50.ATL", atlas_bytes());
  }
  // The form with zone "5", longitude "74.00" and latitude "40.43", F3 in
  // the zone field, then the keys scripted: the form's values after the
  // dialog, and the program ended (empty when the script ran out inside
  // it).
  std::array<std::string, 3> run_dialog() {
    std::array<std::string, 3> values{};
    stopped = session.run([&] {
      ProgramState state{kProfile, {}, {}};
      start_up(state, [](ProgramState& start) {
        start.form.value(1) = "5";
        start.form.value(2) = "74.00";
        start.form.value(3) = "40.43";
      });
      before = session.backend().display();
      find_place_for_form(state, kPlaceFields, kLimits);
      for (int field = 1; field <= 3; ++field) values[field - 1] = state.form.value(field);
      end_program(0);
    });
    return values;
  }
  int error_sounds() {
    int count = 0;
    for (const auto& sound : session.backend().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  // Row r of the list (1 to 12).
  std::string listed(int r) { return session.text(6 + r, 5, 72); }

  testing::Session session;
  platform::ProgramStopped stopped;
  platform::DisplayMemory before{};
};

TEST_F(PlaceDialogTest, TheStartOfANameListsItsPlacesLargestFirst) {
  session.backend().type_text("london");
  const auto values = run_dialog();
  ASSERT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_NE(session.row(3).find("Find Place"), std::string::npos);
  EXPECT_EQ(session.text(4, 5, 18), "Place Name: LONDON");
  EXPECT_EQ(session.text(6, 5, 60),
            "Place                 Co Latitude Longitude Zone" + std::string(12, ' '));
  EXPECT_EQ(listed(1).substr(0, 57), "London                GB  51.30 N    0.07 W Europe/London");
  EXPECT_EQ(session.attribute(7, 5), 0x70);  // the chosen place
  EXPECT_EQ(listed(2).substr(0, 28), "London                CA  42");
  EXPECT_EQ(session.attribute(8, 5), 0x1f);
  EXPECT_EQ(session.text(20, 5, 38), "1 Of 2: London, United Kingdom, Popula");
  EXPECT_EQ(session.text(21, 5, 28), "Enter - Take The Place   Esc");
  EXPECT_EQ(session.backend().cursor_row(), 4);
  EXPECT_EQ(session.backend().cursor_column(), 23);
  EXPECT_EQ(values, (std::array<std::string, 3>{}));
}

TEST_F(PlaceDialogTest, EnterTakesThePlaceIntoTheThreeFields) {
  session.backend().type_text("LONDON");
  session.backend().type(keys::Enter);
  const auto values = run_dialog();
  ASSERT_EQ(stopped.why, Why::ended) << session.screen_dump();
  EXPECT_EQ(values, (std::array<std::string, 3>{"EUROPE/LONDON", "0.07", "51.30"}));
  EXPECT_EQ(session.text(10, 31, 13), "EUROPE/LONDON");
  EXPECT_EQ(session.text(11, 31, 7), "0.07   ");
  EXPECT_EQ(session.text(12, 30, 6), "51.30 ");
}

// Down, PgDn, PgUp and Up move the choice, held at the ends with the
// error sound; Enter takes the one chosen.
TEST_F(PlaceDialogTest, TheChoiceMovesByPlaceAndByPage) {
  const Atlas atlas = *load_atlas(QUOR_ATLAS_FILE).atlas;
  const auto sans = atlas.find("SAN ");
  ASSERT_GT(sans.size(), 30u);
  struct Case {
    std::vector<Key> moves;
    std::size_t chosen;
    int refused;
  } cases[] = {
      {{keys::Down}, 1, 0},
      {{keys::PageDown, keys::PageDown, keys::Up}, 23, 0},
      {{keys::Up}, 0, 1},
      {{keys::PageDown, keys::PageUp, keys::PageUp}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    session.backend().clear_sounds();
    session.backend().type_text("San ");
    for (const Key& key : c.moves) session.backend().type(key);
    session.backend().type(keys::Enter);
    const auto values = run_dialog();
    ASSERT_EQ(stopped.why, Why::ended) << session.screen_dump();
    const FormValues expected = form_values(*sans[c.chosen]);
    EXPECT_EQ(values,
              (std::array<std::string, 3>{expected.zone, expected.longitude, expected.latitude}));
    EXPECT_EQ(error_sounds(), c.refused);
  }
}

TEST_F(PlaceDialogTest, ANameThatBeginsNoPlaceSaysSo) {
  session.backend().type_text("XQZW");
  session.backend().type(keys::Enter);  // nothing to take
  session.backend().set_idle_limit(1);
  run_dialog();
  ASSERT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_EQ(listed(1).substr(0, 24), "No Place Name Begins So.");
  EXPECT_EQ(listed(2), std::string(72, ' '));
  EXPECT_EQ(error_sounds(), 1);

  // Backspace takes the letters back, one at a time.
  session.backend().type_text("LONDX");
  for (int i = 0; i < 2; ++i) session.backend().type(keys::Backspace);
  session.backend().type_text("DON");
  session.backend().type(keys::Enter);
  const auto values = run_dialog();
  EXPECT_EQ(values[0], "EUROPE/LONDON");
}

// Murmansk lies beyond the polar circle: listed, refused with the form's
// message, and the dialog stays; Esc then leaves the form as it was.
TEST_F(PlaceDialogTest, APlaceBeyondTheLatitudeLimitIsRefused) {
  session.backend().type_text("MURMANSK");
  session.backend().type(keys::Enter);
  session.backend().set_idle_limit(1);
  run_dialog();
  ASSERT_EQ(stopped.why, Why::script_exhausted);
  EXPECT_EQ(session.text(12, 20, 14), "Too Far North.");
  EXPECT_NE(listed(1).find("68.58 N"), std::string::npos) << listed(1);

  session.backend().type_text("MURMANSK");
  session.backend().type(keys::Enter);
  session.backend().type(keys::Space);  // the message box's key
  session.backend().type(keys::Escape);
  const auto values = run_dialog();
  ASSERT_EQ(stopped.why, Why::ended);
  EXPECT_EQ(values, (std::array<std::string, 3>{"5", "74.00", "40.43"}));
  EXPECT_EQ(session.backend().display(), before);
}

TEST_F(PlaceDialogTest, AnAtlasThatCannotBeReadIsSaid) {
  std::filesystem::remove(session.directory() / "QUOR-50.ATL");
  session.backend().set_idle_limit(1);
  run_dialog();
  EXPECT_EQ(session.text(12, 8, 54), "The Atlas Could Not Be Read: QUOR-50.ATL was not found");

  session.write_file("QUOR-50.ATL", atlas_bytes().substr(0, 5000));
  session.backend().type(keys::Enter);
  const auto values = run_dialog();
  ASSERT_EQ(stopped.why, Why::ended);
  EXPECT_EQ(values, (std::array<std::string, 3>{"5", "74.00", "40.43"}));
  EXPECT_EQ(session.backend().display(), before);
}

}  // namespace
}  // namespace quor::atlas
