// FOUR and FIVE in a real terminal, started from the menu: FIVE lists the
// aspects between two demo charts, FOUR narrows the trine's orb to 2, and
// FIVE's list of the same charts is shorter, its trines all within 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

constexpr const char* kMenuReady = "Are The Valid Key Strokes.";

// The list of charts 1 and 2 of the demo table, page by page, up to the
// count at its end; the entries seen are collected. Leaves FIVE on its form
// again.
struct Listed {
  int count = -1;
  std::vector<std::string> entries;
};
Listed list_demo_charts(TmuxSession& tmux) {
  Listed listed;
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_text("2");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  for (int page = 0; page < 20; ++page) {
    if (!tmux.wait_for_text("[ Hit Any Key ]")) return listed;
    if (!tmux.wait_until_idle()) return listed;
    for (int row = 2; row <= 24; ++row) {
      for (int column : {10, 45}) {
        const std::string text = tmux.text(row, column, 19);
        if (text.rfind("Aspects Found:", 0) == 0) {
          listed.count = std::stoi(text.substr(14));
        } else if (text[0] != ' ') {
          listed.entries.push_back(text);
        }
      }
    }
    const std::string shown = tmux.screen();
    tmux.send_key("x");
    if (listed.count >= 0) break;
    // The page goes: wait for the next one to be drawn.
    if (!tmux.wait_for([&] { return tmux.screen() != shown; })) return listed;
  }
  if (!tmux.wait_for_text("Project Completed.")) return listed;
  tmux.send_key("x");
  tmux.wait_for_text("Chart One Number:     0");
  return listed;
}

TEST(FiveFourEndToEnd, ANarrowerTrineOrbShortensTheList) {
  if (!suite_has("QUOR5.BIN") || !suite_has("FIVE.EXE") || !suite_has("FOUR.EXE")) {
    GTEST_SKIP() << "the menu, FIVE or FOUR is not staged in " << suite_directory();
  }
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("QUOR5.BIN"));
  ASSERT_TRUE(dir.add_program("FIVE.EXE"));
  ASSERT_TRUE(dir.add_program("FOUR.EXE"));
  dir.write_config("DEMO", 'N');
  dir.add_source_file("demo/DEMO.DAT", "DEMO.DAT");

  TmuxSession tmux(dir.path(), "./QUOR5.BIN");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Aspects / Synastry 2")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Two Number If Any:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(14, 32, 25), "Data Table Name: DEMO    ");

  const Listed before = list_demo_charts(tmux);
  ASSERT_GT(before.count, 0) << tmux.screen();
  EXPECT_EQ(static_cast<int>(before.entries.size()), before.count);
  bool wide_trine = false;
  for (const std::string& entry : before.entries) {
    if (entry.substr(4, 3) == "Tri" && std::stod(entry.substr(12, 5)) > 2) wide_trine = true;
  }
  ASSERT_TRUE(wide_trine) << "the demo charts should hold a trine wider than 2";
  EXPECT_FALSE(dir.has_file("orbs.def"));  // FIVE only reads the orb table

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  tmux.send_key("4");
  ASSERT_TRUE(tmux.wait_for_text("Orb Tables         2")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("Sesquiquadrate Orb:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(10, 38, 16), "Trine Orb:  8.00");
  tmux.send_key("Down");
  tmux.send_key("Down");
  tmux.send_text("2");
  tmux.send_key("Enter");
  ASSERT_TRUE(tmux.wait_for_text("Trine Orb:  2.00")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  EXPECT_EQ(dir.read_file("orbs.def"),
            "\"8\"\r\n\"8\"\r\n\"2\"\r\n\"7\"\r\n\"6\"\r\n\"3\"\r\n\"2\"\r\n\"2\"\r\n\"2\"\r\n");

  tmux.send_key("3");
  ASSERT_TRUE(tmux.wait_for_text("Aspects / Synastry 2")) << tmux.screen();
  tmux.send_key("2");
  ASSERT_TRUE(tmux.wait_for_text("Chart Two Number If Any:")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  const Listed after = list_demo_charts(tmux);
  ASSERT_GE(after.count, 0) << tmux.screen();
  EXPECT_LT(after.count, before.count);
  EXPECT_EQ(static_cast<int>(after.entries.size()), after.count);
  for (const std::string& entry : after.entries) {
    if (entry.substr(4, 3) == "Tri") {
      EXPECT_LE(std::stod(entry.substr(12, 5)), 2.0) << entry;
    }
  }
  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text(kMenuReady)) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
