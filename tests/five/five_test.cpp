// FIVE's checks at F1 and its result screen on the headless backend.
#include "five/five.h"

#include <gtest/gtest.h>

#include "lib/window.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;

TEST(FiveChecksTest, ChartNumbersInTheOrderOfTheOtherModules) {
  struct Case {
    int one, two;
    const char* message;
  };
  constexpr Case kCases[] = {
      {1, 0, ""},
      {3, 7, ""},
      {0, 0, "The Record Numbers Must Be Greater Than 0."},
      {0, 5, "The Record Numbers Must Be Greater Than 0."},
      {-2, 0, "The Record Numbers Must Be Greater Than 0."},
      {4, -1, "The Record Numbers Must Be Greater Than 0."},
      {4, 4, "The Record Numbers Must Be Different."},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(chart_numbers_message(c.one, c.two), c.message) << c.one << ", " << c.two;
  }
  EXPECT_EQ(beyond_count_text(7, "C:\\DATA\\NATAL.DAT"),
            "There Are Only 7 Charts in Table C:\\DATA\\NATAL.DAT");
}

std::vector<AspectFound> numbered_aspects(int count) {
  std::vector<AspectFound> aspects;
  for (int i = 0; i < count; ++i) aspects.push_back({1, 10, 2, i / 100.0, 'A'});
  return aspects;
}
std::string entry(int i) { return aspect_entry({1, 10, 2, i / 100.0, 'A'}); }

class AspectListTest : public ::testing::Test {
 protected:
  // Runs the list; false when it stopped waiting for a key the script does
  // not hold.
  bool list(const std::vector<AspectFound>& aspects,
            std::string_view heading = "Aspects For \"A\"") {
    try {
      listed = show_aspect_list(heading, aspects);
      return true;
    } catch (const platform::ProgramStopped&) {
      return false;
    }
  }
  Session session;
  std::size_t listed = 0;
};

TEST_F(AspectListTest, FirstPageHoldsTwoColumnsOf23) {
  EXPECT_FALSE(list(numbered_aspects(47)));
  EXPECT_EQ(session.text(1, 1, 20), "\xC9[Aspects For \"A\"]\xCD\xCD");
  EXPECT_EQ(session.text(2, 10, 19), entry(0));
  EXPECT_EQ(session.text(24, 10, 19), entry(22));
  EXPECT_EQ(session.text(2, 45, 19), entry(23));
  EXPECT_EQ(session.text(24, 45, 19), entry(45));
  EXPECT_EQ(session.attribute(2, 10), attribute_of(14, 1));
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  EXPECT_EQ(session.attribute(25, 32), attribute_of(31, 4));
  EXPECT_FALSE(session.backend().cursor_visible());
}

TEST_F(AspectListTest, NextPageThenTheCountAndALastPause) {
  session.backend().type(keys::Enter);
  session.backend().type("x");
  ASSERT_TRUE(list(numbered_aspects(47)));
  EXPECT_EQ(listed, 47u);
  EXPECT_EQ(session.text(2, 10, 19), entry(46));
  EXPECT_EQ(session.text(3, 10, 17), "Aspects Found: 47");
  EXPECT_EQ(session.attribute(3, 10), attribute_of(15, 1));
  EXPECT_EQ(session.text(2, 45, 19), std::string(19, ' '));
  EXPECT_EQ(session.text(25, 32, 15), "[ Hit Any Key ]");
  EXPECT_EQ(session.backend().keys_left(), 0u);
}

TEST_F(AspectListTest, EscAtAPagePauseEndsTheList) {
  session.backend().type(keys::Escape);
  session.backend().type("x");
  ASSERT_TRUE(list(numbered_aspects(100)));
  EXPECT_EQ(listed, 46u);
  EXPECT_EQ(session.text(2, 10, 18), "Aspects Found: 100");
  EXPECT_EQ(session.text(3, 10, 19), std::string(19, ' '));
}

TEST_F(AspectListTest, AFullLastPageLeavesTheCountToAPageOfItsOwn) {
  session.backend().type(keys::Escape);  // Esc after the last page ends nothing more
  session.backend().type("x");
  ASSERT_TRUE(list(numbered_aspects(46)));
  EXPECT_EQ(listed, 46u);
  EXPECT_EQ(session.text(2, 10, 17), "Aspects Found: 46");
}

TEST_F(AspectListTest, NoAspectsShowTheCountAlone) {
  session.backend().type("x");
  ASSERT_TRUE(list({}));
  EXPECT_EQ(listed, 0u);
  EXPECT_EQ(session.text(2, 10, 16), "Aspects Found: 0");
}

TEST_F(AspectListTest, ALongHeadingIsCutToTheWindowsTopLine) {
  const std::string heading = aspects_heading(std::string(30, 'A'), std::string(30, 'B'));
  ASSERT_GT(heading.size(), 75u);
  EXPECT_FALSE(list({}, heading));
  EXPECT_EQ(session.text(1, 2, 77), "[" + heading.substr(0, 75) + "]");
}

}  // namespace
}  // namespace quor
