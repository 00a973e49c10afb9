#include "common/module.h"

#include <optional>
#include <string>

#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/printer.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace {

using Sounds = HelpWindowStyle::Sounds;

constexpr std::string_view kHitAnyKey = "Hit Any Key To Continue. . . .";

// The message box of the modules, and the larger one of the list program.
struct MessageBoxLayout {
  Box box = {};
  bool shadow = true;
  int text_row = 0, prompt_row = 0, column = 0;
  std::string_view prompt = {};
};
constexpr MessageBoxLayout kMessageBox{
    .box = {.top = 12, .left = 17, .bottom = 13, .right = 63},
    .text_row = 12,
    .prompt_row = 13,
    .column = 20,
    .prompt = kHitAnyKey,
};
// A message longer than the box holds (a full file name, a zone name) gets
// the same box widened, rather than running over its frame; what is longer
// still is cut at the frame.
constexpr MessageBoxLayout kWideMessageBox{
    .box = {.top = 12, .left = 5, .bottom = 13, .right = 75},
    .text_row = 12,
    .prompt_row = 13,
    .column = 8,
    .prompt = kHitAnyKey,
};
constexpr MessageBoxLayout kLargeMessageBox{
    .box = {.top = 10, .left = 20, .bottom = 15, .right = 60},
    .shadow = false,
    .text_row = 11,
    .prompt_row = 13,
    .column = 22,
    .prompt = "Hit any key. . . .",
};

void discard_key() {
  const Key key = wait_key();
  (void)key;
}

}  // namespace

void draw_key_bar(int row, int column, std::span<const KeyBarItem> keys, int name_foreground,
                  int name_background, BarCursor cursor) {
  if (cursor == BarCursor::left_alone) {
    for (const KeyBarItem& key : keys) {
      FASTPRT(key.name, row, column, attribute_of(name_foreground, name_background));
      column += static_cast<int>(key.name.size());
      FASTPRT(key.meaning, row, column, attribute_of(15, 1));
      column += static_cast<int>(key.meaning.size());
    }
    return;
  }
  LOCATE(row, column, false);
  for (const KeyBarItem& key : keys) {
    COLOR(name_foreground, name_background);
    PRINT(key.name);
    COLOR(15, 1);
    PRINT(key.meaning);
  }
}

namespace {

void draw_module_keys(const ModuleScreen& screen, const Settings& settings,
                      std::span<const KeyBarItem> keys) {
  const bool reversed_names = screen.key_names_reversed_in_monochrome && !settings.colour;
  draw_key_bar(screen.key_row, screen.key_column, keys, reversed_names ? 0 : 14,
               reversed_names ? 7 : 1);
}

}  // namespace

void show_key_bar(const ModuleScreen& screen, const Settings& settings) {
  draw_module_keys(screen, settings, screen.keys_of_field ? screen.keys_of_field(1) : screen.keys);
}

void show_field_key_bar(const ModuleScreen& screen, const Settings& settings, int field) {
  if (!screen.keys_of_field) return;
  // The bar lies inside the full-screen frame, whose last inner column is 79.
  FASTPRT(std::string(static_cast<std::size_t>(80 - screen.key_column), ' '), screen.key_row,
          screen.key_column, attribute_of(15, 1));
  draw_module_keys(screen, settings, screen.keys_of_field(field));
}

void draw_module_screen(const ModuleScreen& screen, const Settings& settings) {
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  show_key_bar(screen, settings);
  MAKEWIND(screen.top, screen.left, screen.bottom, screen.right, 0, 15, 3, 0, 1, "");

  // The bar spans the work box with its blank border: R - L + 3 columns.
  const int bar_column = screen.left - 1;
  const std::size_t width = static_cast<std::size_t>(screen.right - screen.left + 3);
  std::string bar(width, ' ');
  bar.replace(static_cast<std::size_t>(screen.title_column - bar_column), screen.title.size(),
              screen.title);
  FASTPRT(bar, screen.top - 1, bar_column, attribute_of(6, 0));
  const std::string rule(width, '_');
  FASTPRT(rule, screen.top, bar_column, attribute_of(14, 0));
  FASTPRT(rule, screen.top + 1, bar_column, attribute_of(14, 3));
}

namespace {

// The screen saved, the box drawn and its text written in 14 on 4.
void open_box(const MessageBoxLayout& box, std::string_view text, ScreenBuffer& buffer) {
  SAVESCRN(1, buffer);
  MAKEWIND(box.box.top, box.box.left, box.box.bottom, box.box.right, 2, 14, 4, 0,
           box.shadow ? 1 : 0, "");
  COLOR(14, 4);
  LOCATE(box.text_row, box.column, false);
  PRINT(text);
}

void show_message_box(const MessageBoxLayout& box, std::string_view text, ScreenBuffer& buffer) {
  open_box(box, text, buffer);
  LOCATE(box.prompt_row, box.column, false);
  PRINT(box.prompt);
  discard_key();
  RESTSCRN(1, buffer);
  COLOR(0, 3);
}

}  // namespace

void message_box(std::string_view text, ScreenBuffer& buffer) {
  const auto room = [](const MessageBoxLayout& box) {
    return static_cast<std::size_t>(box.box.right - box.column + 1);
  };
  if (text.size() <= room(kMessageBox)) {
    show_message_box(kMessageBox, text, buffer);
  } else {
    show_message_box(kWideMessageBox, text.substr(0, room(kWideMessageBox)), buffer);
  }
}

void large_message_box(std::string_view text, ScreenBuffer& buffer) {
  show_message_box(kLargeMessageBox, text, buffer);
}

void show_printer_notice(ScreenBuffer& buffer) {
  const std::string notice = take_printer_notice();
  if (!notice.empty()) message_box(notice, buffer);
}

namespace {

// The question's box: the message box's row of text alone.
constexpr MessageBoxLayout kQuestionBox{
    .box = {.top = 12, .left = 17, .bottom = 12, .right = 63}, .text_row = 12, .column = 20};
constexpr MessageBoxLayout kWideQuestionBox{
    .box = {.top = 12, .left = 5, .bottom = 12, .right = 75}, .text_row = 12, .column = 8};

// The answer Enter gives: the capital letter of "[Y/n]" or "[y/N]".
std::optional<bool> enter_answer(std::string_view question) {
  if (question.find("[Y/n]") != std::string_view::npos) return true;
  if (question.find("[y/N]") != std::string_view::npos) return false;
  return std::nullopt;
}

}  // namespace

bool ask_yes_no(std::string_view question, ScreenBuffer& buffer) {
  const auto room = [](const MessageBoxLayout& box) {
    return static_cast<std::size_t>(box.box.right - box.column);
  };
  // Room is kept after the text for the cursor.
  const MessageBoxLayout& box =
      question.size() <= room(kQuestionBox) ? kQuestionBox : kWideQuestionBox;
  const std::optional<bool> on_enter = enter_answer(question);
  open_box(box, question.substr(0, room(box)), buffer);
  show_cursor(true);
  bool answer = false;
  for (;;) {
    const Key key = wait_key();
    if (key == "Y" || key == "y" || key == "N" || key == "n") {
      answer = key == "Y" || key == "y";
      break;
    }
    if (key == keys::Enter && on_enter) {
      answer = *on_enter;
      break;
    }
    FWEET();
  }
  show_cursor(false);
  RESTSCRN(1, buffer);
  COLOR(0, 3);
  return answer;
}

bool wait_key_or_timeout(double timeout) {
  // Elapsed time on the steady clock: a window opened just before midnight
  // closes on time, where a comparison of seconds since midnight would wait
  // for ever once the clock wrapped to 0.
  return !key_before(timeout).empty();
}

void help_window(const HelpWindowStyle& style, std::span<const std::string_view> lines,
                 int first_row, int column, const Settings& settings, ScreenBuffer& buffer) {
  const bool sound = settings.sound;
  const bool oh = style.sounds == Sounds::oh;
  SAVESCRN(1, buffer);
  if (sound && !style.sounds_inside) oh ? OH1() : ZOUT1();
  if (!style.sounds_inside) show_cursor(false);
  MAKEWIND(style.box.top, style.box.left, style.box.bottom, style.box.right, style.frame,
           style.colours.foreground, style.colours.background, 0, style.shadow ? 1 : 0,
           style.title);
  if (sound && style.sounds_inside) oh ? OH1() : ZOUT1();
  int row = first_row;
  for (std::string_view line : lines) QPRINT(line, row++, column);
  if (style.timeout > 0) {
    wait_key_or_timeout(style.timeout);
  } else {
    discard_key();
  }
  if (sound && style.sounds_inside) oh ? OH2() : ZOUT2();
  RESTSCRN(1, buffer);
  if (sound && !style.sounds_inside) oh ? OH2() : ZOUT2();
}

bool try_shell_sequence(const Settings& settings, ScreenBuffer& buffer) {
  SAVESCRN(1, buffer);
  COLOR(10, 0);
  CLS();
  if (settings.sound) ZOUT1();
  PRINT_LINE(kShellAnnouncement);
  COLOR(7, 0);
  const bool started = run_shell(kShellAnnouncement);
  RESTSCRN(1, buffer);
  if (settings.sound) ZOUT2();
  return started;
}

void shell_sequence(const Settings& settings, ScreenBuffer& buffer) {
  if (!try_shell_sequence(settings, buffer)) message_box(kShellNotStarted, buffer);
}

void exit_sequence() {
  COLOR(7, 0);
  close_all_files();
  CLS();
  start_program("quor5.bin");
}

std::string try_start_program(const std::string& file_name) {
  close_all_files();
  return hand_over(file_name);
}

void start_program(const std::string& file_name) {
  const std::string reason = try_start_program(file_name);
  // Still here: the program could not be started. Say so where the user
  // can read it before the terminal is given back.
  COLOR(7, 0);
  CLS();
  PRINT_LINE("Cannot start " + file_name + ": " + reason);
  PRINT_LINE(kHitAnyKey);
  discard_key();
  end_program(1);
}

}  // namespace quor
