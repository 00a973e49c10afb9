// GRIDLY, the table editor: the screen, help window and one field of its
// first form.
#pragma once

#include <span>
#include <string_view>

#include "common/help_windows.h"
#include "common/profile.h"

namespace quor::gridly {

inline constexpr KeyBarItem kKeyBar[] = {
    {"F1 ", "- Load Table  "}, {"F2 ", "- Exit   "}, {"F10 ", "- Shell To DOS"}};

inline constexpr ModuleScreen kScreen{.top = 9,
                                      .left = 10,
                                      .bottom = 16,
                                      .right = 70,
                                      .title = "Edit Data Table",
                                      .title_column = 32,
                                      .key_row = 23,
                                      .key_column = 17,
                                      .keys = kKeyBar};
inline constexpr HelpWindowStyle kHelp = kSmallHelpWindow;

// The table name: seven characters, shown eight wide.
inline constexpr FormField kFields[] = {
    {12, 26, "Data Table: ", 7, "\\      \\"},
};

inline constexpr std::string_view kTableHelp[] = {
    "Enter here the Data Table to alter.   If it",
    "does not exist  you will  get an error.  Do",
    "NOT include the file extention .DAT",
};

inline std::span<const std::string_view> help_lines(int) { return kTableHelp; }

// Space opens the help; the name takes digits, ":" and capitals.
inline EditRules field_rules(int) { return {.space_is_text = false}; }

inline constexpr ProgramProfile kProfile{
    .screen = kScreen,
    .help = kHelp,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 12,
    .help_column = 19,
    .resume_after_help = true,
};

}  // namespace quor::gridly
