// What every program of the suite does alike: its screen, message box and
// one-line question, help window, shell, the printer's notice, the start of
// another program and the way back to the menu.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/config.h"
#include "common/profile.h"
#include "lib/screen.h"

namespace quor {

// Full-screen frame, work box (15 on 3, shadow), title bar and key bar.
void draw_module_screen(const ModuleScreen& screen, const Settings& settings);
// The module's key bar alone: the bar of field 1 where it follows the
// field.
void show_key_bar(const ModuleScreen& screen, const Settings& settings);
// The bar of a field, where the bar follows the field (else nothing): the
// row blanked from the bar's column to the frame, then the field's keys.
void show_field_key_bar(const ModuleScreen& screen, const Settings& settings, int field);
// Any key bar: the cursor hidden at (row, column), then each name in
// name_foreground on name_background and each meaning in 15 on 1, written
// one after another: the one key-bar writer. Result screens draw theirs
// from their key tables through it (common/result_keys.h). A bar drawn
// again while an entry is typed elsewhere (a grid's cell) leaves the
// cursor where it is, so the terminal never sees it go.
enum class BarCursor { placed_hidden, left_alone };
void draw_key_bar(int row, int column, std::span<const KeyBarItem> keys, int name_foreground,
                  int name_background, BarCursor cursor = BarCursor::placed_hidden);

// One line of text in the 14 on 4 box at rows 12-13 (columns 17-63; a text
// longer than its 44 columns widens it to 5-75); waits for a key (read and
// discarded), restores the screen and leaves colours 0 on 3.
void message_box(std::string_view text, ScreenBuffer& buffer);
// The larger box of the list program (rows 10-15, no shadow), "Hit any key".
void large_message_box(std::string_view text, ScreenBuffer& buffer);

// After the files were closed: what the printer has to tell about the jobs
// it took (that they went to the file LPT1.PRN, once in a run), in the
// message box; nothing when there is nothing to say. The runner's start-up
// calls it, so a program whose job is handed over there needs nothing more;
// one that closes its files and stays on its screen calls it itself.
void show_printer_notice(ScreenBuffer& buffer);

// A one-line question in the message box's place and colours, answered by
// a key: Y or N in either case, Enter the answer the capital letter of the
// text's "[Y/n]" or "[y/N]" names (a text with neither takes no Enter);
// every other key is refused with the error sound. The block cursor waits
// after the text; the screen is restored afterwards and the colours left
// 0 on 3, as the message box leaves them.
//
//   if (ask_yes_no("Save In " + file_name + "? [Y/n]", state.buffer)) save();
bool ask_yes_no(std::string_view question, ScreenBuffer& buffer);

// Saves the screen, plays the opening sound (sound on), draws the window,
// writes the lines one per row from (first_row, column) with QPRINT, waits
// for a key or the time-out (a key is discarded; no time-out: until a key),
// restores the screen and plays the closing sound. A window with no lines
// simply stays empty.
void help_window(const HelpWindowStyle& style, std::span<const std::string_view> lines,
                 int first_row, int column, const Settings& settings, ScreenBuffer& buffer);

// Waits until a key is pressed (true; the key is read and discarded) or the
// time-out has passed (false), measured as elapsed time so that midnight
// does not stop the clock. Sleeps in between: no busy waiting.
bool wait_key_or_timeout(double timeout);

// F10: the user's shell, and back to the screen as it was. A shell that
// could not be started is reported in the message box.
void shell_sequence(const Settings& settings, ScreenBuffer& buffer);
// The same without the report: false when the shell could not be started
// (the screen is back as it was), for a caller with a box of its own.
bool try_shell_sequence(const Settings& settings, ScreenBuffer& buffer);
inline constexpr std::string_view kShellAnnouncement =
    "Quor-5.0 To DOS Shell.   Type EXIT To Return.";
inline constexpr std::string_view kShellNotStarted = "The Shell Could Not Be Started.";

// F2: colours 7 on 0, files closed, screen cleared, the menu started.
[[noreturn]] void exit_sequence();

// Closes all files and starts a program of the current directory in place
// of this one. Returns only when it could not be started, with the reason.
std::string try_start_program(const std::string& file_name);
// The same; when it cannot be started, shows the reason, waits for a key
// and ends.
[[noreturn]] void start_program(const std::string& file_name);

}  // namespace quor
