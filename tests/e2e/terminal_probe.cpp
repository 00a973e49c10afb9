// A small program on the terminal backend for its end-to-end tests: a fixed
// screen of frames, colours and PC characters, then a loop that shows (and
// logs to keys.log) each key as its DOS code and obeys a few one-letter
// commands.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

using quor::platform::backend;

void put(int row, int column, std::string_view text, std::uint8_t attribute) {
  std::size_t at = static_cast<std::size_t>((row - 1) * quor::platform::kColumns + column - 1);
  for (char c : text) {
    if (at >= backend().display().size()) break;
    backend().display()[at++] = {static_cast<std::uint8_t>(c), attribute};
  }
  backend().display_changed();
}

void put_line(int row, const std::string& text) {
  std::string line = text;
  line.resize(quor::platform::kColumns, ' ');
  put(row, 1, line, 0x07);
}

void draw_screen() {
  put(1, 1, "\xC9\xCD\xCD\xBB PROBE", 0x1E);
  for (int colour = 0; colour < 16; ++colour) {
    put(2, 1 + colour, std::string(1, static_cast<char>('A' + colour)),
        static_cast<std::uint8_t>(colour));
  }
  for (int colour = 0; colour < 8; ++colour) {
    put(3, 1 + colour, "b", static_cast<std::uint8_t>(colour << 4 | 15));
  }
  put(3, 10, "*", 0x8E);
  put(3, 20, "R", 0x70);
  put(3, 21, "B", 0x0F);
  put(4, 1, std::string("\x01\x18\x19\x11\x7F\x82\xDF\x00\xFFZ", 10), 0x07);
  put(25, 80, "E", 0x07);
}

// Many small updates, each shown at once, that leave runs of unchanged
// cells between changed ones and change characters, colours or both; the
// display memory is then written to expected.txt (per row the attribute
// bytes in hex, a blank, and the CP437 bytes in hex) for the test to
// compare with what the terminal shows. Row 6 is left to the key line.
void scramble() {
  quor::platform::Backend& terminal = backend();
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  constexpr std::string_view kCharacters =
      "ABCXYZabcxyz0123456789.-+*\xB0\xB1\xB2\xB3\xBA\xBB\xC4\xC9\xCD\xDB\xDF\x01\x02\x18";
  for (int step = 0; step < 400; ++step) {
    int row = static_cast<int>(next(25));
    if (row == 5) continue;
    int column = static_cast<int>(next(80));
    int length = 1 + static_cast<int>(next(12));
    std::uint32_t kind = next(3);
    auto attribute = static_cast<std::uint8_t>(next(256));
    for (int i = 0; i < length && column + i < 80; i += 1 + static_cast<int>(next(3))) {
      quor::platform::Cell& cell =
          terminal.display()[static_cast<std::size_t>(row * 80 + column + i)];
      if (kind != 1)
        cell.character = static_cast<std::uint8_t>(kCharacters[next(kCharacters.size())]);
      if (kind != 0) cell.attribute = attribute;
    }
    terminal.flush();
  }
  std::ofstream out("expected.txt");
  char buffer[4];
  for (int row = 0; row < 25; ++row) {
    std::string attributes, characters;
    for (int column = 0; column < 80; ++column) {
      const quor::platform::Cell& cell =
          terminal.display()[static_cast<std::size_t>(row * 80 + column)];
      std::snprintf(buffer, sizeof buffer, "%02X", cell.attribute);
      attributes += buffer;
      std::snprintf(buffer, sizeof buffer, "%02X", cell.character);
      characters += buffer;
    }
    out << attributes << ' ' << characters << '\n';
  }
}

std::string hex(const std::string& key) {
  std::string out;
  char buffer[4];
  for (char c : key) {
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(c));
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

void probe() {
  quor::platform::Backend& terminal = backend();
  std::ofstream("probe.pid") << getpid() << '\n';
  draw_screen();
  int count = 0;
  for (;;) {
    const std::string key = terminal.read_key(-1).text();
    ++count;
    std::ofstream("keys.log", std::ios::app) << hex(key) << '\n';
    put_line(6, "KEY " + std::to_string(count) + ": " + hex(key));
    if (key == "q") return;
    if (key == "x") terminal.end_program(3);
    if (key == "e") throw std::runtime_error("probe failure");
    if (key == "c") {
      terminal.place_cursor(10, 20);
      terminal.show_cursor(true);
    }
    if (key == "h") terminal.show_cursor(false);
    if (key == "S") {
      put_line(9, terminal.run_shell("SHELL ANNOUNCEMENT") ? "SHELL RETURNED" : "SHELL FAILED");
    }
    if (key == "r") scramble();
    if (key == "l") {
      // A day of an effect and as much of the error signal.
      const std::vector<quor::platform::ToneStep> melody(100, {440, 15724.8});
      terminal.play(melody, quor::platform::SoundKind::effect);
      terminal.play(melody, quor::platform::SoundKind::error_signal);
      put_line(8, "PLAYED");
    }
    if (key == "H") put_line(7, "HAND-OVER FAILED: " + terminal.hand_over("next"));
    if (key == "A") std::abort();
    if (key == "V") {
      // A real fault, past the sanitizers' checks: a page that may not be
      // written.
      void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      *static_cast<volatile char*>(page) = 1;
    }
    if (key == "b") terminal.play({{800, 2}}, quor::platform::SoundKind::error_signal);
    if (key == "p") {
      std::uint8_t status = terminal.printer_status();
      int job = memfd_create("probe-job", MFD_CLOEXEC);
      if (job >= 0 && write(job, "JOB\r\n", 5) == 5 && lseek(job, 0, SEEK_SET) == 0) {
        terminal.printer_submit(job);
      }
      if (job >= 0) close(job);
      put_line(8, "PRINTER " + hex(std::string(1, static_cast<char>(status))));
      put_line(9, "NOTICE " + terminal.take_printer_notice());
    }
    if (key == "m") put_line(8, "MODE " + std::to_string(terminal.video_mode()));
    if (key == "w") put_line(8, terminal.read_key(0.3).empty() ? "TIMEOUT" : "A KEY");
    if (key == "d") {
      std::optional<quor::platform::DiskFigures> disk = terminal.disk_space();
      put_line(8, disk ? "DISK " + std::to_string(disk->bytes_per_sector) : "NO DISK");
    }
  }
}

}  // namespace

int main() { return quor::platform::run_on_terminal(probe); }
