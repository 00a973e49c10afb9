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
#include "markon/markon.h"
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

}  // namespace
}  // namespace quor
