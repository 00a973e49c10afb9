/*
 * Types in a London chart for a local time that came twice, presses F1 and prints the screen, then
 * prints it again after a second run given only `d`. Nothing is asserted.
 */
#include <gtest/gtest.h>
#include "six/six.h"
#include "tests/support/session.h"
namespace quor::six { namespace {
TEST(Scratch, Dump) {
  testing::Session session; session.write_config("DEMO", 'N');
  session.write_file("user.def", "\"40.43\"\r\n\"74.00\"\r\n\"5\"\r\n\"2\"\r\n\"Y\"\r\n\"Y\"\r\n\"N\"\r\n");
  auto& m = session.backend();
  for (const char* v : {"LONDON", "10", "31", "2021", "1.30", "europe/london", "0.07", "51.30"}) { m.type_text(v); m.type(platform::keys::Enter); }
  m.type(platform::keys::F1);
  session.run(run_six);
  std::cout << session.screen_dump();
  m.type(platform::Key('d'));
  session.run(run_six);
  std::cout << session.screen_dump();
}
}}
