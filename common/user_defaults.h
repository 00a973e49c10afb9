// "user.def": the user's defaults for the chart-calculation programs
// (latitude, longitude, time zone, house number, asteroids, cusps and
// Uranians), seven quoted texts: the defaults editor keeps the file, the
// chart calculation starts from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

inline constexpr int kDefaultCount = 7;
using UserDefaults = std::array<std::string, kDefaultCount>;

inline constexpr std::string_view kUserDefaultsFile = "user.def";
// The values of a first run, and the file they make.
inline const UserDefaults kFirstRunDefaults = {"", "", "", "9", "Y", "Y", "N"};
inline constexpr std::string_view kFirstRunText = "\"\",\"\",\"\",\"9\",\"Y\",\"Y\",\"N\"\r\n";

// The first seven quoted items of the file's text, whether commas or line
// ends separate them; nothing when it holds fewer.
std::optional<UserDefaults> parse_user_defaults(std::string_view text);

// The file as saved: one quoted value a line, each line ending in CR LF.
std::string user_defaults_text(const UserDefaults& values);

// "user.def" of the current directory (in any case); nothing when it is
// missing, not a regular file (a pipe is never waited for), longer than any
// such file could be, or holds fewer than seven items.
std::optional<UserDefaults> read_user_defaults();

}  // namespace quor
