/*
 * Runs the menu on scripted keys and a virtual clock and checks the screen blanker: what starts
 * it, how its message moves, what it sounds and where a key leads back to. Each test queues keys,
 * some at set times, sets the second at which the run stops, and then reads the screen left at
 * that wait. The stop has to lie just past the event under test, since a run that stops earlier
 * still shows the state before it.
 */
#include <gtest/gtest.h>

#include "tests/menu/menu_support.h"

namespace quor {
namespace {

using namespace menu_testing;

const std::string kMessage = "Screen Blanked To Save Wear. Hit Any Key To Continue.";

// The rows that show the message; every other cell must be a blank in green
// on black.
std::vector<int> message_rows(const Session& session) {
  // This checks while it collects: the message is cut out of a copy of its row, 53 characters from
  // offset 12 (column 13), and what remains must be blank. Callers compare with a single row, so a
  // second copy left behind by a move fails as well.
  std::vector<int> rows;
  for (int row = 1; row <= 25; ++row) {
    std::string line = session.row(row);
    if (session.text(row, 13, 53) == kMessage) {
      rows.push_back(row);
      line.replace(12, 53, 53, ' ');
    }
    EXPECT_EQ(line, std::string(80, ' ')) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(session.attribute(row, column), kGreenOnBlack) << row << "," << column;
    }
  }
  return rows;
}

// The menu's frame has its corner in the first cell. The message starts at column 13, so that cell
// is blank whenever the blanker is up.
bool shows_blanker(const Session& session) { return session.text(1, 1, 1) != "\xDA"; }

TEST(Blanker, BStartsItAtOnceAtAnyTimeOfDay) {
  for (double start : {60.0, 12 * 3600.0, 86400.0 - 30}) {  // 00:01:00, noon, 23:59:30
    for (const Key& key : {Key("B"), Key("b")}) {
      Session session(start);
      run_keys(session, {key});
      SCOPED_TRACE("start " + std::to_string(start) + " key " + key.text());
      EXPECT_EQ(message_rows(session), std::vector<int>{1});
      EXPECT_LT(session.backend().elapsed(), 1);
      EXPECT_FALSE(session.backend().cursor_visible());
      EXPECT_EQ(error_signals(session), 0);
    }
  }
}

TEST(Blanker, KeyThatEndsItIsNoMenuChoice) {
  DisplayMemory start = screen_after({});
  // Each of these keys would act on the menu if it were passed on, so an unchanged start screen
  // shows that the blanker used it up.
  for (const Key& key : {Key("E"), Key("6"), Key("B"), keys::Down}) {
    Session session;
    session.backend().type("B");
    session.backend().type_at(5, key);
    stop_after(session, 6);
    ProgramStopped stopped = session.run(run_menu);
    EXPECT_EQ(stopped.why, ProgramStopped::Why::script_exhausted);
    EXPECT_TRUE(session.backend().display() == start) << "key " << key;
    EXPECT_EQ(error_signals(session), 0);
  }
}

TEST(Blanker, StartsAfterEightyFiveIdleSeconds) {
  struct Case {
    double key_at;  // a Down, or none when negative
    double stop;
    bool blanked;
  };
  // Blanking is due 85 seconds after the last key: at 85 with none, and at 80 + 85 = 165 after a
  // Down at 80.
  const Case cases[] = {
      {-1, 84, false},
      {-1, 86, true},
      {80, 160, false},  // the key starts the idle time again
      {80, 166, true},
  };
  for (const Case& c : cases) {
    Session session;
    if (c.key_at >= 0) session.backend().type_at(c.key_at, keys::Down);
    stop_after(session, c.stop);
    session.run(run_menu);
    EXPECT_EQ(shows_blanker(session), c.blanked) << "stop " << c.stop;
    if (c.blanked) {
      EXPECT_EQ(message_rows(session), std::vector<int>{1});
    }
  }
}

TEST(Blanker, IdleTimeSurvivesMidnight) {
  // The clock starts at 23:59:30, so the time of day falls back to 0 after 30 of the 85 seconds.
  Session session(86400 - 30);
  stop_after(session, 86);
  session.run(run_menu);
  EXPECT_EQ(message_rows(session), std::vector<int>{1});
}

TEST(Blanker, MessageMovesDownEveryFifteenSecondsAndWrapsAfterRow25) {
  struct Case {
    int moves;
    int row;
  };
  for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{24, 25}, Case{25, 1}, Case{26, 2}}) {
    Session session;
    // The run stops one second after the wanted move. For 24 moves that is 85 + 360 + 1 = 446,
    // with the message on row 25; the next move returns it to row 1.
    stop_after(session, 85 + 15 * c.moves + 1);
    session.run(run_menu);
    EXPECT_EQ(message_rows(session), std::vector<int>{c.row}) << c.moves << " moves";
  }
}

TEST(Blanker, TwentyRandomTonesAtEachMoveWithTheSoundOn) {
  for (char sound : {'Y', 'N'}) {
    Session session;
    session.write_config("DEMO", sound);
    session.backend().type("B");
    session.backend().type_at(20, "x");  // one move at 15 s, one with the key
    stop_after(session, 21);
    session.run(run_menu);
    const auto& sounds = session.backend().sounds();
    if (sound == 'N') {
      EXPECT_TRUE(sounds.empty());
      continue;
    }
    ASSERT_EQ(sounds.size(), 40u);
    for (const auto& tone : sounds) {
      ASSERT_EQ(tone.steps.size(), 1u);
      EXPECT_EQ(tone.kind, platform::SoundKind::effect);
      EXPECT_DOUBLE_EQ(tone.steps[0].ticks, 0.5);
      EXPECT_GE(tone.steps[0].frequency, 37);
      EXPECT_LE(tone.steps[0].frequency, 2037);
    }
    EXPECT_NEAR(sounds[0].at, 15, 1e-9);
    // Tone 20 opens the second batch. It sounds at the key, 5 seconds after the first move and
    // well before the next one is due at 30.
    EXPECT_NEAR(sounds[20].at, 20, 1e-9);
  }
}

TEST(Blanker, FromASubMenuItComesBackToTheSubMenu) {
  DisplayMemory sub_menu = screen_after({"2", keys::Down});
  DisplayMemory start = screen_after({});

  Session session;
  type_all(session, {"2", keys::Down, "B"});
  session.backend().type_at(5, "x");
  stop_after(session, 6);
  session.run(run_menu);
  EXPECT_TRUE(session.backend().display() == sub_menu);

  Session back;
  type_all(back, {"2", "B"});
  back.backend().type_at(5, "x");
  // The x only ends the blanker. F2 then acts in the sub-menu and leads to the start screen, so
  // the sub-menu is live again and not just redrawn.
  back.backend().type_at(5, keys::F2);
  stop_after(back, 6);
  back.run(run_menu);
  EXPECT_TRUE(back.backend().display() == start);
}

}  // namespace
}  // namespace quor
