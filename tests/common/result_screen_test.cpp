// The pieces of the screens after F1: the result keys' table (bar and
// dispatch), the pager and the one-line question.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/module.h"
#include "common/pager.h"
#include "common/result_keys.h"
#include "lib/sound.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using platform::ProgramStopped;
using testing::Session;

// The count covers the whole life of the session, so each case below creates its own Session to
// start from zero.
int refusals(Session& session) {
  int count = 0;
  for (const auto& sound : session.backend().sounds()) count += sound.steps == fweet_steps();
  return count;
}

// --- The result keys ---------------------------------------------------------

struct Shown {
  int printed = 0;
};
// Enter and F9 both run this action, so the count alone doesn't tell which key was pressed.
// Returning stay keeps the key loop going for the next key.
ResultNext count_print(ProgramState&, Shown& shown) {
  ++shown.printed;
  return ResultNext::stay;
}

// The order here is the order on the bar, and each entry's two strings are drawn one after the
// other. Enter has empty strings, so it adds nothing to the bar but still runs its action.
constexpr ResultKey<Shown> kKeys[] = {
    {keys::F2, {" F2", " - Exit "}, leave_result},
    {keys::Enter, {}, count_print},  // off the bar
    {keys::F9, {" F9", " - Print"}, count_print},
};

const ProgramProfile kNoProfile{};

TEST(ResultKeys, TheBarIsDrawnFromTheTable) {
  constexpr ResultScreen<Shown> screen{
      .keys = kKeys, .bar = {.row = 24, .column = 6, .names_reversed_in_monochrome = true}};
  for (bool colour : {true, false}) {
    Session session;
    Settings settings;
    settings.colour = colour;
    draw_result_key_bar(screen, settings);
    // The two visible entries take 3 + 8 columns each, 22 in all. The first name fills columns 6
    // to 8 and its meaning starts at 9, so columns 7 and 10 below sample one of each. Only the
    // name's colours depend on the colour setting.
    EXPECT_EQ(session.text(24, 6, 22), " F2 - Exit  F9 - Print");
    EXPECT_EQ(session.attribute(24, 7), colour ? 0x1E : 0x70);  // a name
    EXPECT_EQ(session.attribute(24, 10), 0x1F);                 // a meaning
    EXPECT_FALSE(session.backend().cursor_visible());
  }
}

// Listed keys run their actions until one leaves; an unlisted key gets the
// screen's choice.
TEST(ResultKeys, ListedKeysActUnlistedOnesGetTheScreensChoice) {
  struct Case {
    UnlistedKey unlisted;
    Key ended_by;
    int printed, refused;
  };
  // The same five keys are typed for each case. With refuse, F9 and Enter print, "x" and F1 are
  // refused and F2 leaves, giving 2 and 2. With leave, "x" ends the loop after a single print, and
  // the keys behind it stay unread.
  const Case cases[] = {
      {UnlistedKey::refuse, keys::F2, 2, 2},
      {UnlistedKey::ignore, keys::F2, 2, 0},
      {UnlistedKey::leave, "x", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unlisted));
    Session session;
    for (const Key& key :
         {Key(keys::F9), Key("x"), Key(keys::Enter), Key(keys::F1), Key(keys::F2)}) {
      session.backend().type(key);
    }
    ProgramState program{kNoProfile, {}, {}};
    Shown shown;
    const ResultScreen<Shown> screen{.keys = kKeys, .unlisted = c.unlisted};
    EXPECT_EQ(run_result_keys(screen, program, shown), c.ended_by);
    EXPECT_EQ(shown.printed, c.printed);
    EXPECT_EQ(refusals(session), c.refused);
  }
}

// --- The pager -----------------------------------------------------------------

constexpr PagerLook kLook{.prompt = "[ Hit Any Key ]",
                          .row = 25,
                          .column = 32,
                          .colours = {.foreground = 31, .background = 4}};

// Seven entries, three a page: the pauses, the pages drawn and the last
// prompt; Esc stops the list only where the look takes it.
TEST(Pager, PausesWhenAPageIsFullAndStopsAtEscWhereTheListTakesIt) {
  struct Case {
    bool escape_stops;
    std::vector<Key> keys;
    int written, pages;
  };
  // In the first case "a" answers the pause after entry 3, "b" the one after entry 6, and "c" the
  // last prompt. In the second, Esc ends the list at entry 3, yet the page callback has still run
  // once, hence two pages.
  const Case cases[] = {
      {true, {"a", "b", "c"}, 7, 3},
      {true, {keys::Escape, "c"}, 3, 2},
      {false, {keys::Escape, keys::Escape, "c"}, 7, 3},
  };
  for (const Case& c : cases) {
    Session session;
    for (const Key& key : c.keys) session.backend().type(key);
    PagerLook look = kLook;
    look.escape_stops = c.escape_stops;
    // The callback runs only at a pause, so the first page is counted here.
    int pages = 1;
    Pager pager(look, 3, [&] { ++pages; });
    int written = 0;
    for (int entry = 1; entry <= 7; ++entry) {
      EXPECT_EQ(pager.slot(), (entry - 1) % 3);
      ++written;
      if (!pager.entry_written()) break;
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(pager.last_pause(), Key("c"));
    EXPECT_EQ(pages, c.pages);  // the last prompt draws no page
    EXPECT_EQ(session.backend().keys_left(), 0u);
  }
}

TEST(Pager, ThePromptStandsAtItsPlaceInItsColours) {
  Session session;
  Pager pager(kLook, 2, [] {});
  // No key is typed, so the wait throws and the prompt stays on the display for the checks below.
  ASSERT_THROW(pager.last_pause(), ProgramStopped);  // waits for a key
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  // Foreground 31 is 16 + 15, blink plus bright white: 0x80 + 4 * 16 + 15 = 0xCF.
  EXPECT_EQ(session.attribute(25, 32), 0xCF);  // blinking bright white on red
  EXPECT_FALSE(session.backend().cursor_visible());
}

// --- The one-line question -------------------------------------------------------

TEST(Question, YOrNAnswerEnterTakesTheCapitalLetterOtherKeysAreRefused) {
  struct Case {
    std::string question;
    std::vector<Key> keys;
    bool answer;
    int refused;
  };
  // Either case of Y and N is accepted. The capitals G and O in the last question don't give Enter
  // a meaning.
  const Case cases[] = {
      {"Save In DEMO.DAT? [Y/n]", {keys::Enter}, true, 0},
      {"Stop? [y/N]", {keys::Enter}, false, 0},
      {"Stop? [y/N]", {"y"}, true, 0},
      {"Save In DEMO.DAT? [Y/n]", {keys::Escape, "x", keys::F1, "n"}, false, 3},
      {"Save In DEMO.DAT? [Y/n]", {"N"}, false, 0},
      {"Go On?", {keys::Enter, "Y"}, true, 1},  // no capital letter: Enter is no answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    Session session;
    // Compared after the answer: the question must leave the display exactly as it found it.
    const platform::DisplayMemory before = session.backend().display();
    for (const Key& key : c.keys) session.backend().type(key);
    ScreenBuffer buffer{};
    EXPECT_EQ(ask_yes_no(c.question, buffer), c.answer);
    EXPECT_EQ(refusals(session), c.refused);
    EXPECT_EQ(session.backend().keys_left(), 0u);
    EXPECT_EQ(session.backend().display(), before);
    EXPECT_FALSE(session.backend().cursor_visible());
  }
}

TEST(Question, StandsInTheMessageBoxWithTheCursorAfterIt) {
  struct Case {
    std::string question;
    int column;  // of the text; a text too long for the box widens it
  };
  // The first question has 23 characters and the second 46, so the cursor is expected at columns
  // 43 and 54.
  const Case cases[] = {
      {"Save In DEMO.DAT? [Y/n]", 20},
      {"Save In C:\\ASTRO\\CLIENTS\\1990\\NATAL.DAT? [Y/n]", 8},
  };
  for (const Case& c : cases) {
    Session session;
    ScreenBuffer buffer{};
    ASSERT_THROW(ask_yes_no(c.question, buffer), ProgramStopped);  // waits for a key
    const int length = static_cast<int>(c.question.size());
    EXPECT_EQ(session.text(12, c.column, length), c.question);
    EXPECT_EQ(session.attribute(12, c.column), 0x4E);
    // The frame's top left corner lies one row above the text and four columns to its left, at
    // column 16 or 4.
    EXPECT_EQ(session.text(11, c.column - 4, 1), "\xC9");
    EXPECT_TRUE(session.backend().cursor_visible());
    EXPECT_EQ(session.backend().cursor_row(), 12);
    EXPECT_EQ(session.backend().cursor_column(), c.column + length);
  }
}

}  // namespace
}  // namespace quor
