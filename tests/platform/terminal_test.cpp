// The terminal backend on a pseudo-terminal in this process: what it sends
// for an update, how it meets a terminal too small or unable to place the
// cursor, and what its sounds cost. Each test runs the backend with stdin
// and stdout on the pseudo-terminal and checks what was sent afterwards,
// once the test's own output is back on its stdout.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "tests/platform/model_terminal.h"
#include "tests/support/pseudo_terminal.h"

namespace quor::platform {
namespace {

using namespace std::chrono_literals;

using testing::PseudoTerminal;

class TerminalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");
  }

  // Runs `program` on the terminal backend on a pseudo-terminal of the
  // size; returns run_on_terminal's status.
  int run(int columns, int rows, const std::function<void(PseudoTerminal&)>& program) {
    pty_ = std::make_unique<PseudoTerminal>(columns, rows);
    before_ = pty_->line_settings();
    int status = run_on_terminal([&] { program(*pty_); });
    pty_->sent();
    after_ = pty_->line_settings();
    everything_ = pty_->everything();
    pty_.reset();
    return status;
  }

  std::unique_ptr<PseudoTerminal> pty_;
  termios before_{};
  termios after_{};
  std::string everything_;
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::size_t count_of(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A screen of a module: a frame in 14 on 1 and a work box in 0 on 3.
DisplayMemory module_screen() {
  DisplayMemory screen{};
  for (int i = 0; i < kCells; ++i) {
    int row = i / kColumns;
    int column = i % kColumns;
    bool frame = row == 0 || row == kRows - 1 || column == 0 || column == kColumns - 1;
    screen[static_cast<std::size_t>(i)] =
        frame ? Cell{0xCD, 0x1E} : Cell{static_cast<std::uint8_t>('a' + i % 26), 0x30};
  }
  return screen;
}

// Typing into a field: the echo in 15 on 5, the block cursor one column on.
// From the second character on, the cursor already stands where the
// character goes and the colours are those in force: the character alone.
TEST_F(TerminalBackendTest, LaterCharactersOfAFieldSendOnlyTheCharacter) {
  constexpr int kRow = 12, kColumn = 30;
  std::vector<std::string> sent;
  run(80, 25, [&](PseudoTerminal& pty) {
    Backend& terminal = backend();
    terminal.display() = module_screen();
    terminal.show_cursor(true);
    terminal.place_cursor(kRow, kColumn);
    terminal.flush();
    pty.sent();
    const std::string typed = "SMITH";
    for (std::size_t i = 0; i < typed.size(); ++i) {
      int column = kColumn + static_cast<int>(i);
      cell_at(kRow, column) = Cell{static_cast<std::uint8_t>(typed[i]), 0x5F};
      terminal.place_cursor(kRow, column + 1);
      terminal.flush();
      sent.push_back(pty.sent());
    }
  });
  ASSERT_EQ(sent.size(), 5u);
  // The first one moves nothing either (the cursor stood there) but sets the
  // echo colours: both 256-colour codes, no reset.
  EXPECT_NE(sent[0].find("38;5;"), std::string::npos) << sent[0];
  EXPECT_NE(sent[0].find("48;5;"), std::string::npos) << sent[0];
  EXPECT_LE(sent[0].size(), 24u) << sent[0];
  for (std::size_t i = 1; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i], std::string(1, "SMITH"[i])) << i;
  }
}

// The first character typed into a field blanks it in the echo colours
// (15 on 5), writes the character and puts the block cursor one column on.
// The terminal's cursor already stands at the field and the pen in force
// is what the screen drawn last left, so only the colours that differ are
// set (in one sequence), the blanks go out as one blank repeated where the
// terminal can repeat a character, and the cursor comes back the shortest
// way. Whatever the bytes, a terminal shows exactly the display memory
// afterwards, the cursor where the program put it, and each later character
// is that character alone. Nothing here is timed: every update is a flush.
TEST_F(TerminalBackendTest, TheFirstKeyOfAFieldIsShortAndDrawsTheFieldExactly) {
  struct Case {
    const char* terminal_type;
    bool no_color;
    ColourDepth depth;
    int width;
    std::uint8_t drawn_last;  // the attribute of the last text painted before the key
    std::size_t most_bytes;
    std::string_view exactly;  // the shortest sequence for xterm-256color, where given
  };
  // xterm-256color: 15 is colour 231, 5 is 127; after 15 on 1 only the
  // background changes (ESC [ 48;5;127 m, 11 bytes), after 14 on 3 both do.
  const Case cases[] = {
      {"xterm-256color", false, ColourDepth::colours_256, 8, 0x1F, 24,
       "\x1b[48;5;127mA \x1b[6b\x1b[7D"},
      {"xterm-256color", false, ColourDepth::colours_256, 30, 0x1F, 24,
       "\x1b[48;5;127mA \x1b[28b\x1b[31G"},
      {"xterm-256color", false, ColourDepth::colours_256, 1, 0x1F, 24, "\x1b[48;5;127mA"},
      {"xterm-256color", false, ColourDepth::colours_256, 5, 0x3E, 29,
       "\x1b[38;5;231;48;5;127mA    \x1b[4D"},
      {"xterm", false, ColourDepth::colours_8, 8, 0x1F, 24, "\x1b[45mA \x1b[6b\x1b[7D"},
      {"xterm", false, ColourDepth::colours_8, 30, 0x3E, 24, ""},
      {"xterm-256color", true, ColourDepth::monochrome, 8, 0x07, 24, ""},
      {"xterm-256color", true, ColourDepth::monochrome, 30, 0x70, 24, ""},
  };
  constexpr int kRow = 12, kColumn = 30;
  constexpr std::uint8_t kOld = 0x30, kEcho = 0x5F;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.terminal_type) + (c.no_color ? " NO_COLOR" : "") + ", width " +
                 std::to_string(c.width));
    setenv("TERM", c.terminal_type, 1);
    if (c.no_color) setenv("NO_COLOR", "1", 1);
    testing::ModelTerminal model(80, 25);
    std::string first;
    std::vector<std::string> later;
    DisplayMemory expected{};
    run(80, 25, [&](PseudoTerminal& pty) {
      Backend& terminal = backend();
      terminal.display() = module_screen();
      for (int at = 0; at < c.width; ++at) {
        cell_at(kRow, kColumn + at) = Cell{static_cast<std::uint8_t>('a' + at % 26), kOld};
      }
      terminal.place_cursor(kRow, kColumn);
      terminal.show_cursor(true);
      terminal.flush();
      model.take(pty.sent());
      for (int at = 0; at < 6; ++at) {
        cell_at(20, 10 + at) = Cell{static_cast<std::uint8_t>("STATUS"[at]), c.drawn_last};
      }
      terminal.flush();
      model.take(pty.sent());

      cell_at(kRow, kColumn) = Cell{'A', kEcho};
      for (int at = 1; at < c.width; ++at) cell_at(kRow, kColumn + at) = Cell{' ', kEcho};
      terminal.place_cursor(kRow, kColumn + 1);
      terminal.flush();
      first = pty.sent();
      model.take(first);
      for (int at = 1; at < std::min(c.width, 3); ++at) {
        cell_at(kRow, kColumn + at) = Cell{static_cast<std::uint8_t>('A' + at), kEcho};
        terminal.place_cursor(kRow, kColumn + at + 1);
        terminal.flush();
        later.push_back(pty.sent());
        model.take(later.back());
      }
      expected = terminal.display();
    });
    unsetenv("NO_COLOR");

    EXPECT_LE(first.size(), c.most_bytes) << first;
    if (!c.exactly.empty()) {
      EXPECT_EQ(first, c.exactly);
    }
    for (std::size_t k = 0; k < later.size(); ++k)
      EXPECT_EQ(later[k], std::string(1, static_cast<char>('B' + k)));
    EXPECT_TRUE(model.errors().empty()) << model.errors().front();
    int wrong = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Cell& cell = expected[static_cast<std::size_t>(row * kColumns + column)];
        const CellStyle style = cell_style(cell.attribute, c.depth);
        const testing::ModelCell& shown = model.cell(row, column);
        const bool same = shown.character == cp437_to_unicode(cell.character) &&
                          shown.foreground == style.foreground &&
                          shown.background == style.background && shown.bold == style.bold &&
                          shown.blink == style.blink && shown.reverse == style.reverse;
        if (!same && ++wrong <= 5) {
          ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << " shows "
                        << static_cast<std::uint32_t>(shown.character) << " in " << shown.foreground
                        << " on " << shown.background;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(model.cursor_row(), kRow - 1);
    EXPECT_EQ(model.cursor_column(), kColumn - 1 + std::min(c.width, 3));
  }
}

// The cursor's visibility and its block shape are sent only when what the
// terminal shows changes. The line editor hides the cursor while it blanks
// a field and shows it again before the next key: with a frame going out in
// between (the drawing took longer than a frame), no cursor bytes at all.
// A real hide and show at the waits send the visibility, never the shape
// again.
TEST_F(TerminalBackendTest, TheCursorIsSentOnlyWhenWhatTheTerminalShowsChanges) {
  constexpr std::string_view kHide = "\x1b[?25l", kShow = "\x1b[?25h", kBlock = "\x1b[2 q";
  constexpr int kRow = 12, kColumn = 30;
  std::string first_show, frame, key, hidden, shown_again;
  run(80, 25, [&](PseudoTerminal& pty) {
    Backend& terminal = backend();
    terminal.display() = module_screen();
    terminal.place_cursor(kRow, kColumn);
    terminal.show_cursor(true);
    terminal.flush();
    first_show = pty.sent();

    terminal.show_cursor(false);
    for (int at = 0; at < 8; ++at) cell_at(kRow, kColumn + at) = Cell{' ', 0x5F};
    // More than a frame since the last flush: this change goes out now.
    std::this_thread::sleep_for(30ms);
    terminal.display_changed();
    frame = pty.sent();
    cell_at(kRow, kColumn) = Cell{'A', 0x5F};
    terminal.place_cursor(kRow, kColumn + 1);
    terminal.show_cursor(true);
    terminal.flush();
    key = pty.sent();

    terminal.show_cursor(false);
    terminal.flush();
    hidden = pty.sent();
    terminal.show_cursor(true);
    terminal.flush();
    shown_again = pty.sent();
  });
  EXPECT_EQ(count_of(first_show, kShow), 1u) << first_show;
  EXPECT_EQ(count_of(first_show, kBlock), 1u) << first_show;
  // The frame drew the blanked field: eight blanks in 15 on 5.
  testing::ModelTerminal model(80, 25);
  model.take(first_show);
  model.take(frame);
  EXPECT_TRUE(model.errors().empty()) << model.errors().front();
  const CellStyle echo = cell_style(0x5F, ColourDepth::colours_256);
  for (int at = 0; at < 8; ++at) {
    const testing::ModelCell& shown = model.cell(kRow - 1, kColumn - 1 + at);
    EXPECT_EQ(shown.character, U' ') << at << ": " << frame;
    EXPECT_EQ(shown.foreground, echo.foreground) << at << ": " << frame;
    EXPECT_EQ(shown.background, echo.background) << at << ": " << frame;
  }
  for (const std::string& sent : {frame, key}) {
    EXPECT_EQ(count_of(sent, kHide) + count_of(sent, kShow) + count_of(sent, kBlock), 0u) << sent;
  }
  EXPECT_NE(key.find('A'), std::string::npos) << key;
  EXPECT_EQ(hidden, kHide);
  EXPECT_EQ(count_of(shown_again, kShow), 1u) << shown_again;
  EXPECT_EQ(count_of(shown_again, kBlock), 0u) << shown_again;
}

// Only what differs from the pen in force is sent: a new foreground alone,
// and the cursor moved only where it does not stand already.
TEST_F(TerminalBackendTest, AnUpdateSendsOnlyWhatChanged) {
  std::string box_colours;
  std::string foreground_only;
  std::string same_colours;
  std::string nothing;
  run(80, 25, [&](PseudoTerminal& pty) {
    Backend& terminal = backend();
    terminal.display() = module_screen();
    terminal.flush();
    pty.sent();
    cell_at(10, 10) = Cell{'X', 0x30};  // the box's own colours, after the frame's
    terminal.flush();
    box_colours = pty.sent();
    cell_at(10, 20) = Cell{'Y', 0x3E};  // yellow on the box's cyan
    terminal.flush();
    foreground_only = pty.sent();
    cell_at(10, 25) = Cell{'Z', 0x3E};
    terminal.flush();
    same_colours = pty.sent();
    terminal.flush();
    nothing = pty.sent();
  });
  EXPECT_NE(box_colours.find("38;5;"), std::string::npos) << box_colours;
  EXPECT_NE(box_colours.find("48;5;"), std::string::npos) << box_colours;
  // Nine columns on in the same row: a move forward, the new foreground
  // and the character, with no reset of the attributes.
  EXPECT_EQ(foreground_only, "\x1b[9C\x1b[38;5;227mY");
  EXPECT_EQ(same_colours, "\x1b[4CZ");
  EXPECT_EQ(nothing, "");
}

// An effect nobody can hear takes no time; the error signal rings the bell
// at once instead of waiting out its melody. Each melody lasts a day: were
// either waited out, the test would not end.
TEST_F(TerminalBackendTest, InaudibleEffectsTakeNoTime) {
  const std::vector<ToneStep> day_long_melody(100, ToneStep{440, 15724.8});
  std::string bell;
  run(80, 25, [&](PseudoTerminal& pty) {
    Backend& terminal = backend();
    terminal.flush();
    pty.sent();
    terminal.play(day_long_melody, SoundKind::effect);
    terminal.play(day_long_melody, SoundKind::error_signal);
    bell = pty.sent();
  });
  EXPECT_EQ(bell, "\a");
}

// Smaller than 80 x 25: the backend asks the terminal once to become that
// big, says what size it has and what it needs, and refuses keys with the
// bell while the program's screen is hidden; once the terminal has grown,
// keys reach the program again.
TEST_F(TerminalBackendTest, TooSmallTerminalIsAskedToGrowAndKeysWaitForIt) {
  std::string at_start;
  std::string while_small;
  Key refused;
  Key delivered;
  run(70, 24, [&](PseudoTerminal& pty) {
    Backend& terminal = backend();
    terminal.display() = module_screen();
    terminal.flush();
    at_start = pty.sent();
    pty.type("1");
    // Until the key has been read and refused: the bell.
    for (int attempt = 0;
         attempt < 1000 && while_small.find('\a') == std::string::npos && refused.empty();
         ++attempt) {
      refused = terminal.read_key(0.01);
      while_small += pty.sent();
    }
    pty.resize(80, 25);
    std::raise(SIGWINCH);
    pty.type("z");
    delivered = terminal.read_key(5);
  });
  EXPECT_EQ(count_of(at_start, "\x1b[8;25;80t"), 1u) << at_start;
  EXPECT_NE(at_start.find("Please make this terminal at least 80 x 25. It is 70 x 24."),
            std::string::npos)
      << at_start;
  EXPECT_TRUE(refused.empty()) << refused.text();
  EXPECT_EQ(while_small, "\a");
  EXPECT_EQ(delivered.text(), "z");
  EXPECT_EQ(count_of(everything_, "\x1b[8;25;80t"), 1u);
}

// An escape sequence the terminal description does not know is one refused
// key (the bell), not its printable bytes typed into a field; Esc alone and
// the keys after a sequence arrive as they are.
TEST_F(TerminalBackendTest, AnUnknownEscapeSequenceIsOneRefusedKey) {
  std::vector<Key> keys;
  std::string bells;
  run(80, 25, [&](PseudoTerminal& pty) {
    Backend& terminal = backend();
    terminal.flush();
    pty.sent();
    pty.type("\x1b[99~a\x1bO5b");
    for (int i = 0; i < 2; ++i) keys.push_back(terminal.read_key(5));
    bells = pty.sent();
    pty.type("\x1b");
    keys.push_back(terminal.read_key(5));
    pty.type("z");
    keys.push_back(terminal.read_key(5));
  });
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].text(), "a");
  EXPECT_EQ(keys[1].text(), "b");
  EXPECT_EQ(count_of(bells, "\a"), 2u);
  EXPECT_EQ(keys[2], keys::Escape);
  EXPECT_EQ(keys[3].text(), "z");
}

TEST_F(TerminalBackendTest, FullSizeTerminalIsNotAskedToResize) {
  run(80, 25, [&](PseudoTerminal& pty) {
    backend().flush();
    pty.sent();
  });
  EXPECT_EQ(everything_.find("\x1b[8;25;80t"), std::string::npos);
}

// A terminal that cannot place the cursor is refused before anything is
// sent or changed: one line on standard error, status 1.
TEST_F(TerminalBackendTest, TerminalThatCannotPlaceTheCursorIsRefused) {
  // A terminal type of its own: xterm-256color without cursor addressing.
  char terminfo[] = "/tmp/quor-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(terminfo), nullptr);
  const std::string source = std::string(terminfo) + "/nocup.src";
  std::ofstream(source) << "quor-nocup|xterm-256color without cursor addressing,\n"
                           "\tcup@, use=xterm-256color,\n";
  const bool compiled =
      std::system(("tic -x -o " + std::string(terminfo) + " " + source + " 2>/dev/null").c_str()) ==
      0;
  setenv("TERMINFO", terminfo, 1);
  std::vector<std::string> types = {"dumb"};
  if (compiled) types.push_back("quor-nocup");
  for (const std::string& type : types) {
    SCOPED_TRACE(type);
    setenv("TERM", type.c_str(), 1);
    char error_path[] = "/tmp/quor-terminal-stderr-XXXXXX";
    int error_file = mkstemp(error_path);
    ASSERT_GE(error_file, 0);
    int saved_error = dup(STDERR_FILENO);
    dup2(error_file, STDERR_FILENO);
    bool ran = false;
    int status = run(80, 25, [&](PseudoTerminal&) { ran = true; });
    std::fflush(stderr);
    dup2(saved_error, STDERR_FILENO);
    close(saved_error);
    close(error_file);
    std::ifstream in(error_path);
    std::stringstream message;
    message << in.rdbuf();
    unlink(error_path);

    EXPECT_EQ(status, 1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(everything_, "");
    EXPECT_TRUE(same_settings(before_, after_));
    const std::string text = message.str();
    EXPECT_EQ(count_of(text, "\n"), 1u) << text;
    EXPECT_NE(text.find(std::string("\"") + type + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("cannot place the cursor"), std::string::npos) << text;
  }
  unsetenv("TERMINFO");
  std::filesystem::remove_all(terminfo);
  EXPECT_TRUE(compiled) << "tic could not compile the test's terminal type";
}

}  // namespace
}  // namespace quor::platform
