// GRIDLY, the table editor: the screen and help window of its first form.
#pragma once

#include "common/profile.h"

namespace quor::gridly {

inline constexpr KeyBarItem kKeyBar[] = {
    {"F1 ", "- Load Table  "}, {"F2 ", "- Exit   "}, {"F10 ", "- Shell To DOS"}};

inline constexpr ModuleScreen kScreen{9, 10, 16, 70, "Edit Data Table", 32, 23, 17, kKeyBar};
inline constexpr HelpWindowStyle kHelp{12, 17, 14, 63, 2, 10, 0, 1, "", HelpWindowStyle::Sounds::zout,
                                       15};

}  // namespace quor::gridly
