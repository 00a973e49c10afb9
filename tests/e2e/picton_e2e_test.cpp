// PICTON in a real terminal: a demo chart searched with a pictures file and
// the printer, two pages of results, and back to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// "Sun","+","Adm","Mer","00AQ17" as the screen shows it.
std::string screen_text(const std::string& file_line) {
  std::vector<std::string> items;
  for (std::size_t at = 0; at < file_line.size();) {
    const std::size_t open = file_line.find('"', at);
    const std::size_t close = file_line.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) break;
    items.push_back(file_line.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  if (items.size() != 5) return "(not five items: " + file_line + ")";
  return items[0] + " " + items[1] + " " + items[2] + " = " + items[3] + "  " + items[4];
}

TEST(PictonEndToEnd, DemoChartOnScreenInTheFileAndOnThePrinter) {
  WorkDirectory dir;
  if (const std::string missing = dir.add_demo({"QUOR5.BIN", "PICTON.EXE"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not staged in " << suite_directory();
  }

  TmuxSession tmux(dir.path(), "./PICTON.EXE", {"QUOR_PRINTER=file:PRINTED.TXT"});
  ASSERT_TRUE(tmux.wait_for_text("Send To The Printer Or Not [y/N]: N")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(14, 17, 25), "Data Table Name: DEMO    ");

  // Chart 1 (London, noon 1 January 1950) with orb 0.5.
  tmux.send_text("1");
  tmux.send_key("Enter");
  tmux.send_text("0.5");
  tmux.send_key("Enter");
  tmux.send_key("Enter");
  tmux.send_text("pics");
  tmux.send_key("Enter");
  tmux.send_text("y");
  tmux.send_key("Enter");
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("[ Hit Any Key ]")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(1, 2, 14), "[Esc To Abort]");
  // Sun 280.514 + Admetos 19.769 = 300.283 (00AQ17), 0.31 from Mercury at
  // 299.972.
  EXPECT_EQ(tmux.text(2, 10, 23), "Sun + Adm = Mer  00AQ17");
  EXPECT_NE(tmux.text(24, 45, 23), std::string(23, ' ')) << "the first page is full";
  // While the search waits the file is not there yet: it appears complete.
  EXPECT_FALSE(dir.has_file("PICS.SYM"));

  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for([&] { return tmux.text(2, 10, 23) != "Sun + Adm = Mer  00AQ17"; }))
      << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  ASSERT_TRUE(dir.has_file("PICS.SYM"));
  const std::vector<std::string> file = crlf_lines(dir.read_file("PICS.SYM"));
  ASSERT_GT(file.size(), 46u);
  ASSERT_LE(file.size(), 92u) << "two pages of results";
  EXPECT_EQ(file[0], "\"Sun\",\"+\",\"Adm\",\"Mer\",\"00AQ17\"");
  // The second page starts with the 47th picture and holds the rest.
  const std::size_t rest = file.size() - 46;
  for (std::size_t n = 0; n < rest; ++n) {
    const int row = 2 + static_cast<int>(n % 23);
    const int column = n < 23 ? 10 : 45;
    EXPECT_EQ(tmux.text(row, column, 23), screen_text(file[46 + n])) << 47 + n;
  }

  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Project Completed.")) << tmux.screen();
  tmux.send_key("x");
  ASSERT_TRUE(tmux.wait_for_text("Chart Number:     0")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_until_idle());
  EXPECT_EQ(tmux.text(16, 17, 33), "Output File Name If Any:         ");

  // The printed report reached the printer when the program started over.
  const std::string printed = dir.read_file("PRINTED.TXT");
  const std::vector<std::string> lines = crlf_lines(printed);
  ASSERT_GE(lines.size(), 5u) << printed;
  EXPECT_EQ(lines[0], "Planetary Symmetry For Chart \"LONDON NOON 1 JAN 1950\". ");
  EXPECT_EQ(lines[1], "Allowable Deviation:  0.50   Data Table DEMO.DAT");
  EXPECT_EQ(lines[2], std::string(72, '-'));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], screen_text(file[0]) + "    " + screen_text(file[1]) + "    ");
  EXPECT_EQ(lines.size(), 4 + file.size() / 2);
  EXPECT_EQ(printed.back(), '\f');

  tmux.send_key("F2");
  ASSERT_TRUE(tmux.wait_for_text("Are The Valid Key Strokes.")) << tmux.screen();
  EXPECT_FALSE(tmux.dead());
}

}  // namespace
}  // namespace quor::e2e
