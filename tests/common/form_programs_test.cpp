// What every form program has through the framework, checked once over a
// table of the programs: help on the first field in the program's own
// window, closing by itself after its time; F10 the shell and back; F2 back
// to the menu. A new program adds its row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "bivex/bivex.h"
#include "eight/eight.h"
#include "five/five.h"
#include "four/four.h"
#include "gridly/gridly.h"
#include "harmac/harmac.h"
#include "markon/markon.h"
#include "midsum/midsum.h"
#include "nine/nine.h"
#include "one/one.h"
#include "perset/perset.h"
#include "picton/picton.h"
#include "progress/progress.h"
#include "returns/returns.h"
#include "six/six.h"
#include "tests/support/session.h"
#include "three/three.h"
#include "two/two.h"
#include "weight/weight.h"
#include "zero/zero.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using Why = platform::ProgramStopped::Why;
using testing::Session;

struct FormProgram {
  std::string_view name;
  void (*run)();
  // The keys that open help on the first field.
  std::initializer_list<Key> help_keys;
  // The help window's interior, its colours there, a text on its top edge
  // (empty: an edge of double lines alone) and its time-out in seconds.
  int top, left, bottom, right;
  std::uint8_t attribute;
  std::string_view title;
  double timeout;
};

constexpr std::uint8_t kGreen = 0x0A, kOnGreen = 0x2F;  // 10 on 0, 15 on 2

// clang-format off
const FormProgram kFormPrograms[] = {
    {"PERSET", run_perset, {keys::Space},            8, 22, 16, 60, kGreen,   "Help On ",  15},
    {"TWO",    run_two,    {keys::F4, keys::Space}, 13, 15, 16, 66, kGreen,   "Help",      15},
    {"GRIDLY", run_gridly, {keys::Space},           12, 17, 14, 63, kGreen,   "",          15},
    {"NINE",   run_nine,   {keys::Space},           12, 17, 14, 63, kGreen,   "",          15},
    {"EIGHT",  run_eight,  {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"PICTON", run_picton, {keys::Space},           10, 15, 14, 66, kGreen,   "HELP MODE", 15},
    {"BIVEX",  run_bivex,  {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"MARKON", run_markon, {keys::Space},            9, 15, 16, 65, kOnGreen, "HELP MODE", 15},
    {"SIX",    six::run_six,  {keys::F4},               8, 22, 16, 60, kGreen,   "Help On ",  15},
    {"ZERO",   run_zero,   {keys::Space},            8, 22, 16, 60, kGreen,   "Help On ",  15},
    {"ONE",    run_one,    {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"FIVE",   run_five,   {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"FOUR",   run_four,   {keys::Space},            8, 22, 16, 60, kGreen,   "Help On ",  15},
    {"THREE",  run_three,  {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"WEIGHT", run_weight, {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"MIDSUM", run_midsum, {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"HARMAC", run_harmac, {keys::F4, keys::Space},  9, 15, 16, 65, kOnGreen, "HELP MODE", 25},
    {"RETURNS",  returns::run_returns,   {keys::F4, keys::Space},  8, 22, 16, 60, kGreen, "Help On ", 15},
    {"PROGRESS", progress::run_progress, {keys::F4, keys::Space},  8, 22, 16, 60, kGreen, "Help On ", 15},
};
// clang-format on

// A session in which the program finds the settings it starts from.
class ProgramSession : public Session {
 public:
  ProgramSession() { write_config("DEMO", 'N'); }
};

TEST(FormPrograms, HelpOpensInTheProgramsOwnWindow) {
  for (const FormProgram& program : kFormPrograms) {
    for (const Key& key : program.help_keys) {
      SCOPED_TRACE(std::string(program.name) + " " + ::testing::PrintToString(key));
      ProgramSession session;
      session.backend().type(key);
      session.backend().set_idle_limit(1);  // stops the wait with the window up
      ASSERT_EQ(session.run(program.run).why, Why::script_exhausted);

      EXPECT_EQ(session.text(program.top - 1, program.left - 1, 1), "\xC9")
          << session.screen_dump();
      EXPECT_EQ(session.text(program.bottom + 1, program.right + 1, 1), "\xBC");
      EXPECT_EQ(session.attribute(program.top, program.left), program.attribute);
      EXPECT_EQ(session.attribute(program.bottom, program.right), program.attribute);
      const std::string edge =
          session.text(program.top - 1, program.left, program.right - program.left + 1);
      if (program.title.empty()) {
        EXPECT_EQ(edge, std::string(edge.size(), '\xCD'));
      } else {
        EXPECT_NE(edge.find(program.title), std::string::npos) << edge;
      }
    }
  }
}

// A key before the time-out closes the help and is spent on it; after the
// time-out the help has closed by itself and the key reaches the form.
TEST(FormPrograms, HelpClosesByItselfAfterItsTime) {
  for (const FormProgram& program : kFormPrograms) {
    SCOPED_TRACE(program.name);
    ProgramSession early;
    early.backend().type(*program.help_keys.begin());
    early.backend().type_at(program.timeout - 1, keys::F2);
    EXPECT_EQ(early.run(program.run).why, Why::script_exhausted);

    ProgramSession late;
    late.backend().type(*program.help_keys.begin());
    late.backend().type_at(program.timeout + 1, keys::F2);
    const platform::ProgramStopped stopped = late.run(program.run);
    EXPECT_EQ(stopped.why, Why::handed_over);
    EXPECT_EQ(stopped.target, "quor5.bin");
  }
}

TEST(FormPrograms, F10OpensTheShellAndTheFormComesBack) {
  for (const FormProgram& program : kFormPrograms) {
    SCOPED_TRACE(program.name);
    ProgramSession before;
    ASSERT_EQ(before.run(program.run).why, Why::script_exhausted);

    ProgramSession session;
    session.backend().type(keys::F10);
    ASSERT_EQ(session.run(program.run).why, Why::script_exhausted);
    ASSERT_EQ(session.backend().shells().size(), 1u);
    EXPECT_EQ(session.backend().shells()[0], "Quor-5.0 To DOS Shell.   Type EXIT To Return.");
    EXPECT_EQ(session.backend().display(), before.backend().display()) << session.screen_dump();
  }
}

TEST(FormPrograms, F2GoesBackToTheMenu) {
  for (const FormProgram& program : kFormPrograms) {
    SCOPED_TRACE(program.name);
    ProgramSession session;
    session.backend().type(keys::F2);
    const platform::ProgramStopped stopped = session.run(program.run);
    EXPECT_EQ(stopped.why, Why::handed_over);
    EXPECT_EQ(stopped.target, "quor5.bin");
    EXPECT_EQ(session.row(12), std::string(80, ' '));  // the screen cleared first
  }
}

// After a failed check the form goes on at another field: the field that
// was current is no longer lit and shows the value F1 used, not the digit
// typed into it and never stored. Chart 1 (and 2) are stored, "5" is
// typed into field 1, F1 finds no table and makes the table field current.
TEST(FormPrograms, AFailedTableCheckLightsOnlyTheFieldItNames) {
  struct Case {
    std::string_view name;
    void (*run)();
    std::string_view script;  // "|" Enter, "^" Cursor up
    int chart_row, chart_column, chart_prompt;
    int table_row, table_column;
  };
  const Case cases[] = {
      {"EIGHT", run_eight, "1|2|^^", 10, 13, 18, 14, 14},
      {"BIVEX", run_bivex, "1|2|^^", 10, 13, 18, 14, 14},
      {"FIVE", run_five, "1|^", 10, 31, 18, 14, 32},
      {"ONE", run_one, "1|^", 10, 20, 14, 13, 17},
      {"PICTON", run_picton, "1|^", 10, 20, 14, 14, 17},
      {"THREE", run_three, "1|^", 10, 20, 14, 13, 17},
      {"WEIGHT", run_weight, "1|^", 10, 17, 24, 13, 24},
      {"MIDSUM", run_midsum, "1|^", 8, 35, 14, 16, 32},
      {"HARMAC", run_harmac, "1||5^^", 8, 35, 14, 16, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSession session;  // DEMO.DAT does not exist
    for (const char key : c.script) {
      session.backend().type(key == '|' ? keys::Enter : key == '^' ? keys::Up : Key(key));
    }
    session.backend().type("5");
    session.backend().type(keys::F1);
    session.backend().type("x");  // the message box
    ASSERT_EQ(session.run(c.run).why, Why::script_exhausted);
    EXPECT_EQ(session.text(c.chart_row, c.chart_column + c.chart_prompt, 5), "    1")
        << session.screen_dump();
    EXPECT_EQ(session.attribute(c.chart_row, c.chart_column), 0x30);
    EXPECT_EQ(session.attribute(c.chart_row, c.chart_column + c.chart_prompt), 0x30);
    EXPECT_EQ(session.attribute(c.table_row, c.table_column), 0x3F);
    EXPECT_FALSE(session.has_file("DEMO.DAT"));
  }
}

// The programs that read one chart: a number beyond the table's count,
// typed into field 1 before F1 was pressed in a later field, makes field 1
// current again after "There Are Only 16 Charts", and the field F1 was
// pressed in is no longer lit.
TEST(FormPrograms, AChartBeyondTheCountMakesItsFieldCurrent) {
  struct Case {
    std::string_view name;
    void (*run)();
    std::string_view script;  // "|" Enter
    int chart_row, chart_column;
    int left_row, left_column;  // the field F1 was pressed in
  };
  // clang-format off
  const Case cases[] = {
      {"ONE",    run_one,    "17|",    10, 20, 13, 17},
      {"THREE",  run_three,  "17|",    10, 20, 13, 17},
      {"WEIGHT", run_weight, "17|",    10, 17, 13, 24},
      {"MIDSUM", run_midsum, "17|",     8, 35, 10, 31},
      {"HARMAC", run_harmac, "17||5|",  8, 35, 14, 16},
      {"RETURNS", returns::run_returns, "17|", 9, 26, 10, 13},
      {"PROGRESS", progress::run_progress, "17|", 9, 26, 11, 19},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.use_demo_table();
    for (const char key : c.script) session.backend().type(key == '|' ? keys::Enter : Key(key));
    session.backend().type(keys::F1);
    session.backend().type("x");  // the message box
    ASSERT_EQ(session.run(c.run).why, Why::script_exhausted);
    EXPECT_EQ(session.attribute(c.chart_row, c.chart_column), 0x3F) << session.screen_dump();
    EXPECT_EQ(session.attribute(c.left_row, c.left_column), 0x30);
    EXPECT_EQ(session.backend().cursor_row(), c.chart_row);
  }
}

}  // namespace
}  // namespace quor
