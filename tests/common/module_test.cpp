#include "common/module.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/open_files.h"
#include "lib/console.h"
#include "lib/sound.h"
#include "gridly/profile.h"
#include "tests/common/analysis_support.h"
#include "tests/support/session.h"

namespace quor {
namespace {

using platform::ProgramStopped;
using platform::SoundKind;
using testing::Module;
using testing::Session;

// Runs f and returns how the program stopped, if it did (a wait on an empty
// script stops it, which leaves a popup on the screen to look at).
std::optional<ProgramStopped> stopped_in(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramStopped& stopped) {
    return stopped;
  }
  return std::nullopt;
}

Settings colour_settings(bool sound = false) {
  Settings settings;
  settings.sound = sound;
  settings.colour = true;
  return settings;
}

platform::DisplayMemory filled_screen() {
  platform::DisplayMemory screen;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    screen[i] = {static_cast<std::uint8_t>('a' + i % 26), static_cast<std::uint8_t>(i % 128)};
  }
  return screen;
}

// The module screen of a program, as rows of screen text: the title bar,
// its two rules and the key bar.
struct ScreenCase {
  const ProgramProfile& profile;
  std::vector<std::pair<int, std::string>> rows;  // row, text from column 1
  int bottom, left, right;                        // the work box interior
};

TEST(ModuleScreen, FrameWorkBoxTitleBarAndKeyBar) {
  const ScreenCase cases[] = {
      {eight::kProfile,
       {{5, "\xBA" + std::string(31, ' ') + "Composite Chart    "},
        {24, "\xBA    F1 - Process   F2 - Exit   F3 - Find   F4  - Help   F10 - Shell To DOS  "}},
       19, 12, 70},
      {markon::kProfile,
       {{8, "\xBA" + std::string(29, ' ') + "Signified Charts         "},
        {23, "\xBA          F1 - Process   F2 - Exit   F3 - Find   F10 - Shell To DOS         "}},
       16, 10, 70},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.profile.screen.title);
    Session session;
    draw_module_screen(c.profile.screen, colour_settings());
    auto attribute = [&](int row, int column) { return session.attribute(row, column); };
    for (const auto& [row, text] : c.rows) EXPECT_EQ(session.row(row).substr(0, text.size()), text);

    // Double frame in 15 on 1 around the whole screen.
    EXPECT_EQ(session.text(1, 1, 1), "\xC9");
    EXPECT_EQ(session.text(25, 80, 1), "\xBC");
    EXPECT_EQ(attribute(1, 1), 0x1F);
    // Work box in 15 on 3 with its blank border and a shadow below it.
    EXPECT_EQ(attribute(c.bottom, c.left), 0x3F);
    EXPECT_EQ(attribute(c.bottom + 1, c.right + 1), 0x3F);
    EXPECT_EQ(attribute(c.bottom + 2, c.left), 0x00) << session.screen_dump();
    EXPECT_EQ(attribute(c.bottom + 3, c.left), 0x1F);
    // The title bar in 6 on 0 from the box's border, the rules below it in
    // 14 on 0 and 14 on 3.
    const int bar_row = c.profile.screen.top - 1, bar_column = c.left - 1;
    EXPECT_EQ(attribute(bar_row, bar_column), 0x06);
    EXPECT_EQ(attribute(bar_row, c.right + 1), 0x06);
    EXPECT_NE(attribute(bar_row, c.right + 2), 0x06);
    EXPECT_EQ(session.text(bar_row + 1, bar_column, 3), "___");
    EXPECT_EQ(attribute(bar_row + 1, c.right + 1), 0x0E);
    EXPECT_EQ(attribute(bar_row + 2, bar_column), 0x3E);
    EXPECT_FALSE(session.backend().cursor_visible());
  }
  // Key names in 14 on 1, meanings in 15 on 1.
  Session session;
  draw_module_screen(eight::kProfile.screen, colour_settings());
  EXPECT_EQ(session.attribute(24, 6), 0x1E);
  EXPECT_EQ(session.attribute(24, 9), 0x1F);
  EXPECT_EQ(session.attribute(24, 18), 0x1E);
}

TEST(ModuleScreen, BivexKeyNamesAreReversedOnMonochromeOnly) {
  for (Module module : {Module::bivex, Module::eight}) {
    Session session;
    Settings settings = colour_settings();
    settings.colour = false;
    draw_module_screen(testing::profile_of(module).screen, settings);
    EXPECT_EQ(session.text(24, 6, 3), "F1 ");
    EXPECT_EQ(session.attribute(24, 6), module == Module::bivex ? 0x70 : 0x1E);
    EXPECT_EQ(session.attribute(24, 9), 0x1F);  // meanings stay 15 on 1
  }
}

TEST(MessageBox, ShowsTheTextWaitsForOneKeyAndRestoresTheScreen) {
  Session session;
  session.backend().display() = filled_screen();
  const platform::DisplayMemory before = session.backend().display();
  ScreenBuffer buffer{};

  // No key yet: the box is on the screen while it waits.
  ASSERT_TRUE(stopped_in([&] { message_box("Fragment Was Not Found.", buffer); }));
  EXPECT_EQ(session.text(12, 20, 23), "Fragment Was Not Found.");
  EXPECT_EQ(session.text(13, 20, 30), "Hit Any Key To Continue. . . .");
  EXPECT_EQ(session.attribute(12, 20), 0x4E);
  EXPECT_EQ(session.attribute(13, 49), 0x4E);
  EXPECT_EQ(session.text(11, 16, 1), "\xC9");  // double frame round rows 12-13, columns 17-63
  EXPECT_EQ(session.text(14, 64, 1), "\xBC");
  EXPECT_EQ(session.attribute(15, 20), 0x00);  // shadow
  EXPECT_FALSE(session.backend().cursor_visible());

  // One key closes it and is consumed; the next one is left for the form.
  session.backend().display() = before;
  session.backend().type("x");
  session.backend().type("y");
  message_box("Fragment Was Not Found.", buffer);
  EXPECT_EQ(session.backend().display(), before);
  EXPECT_EQ(session.backend().keys_left(), 1u);
  EXPECT_EQ(session.backend().colour(), 0x30);
}

TEST(MessageBox, ListProgramVariantIsLargerWithoutShadow) {
  Session session;
  session.backend().display() = filled_screen();
  const platform::DisplayMemory before = session.backend().display();
  ScreenBuffer buffer{};

  ASSERT_TRUE(stopped_in([&] { large_message_box("That Data Table Doesn't Exist.", buffer); }));
  EXPECT_EQ(session.text(11, 22, 30), "That Data Table Doesn't Exist.");
  EXPECT_EQ(session.text(13, 22, 18), "Hit any key. . . .");
  EXPECT_EQ(session.attribute(11, 22), 0x4E);
  EXPECT_EQ(session.text(9, 19, 1), "\xC9");  // frame round rows 10-15, columns 20-60
  EXPECT_EQ(session.text(16, 61, 1), "\xBC");
  EXPECT_EQ(session.backend().cell(17, 30), before[16 * 80 + 29]);  // no shadow

  session.backend().type(platform::keys::Enter);
  session.backend().display() = before;
  large_message_box("That Data Table Doesn't Exist.", buffer);
  EXPECT_EQ(session.backend().display(), before);
  EXPECT_EQ(session.backend().colour(), 0x30);
}

const std::string_view kHelpLines[] = {"First help line", "Second help line"};

// The help windows of the programs whose profiles live inside them.
constexpr HelpWindowStyle kListHelp{13, 15, 16, 66, 2, 10, 0, 0, "Help",
                                    HelpWindowStyle::Sounds::zout, 15};
constexpr HelpWindowStyle kExportHelp{12, 17, 14, 63, 2, 10, 0, 1, "",
                                      HelpWindowStyle::Sounds::zout, 15};
const HelpWindowStyle& help_window_style(Module module) {
  return testing::profile_of(module).help;
}

struct HelpCase {
  const HelpWindowStyle& style;
  double start_time;
  double timeout;
};

TEST(HelpWindow, ClosesByItselfAfterTheModulesTimeOutAlsoAcrossMidnight) {
  const HelpCase cases[] = {{eight::kProfile.help, 12 * 3600.0, 25},
                            {kExportHelp, 12 * 3600.0, 15},
                            {eight::kProfile.help, 86390, 25},
                            {kExportHelp, 86395, 15}};
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.start_time);
    Session session(c.start_time);
    session.backend().display() = filled_screen();
    const platform::DisplayMemory before = session.backend().display();
    session.backend().type_at(100, "k");  // long after the time-out
    ScreenBuffer buffer{};

    help_window(c.style, kHelpLines, 12, 19, colour_settings(), buffer);

    EXPECT_NEAR(session.backend().elapsed(), c.timeout, 0.1);
    EXPECT_EQ(session.backend().keys_left(), 1u);  // closed without a key
    EXPECT_EQ(session.backend().display(), before);
  }
}

TEST(HelpWindow, KeyClosesItAndIsDiscarded) {
  Session session;
  session.backend().type_at(3, "q");
  ScreenBuffer buffer{};
  help_window(help_window_style(Module::eight), kHelpLines, 10, 17, colour_settings(), buffer);
  EXPECT_NEAR(session.backend().elapsed(), 3, 0.01);
  EXPECT_EQ(session.backend().keys_left(), 0u);
}

TEST(HelpWindow, DrawsTheModulesWindowAndLines) {
  Session session;
  session.backend().set_idle_limit(1);  // stops the wait, so the window can be seen
  ScreenBuffer buffer{};
  ASSERT_TRUE(stopped_in([&] {
    help_window(help_window_style(Module::eight), kHelpLines, 10, 17, colour_settings(), buffer);
  }));
  // Interior 9-16 x 15-65 in 15 on 2, double frame, title on the top edge.
  EXPECT_EQ(session.text(8, 14, 1), "\xC9");
  EXPECT_NE(session.row(8).find("HELP MODE"), std::string::npos);
  EXPECT_EQ(session.text(10, 17, 15), "First help line");
  EXPECT_EQ(session.text(11, 17, 16), "Second help line");
  EXPECT_EQ(session.attribute(10, 17), 0x2F);
}

TEST(HelpWindow, EachModulesGeometryColoursShadowAndTitle) {
  struct Case {
    const HelpWindowStyle& style;
    int top, left, bottom, right;
    std::uint8_t attribute;
    bool shadow;
    std::string title;
    double timeout;
  };
  const Case cases[] = {
      {kListHelp, 13, 15, 16, 66, 0x0A, false, "Help", 15},
      {gridly::kHelp, 12, 17, 14, 63, 0x0A, true, "", 15},
      {kExportHelp, 12, 17, 14, 63, 0x0A, true, "", 15},
      {eight::kProfile.help, 9, 15, 16, 65, 0x2F, true, "HELP MODE", 25},
      {picton::kProfile.help, 10, 15, 14, 66, 0x0A, true, "HELP MODE", 15},
      {bivex::kProfile.help, 9, 15, 16, 65, 0x2F, true, "HELP MODE", 25},
      {markon::kProfile.help, 9, 15, 16, 65, 0x2F, true, "HELP MODE", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top * 100 + c.left);
    Session session;
    session.backend().display() = filled_screen();
    const platform::DisplayMemory before = session.backend().display();
    session.backend().set_idle_limit(1);
    ScreenBuffer buffer{};
    const HelpWindowStyle& style = c.style;
    EXPECT_EQ(style.timeout, c.timeout);
    ASSERT_TRUE(
        stopped_in([&] { help_window(style, {}, c.top, c.left, colour_settings(), buffer); }));

    // Double frame just outside the interior, interior in the window colours.
    EXPECT_EQ(session.text(c.top - 1, c.left - 1, 1), "\xC9");
    EXPECT_EQ(session.text(c.bottom + 1, c.right + 1, 1), "\xBC");
    EXPECT_EQ(session.attribute(c.top, c.left), c.attribute);
    EXPECT_EQ(session.attribute(c.bottom, c.right), c.attribute);
    const std::string top_edge = session.text(c.top - 1, c.left - 1, c.right - c.left + 3);
    if (c.title.empty()) {
      EXPECT_EQ(top_edge.find_first_not_of("\xCD", 1), top_edge.size() - 1) << top_edge;
    } else {
      EXPECT_NE(top_edge.find(c.title), std::string::npos) << top_edge;
    }
    // The shadow: a black band below the window, or the screen as it was.
    const platform::Cell below = session.backend().cell(c.bottom + 2, c.left + 5);
    if (c.shadow) {
      EXPECT_EQ(below.attribute, 0x00);
    } else {
      EXPECT_EQ(below, before[(c.bottom + 1) * 80 + c.left + 4]);
    }
  }
}

TEST(HelpWindow, PlaysTheModulesSoundsOnlyWithSoundOn) {
  struct SoundCase {
    Module module;
    bool sound;
    std::vector<std::vector<platform::ToneStep>> expected;
  };
  const SoundCase cases[] = {
      {Module::eight, true, {oh1_steps(), oh2_steps()}},
      {Module::bivex, true, {oh1_steps(), oh2_steps()}},
      {Module::markon, true, {zout1_steps(), zout2_steps()}},
      {Module::picton, true, {zout1_steps(), zout2_steps()}},
      {Module::eight, false, {}},
  };
  for (const SoundCase& c : cases) {
    Session session;
    session.backend().type("k");
    ScreenBuffer buffer{};
    help_window(help_window_style(c.module), kHelpLines, 10, 17, colour_settings(c.sound), buffer);
    std::vector<std::vector<platform::ToneStep>> played;
    for (const auto& sound : session.backend().sounds()) played.push_back(sound.steps);
    EXPECT_EQ(played, c.expected);
  }
}

TEST(ShellSequence, AnnouncesRunsTheShellAndRestoresTheScreen) {
  for (bool sound : {false, true}) {
    Session session;
    session.backend().display() = filled_screen();
    const platform::DisplayMemory before = session.backend().display();
    ScreenBuffer buffer{};

    shell_sequence(colour_settings(sound), buffer);

    ASSERT_EQ(session.backend().shells().size(), 1u);
    EXPECT_EQ(session.backend().shells()[0], "Quor-5.0 To DOS Shell.   Type EXIT To Return.");
    EXPECT_EQ(session.backend().display(), before);
    std::vector<std::vector<platform::ToneStep>> played;
    for (const auto& s : session.backend().sounds()) played.push_back(s.steps);
    if (sound) {
      EXPECT_EQ(played, (std::vector{zout1_steps(), zout2_steps()}));
    } else {
      EXPECT_TRUE(played.empty());
    }
  }
}

// The shell cannot be started: the user is told in the message box, and
// after a key the screen is as it was before F10.
TEST(ShellSequence, AShellThatCannotStartIsReportedInTheMessageBox) {
  for (bool sound : {false, true}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Session waiting;
    waiting.backend().display() = filled_screen();
    waiting.backend().fail_shell();
    ScreenBuffer buffer{};
    // Stopped at the message box's wait for a key.
    std::optional<ProgramStopped> stopped =
        stopped_in([&] { shell_sequence(colour_settings(sound), buffer); });
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->why, ProgramStopped::Why::script_exhausted);
    EXPECT_EQ(waiting.text(12, 20, 31), "The Shell Could Not Be Started.");
    EXPECT_EQ(waiting.attribute(12, 20), 0x4E);
    EXPECT_EQ(waiting.text(13, 20, 30), "Hit Any Key To Continue. . . .");

    Session session;
    session.backend().display() = filled_screen();
    const platform::DisplayMemory before = session.backend().display();
    session.backend().fail_shell();
    session.backend().type("x");
    EXPECT_FALSE(stopped_in([&] { shell_sequence(colour_settings(sound), buffer); }));
    EXPECT_EQ(session.backend().shells().size(), 1u);
    EXPECT_EQ(session.backend().keys_left(), 0u);
    EXPECT_EQ(session.backend().display(), before);
  }
}

TEST(ShellSequence, TryShellSequenceLeavesTheReportToTheCaller) {
  Session session;
  session.backend().display() = filled_screen();
  const platform::DisplayMemory before = session.backend().display();
  ScreenBuffer buffer{};
  EXPECT_TRUE(try_shell_sequence(colour_settings(false), buffer));
  session.backend().fail_shell();
  EXPECT_FALSE(try_shell_sequence(colour_settings(false), buffer));
  EXPECT_EQ(session.backend().display(), before);
  EXPECT_EQ(session.backend().shells().size(), 2u);
}

TEST(ExitSequence, ClosesFilesClearsTheScreenAndStartsTheMenu) {
  Session session;
  session.write_file("QUOR5.BIN", "");
  session.backend().display() = filled_screen();
  int closed = 0;
  int owner = 0;
  register_open_file(&owner, [&] { ++closed; });

  ProgramStopped stopped = session.run([] { exit_sequence(); });

  EXPECT_EQ(stopped.why, ProgramStopped::Why::handed_over);
  // The menu's file is found whatever the case of its name on disk.
  EXPECT_EQ(std::filesystem::path(stopped.target).filename(), "QUOR5.BIN");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(session.row(12), std::string(80, ' '));
  EXPECT_EQ(session.attribute(12, 40), 0x07);
}

TEST(ExitSequence, MenuThatCannotBeStartedEndsWithAMessage) {
  Session session;
  session.backend().fail_hand_over("No such file or directory");
  session.backend().type(platform::keys::Enter);

  ProgramStopped stopped = session.run([] { exit_sequence(); });

  EXPECT_EQ(stopped.why, ProgramStopped::Why::ended);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(session.row(1).substr(0, 46), "Cannot start quor5.bin: No such file or direct");
  EXPECT_EQ(session.backend().keys_left(), 0u);
}

}  // namespace
}  // namespace quor
