/*
 * Checks the last screen of the menu and the way the program ends after it. One test leaves the
 * menu by different keys and reads the notice while the program still waits; the other adds one
 * more key and looks at the cleared screen, the end status and the sounds.
 */
#include <gtest/gtest.h>

#include "lib/sound.h"
#include "tests/menu/menu_support.h"

namespace quor {
namespace {

using namespace menu_testing;

constexpr std::uint8_t kWhiteOnBlack = 0x0F;
// The top bit of an attribute makes the cell blink: 0x80 with yellow, 0x0E, on black gives 0x8E.
constexpr std::uint8_t kBlinkingYellowOnBlack = 0x8E;
constexpr std::uint8_t kBlinkingWhiteOnBlue = 0x9F;

TEST(ClosingScreen, EveryWayOutShowsTheDistributionPolicyAndWaits) {
  const std::vector<Key> ways_out[] = {{"E"}, {"e"}, {keys::Escape}, {keys::Up, keys::Enter}};
  for (const auto& script : ways_out) {
    Session session;
    ProgramStopped stopped = run_keys(session, script);
    // Running out of keys, and not ending, is the proof that the screen stays up until it is
    // answered.
    EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted) << "it waits for a key";

    EXPECT_EQ(session.text(1, 1, 1), "\xC9");
    EXPECT_EQ(session.attribute(1, 1), kWhiteOnBlue);
    EXPECT_EQ(session.text(6, 8, 1), "\xC9");
    EXPECT_EQ(session.text(22, 74, 1), "\xBC");
    EXPECT_EQ(session.attribute(6, 8), kWhiteOnBlack);
    EXPECT_NE(session.text(6, 8, 67).find("Distribution Policy"), std::string::npos);

    for (int row : {8, 9, 10, 11, 13, 14, 15, 17, 18}) {
      EXPECT_NE(session.text(row, 11, 1), " ") << "notice line on row " << row;
      // A line starts at column 11, so 61 characters end at column 71 and the next two must be
      // blank.
      EXPECT_EQ(session.text(row, 72, 2), "  ") << "at most 61 characters, row " << row;
      EXPECT_EQ(session.attribute(row, 11), kWhiteOnBlack);
    }
    for (int row : {7, 12, 16, 19, 21}) {
      EXPECT_EQ(session.text(row, 9, 65), std::string(65, ' ')) << "row " << row;
    }
    EXPECT_EQ(session.text(20, 11, 5), "  ** ");
    EXPECT_EQ(session.text(20, 67, 2), "**");
    for (int column : {11, 15, 67, 68}) {
      EXPECT_EQ(session.attribute(20, column), kBlinkingYellowOnBlack) << column;
    }
    EXPECT_NE(session.text(20, 16, 51), std::string(51, ' '));
    EXPECT_EQ(session.attribute(20, 16), kWhiteOnBlack);

    EXPECT_EQ(session.text(24, 10, 54), "                      Hit any key. . . .              ");
    EXPECT_EQ(session.attribute(24, 10), kBlinkingWhiteOnBlue);
    // The prompt line is 54 wide from column 10, so this is its last cell: the blanks around the
    // words have the blinking colours too.
    EXPECT_EQ(session.attribute(24, 63), kBlinkingWhiteOnBlue);
    EXPECT_FALSE(session.backend().cursor_visible());
  }
}

TEST(ClosingScreen, AKeyDissolvesTheScreenAndEndsTheSuite) {
  for (char sound : {'Y', 'N'}) {
    Session session;
    session.write_config("DEMO", sound);
    ProgramStopped stopped = run_keys(session, {"E", "x"});
    EXPECT_EQ(stopped.why, ProgramStopped::Why::ended);
    EXPECT_EQ(stopped.status, 0);
    // The x is consumed by the closing screen and not left over when the program ends.
    EXPECT_EQ(session.backend().keys_left(), 0u);
    for (const platform::Cell& cell : session.backend().display()) {
      // Attribute 0 is black on black, so the dissolve must reach the colours of each cell as well
      // as its character.
      ASSERT_EQ(cell, (platform::Cell{' ', 0}));
    }
    // The drawing colour goes back to light grey on black, although the cells themselves are left
    // at 0.
    EXPECT_EQ(session.backend().colour(), 0x07);
    const auto& sounds = session.backend().sounds();
    if (sound == 'N') {
      EXPECT_TRUE(sounds.empty());
    } else {
      ASSERT_EQ(sounds.size(), 2u);
      EXPECT_EQ(sounds[0].steps, oh1_steps());
      EXPECT_EQ(sounds[1].steps, oh2_steps());
    }
  }
}

}  // namespace
}  // namespace quor
