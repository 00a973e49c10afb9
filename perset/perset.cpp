#include "perset/perset.h"

#include <algorithm>
#include <span>

#include "common/config.h"
#include "common/help_windows.h"
#include "common/module.h"
#include "common/runner.h"
#include "common/time_texts.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sound.h"

namespace quor {

namespace {

constexpr FormField kDefaultFields[kDefaultCount] = {
    {7, 19, "Default Latitude: ", 6, "###.##"},
    {9, 18, "Default Longitude: ", 7, "####.##"},
    // The zone as the chart calculation reads it: hours and minutes, or the
    // name of a zone of the zone database.
    {11, 18, "Default Time Zone: ", 30, "\\                            \\"},
    {13, 15, "Default House Number: ", 1, "!"},
    {15, 15, "Default Asteroids YN: ", 1, "!"},
    {17, 19, "Default Cusps YN: ", 1, "!"},
    {19, 16, "Default Uranians YN: ", 1, "!"},
};

// What Enter accepts in each field: a numeric value within a range,
// exactly "Y" or "N", or a time zone.
struct EntryTest {
  enum class Kind { number, yes_no, zone } kind;
  double lowest, highest;
};
constexpr EntryTest kEntryTests[kDefaultCount] = {
    {EntryTest::Kind::number, -66.33, 66.33},
    {EntryTest::Kind::number, -180, 180},
    {EntryTest::Kind::zone, 0, 0},
    {EntryTest::Kind::number, 1, 9},
    {EntryTest::Kind::yes_no, 0, 0},
    {EntryTest::Kind::yes_no, 0, 0},
    {EntryTest::Kind::yes_no, 0, 0},
};

constexpr std::string_view kNotSaved = "The Defaults Could Not Be Saved In user.def.";

constexpr std::string_view kLatitudeHelp[] = {
    "The Default Latitude should be from", "-66.33 to 66.33 denoting geographic",
    "degrees and minutes. Negative value", "latitude  means it  is South of the",
    "Earth's  Equator.  Positive  number", "means  it is  North of the Equator.",
    "Please read the documentation.",
};
constexpr std::string_view kLongitudeHelp[] = {
    "The  Default Longitude should  be a", "number from -180.00 to 180.00. This",
    "is global degrees  and minutes. For", "longitudes East,  enter a  negative",
    "number. For  West, enter a positive", "number. Zero degress  is Greenwich.",
    "Please read the documentation.",
};
constexpr std::string_view kZoneHelp[] = {
    "The Default Time Zone in hours and",   "minutes, HH.MM, from -14.00 to 14.00",
    "West of Greenwich: New York 5, India", "-5.30 (East is negative). Or a zone",
    "name such as EUROPE/LONDON, whose",    "offset with daylight saving is found",
    "when each chart is calculated.",
};
constexpr std::string_view kHouseHelp[] = {
    "The Default House System  Number is", "a number from 1 to 9. For a list of",
    "the  available houses,  hit the  F3", "key. This should be  a house system",
    "that you use the most. For a better", "idea of what  house system to  use,",
    "please read the documentation.",
};
constexpr std::string_view kAsteroidsHelp[] = {
    "The Default Asteroids question must", "be answered with  Y or N. This will",
    "tell Quor-5.0 that  you want to use", "the five major asteroids if this is",
    "set to Y. You may always  change it", "to N  or  Y  when calculating  your",
    "charts. Please see documentation.",
};
constexpr std::string_view kCuspsHelp[] = {
    "If you  wish  to include the  house", "cusps  in  some options, this  will",
    "tell  Quor-5.0 automatically.  This", "setting may always  be changed when",
    "the time comes to  do the  options.", "Only Y or N is allowed here. Please",
    "see the documentation on this.",
};
constexpr std::string_view kUraniansHelp[] = {
    "If you wish to calculate the Trans-", "Neptunian   Placements  (Uranians),",
    "set this to Y.  You may  always by-", "pass  this  setting at  calculation",
    "time. Only Y or N is allowed  here.", "Please see the documentation.",
};
constexpr std::span<const std::string_view> kHelpTexts[kDefaultCount] = {
    kLatitudeHelp, kLongitudeHelp, kZoneHelp, kHouseHelp, kAsteroidsHelp, kCuspsHelp, kUraniansHelp,
};
std::span<const std::string_view> help_lines(int field) { return help_of_field(kHelpTexts, field); }

constexpr std::string_view kHouseSystems[] = {
    "1 - Meridian", "2 - Regiomontanus", "3 - Porphyry", "4 - Equal (Fixed)", "5 - Morinus",
    "6 - Kock",     "7 - Topocentric",   "8 - Campanus", "9 - Placidus",
};
// The nine systems fill rows 8 to 16, the whole height of the shared window; a tenth would need a
// taller one.
constexpr int kHouseRow = 8, kHouseColumn = 26;

constexpr KeyBarItem kKeyBar[] = {{"SPACE ", "- Help  "},
                                  {"F1 ", "- Save"},
                                  {"  F2 ", "- Abort"},
                                  {"  F3 ", "- List Houses"},
                                  {"  F10 ", "- Shell To DOS"}};

// Backspace rewrites the entry and one blank; codes 45 to 96 are text;
// Space is help.
EditRules field_rules(int) {
  return {
      .characters = [](unsigned char code, std::string_view) {
        // In ASCII this range runs from the minus sign through the point, the digits and the
        // capitals. A plus sign (43), a comma (44) and small letters (97 and up) lie outside it.
        // The same rule serves all fields; whether an entry suits its field is decided at Enter.
        return code >= 45 && code <= 96 ? KeyVerdict::accept : KeyVerdict::refuse;
      },
      .space_is_text = false,
      .backspace = EditRules::Backspace::rewrite_with_blank,
  };
}

// Help and the house list share one place on the screen; the field starts
// afresh after either.
constexpr ProgramProfile kProfile{
    .screen = {.top = 4,
               .left = 12,
               .bottom = 19,
               .right = 70,
               .title = "User Defaults",
               .title_column = 34,
               .key_row = 23,
               .key_column = 4,
               .keys = kKeyBar},
    .help = kDefaultsHelpWindow,
    .fields = kDefaultFields,
    .strip = ConfigStrip::none,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 24,
    .resume_after_help = false,
};
constexpr HelpWindowStyle kHouseListWindow =
    as_list_window(kDefaultsHelpWindow, {.foreground = 6, .background = 0});

// A missing, unreadable or short file is made anew with the first-run
// values; where even that fails, the form starts from them all the same.
UserDefaults load_user_defaults() {
  if (auto values = read_user_defaults()) return *values;
  // The result of the write is not tested, because the second read settles the matter: if it fails
  // too, the built-in values are used.
  write_file_atomically(kUserDefaultsFile, kFirstRunText);
  if (auto values = read_user_defaults()) return *values;
  return kFirstRunDefaults;
}

// A zone as the chart calculation reads it: a text with a letter is a
// zone's name (letters, digits, "/", "_" and "-", from a letter on), which
// the calculation looks up; any other is hours and minutes.
bool zone_accepted(std::string_view entry) {
  const auto is_letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (std::ranges::none_of(entry, is_letter)) return zone_hours(entry).has_value();
  if (!is_letter(entry.front())) return false;
  return std::ranges::all_of(entry, [&](char c) {
    return is_letter(c) || (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-';
  });
}

bool entry_accepted(int field, const std::string& entry) {
  const EntryTest& test = kEntryTests[field - 1];
  if (test.kind == EntryTest::Kind::yes_no) return entry == "Y" || entry == "N";
  if (test.kind == EntryTest::Kind::zone) return zone_accepted(entry);
  const double value = numeric_value(entry);
  return value >= test.lowest && value <= test.highest;
}

Next show_house_systems(ProgramState& program, int, const std::string&) {
  help_window(kHouseListWindow, kHouseSystems, kHouseRow, kHouseColumn, program.settings,
              program.buffer);
  return kGoOn;
}

// F1: the values as stored (an entry not yet ended is not saved). The file
// is replaced whole or not at all; a failure keeps the form.
Next save_and_leave(ProgramState& program, int, const std::string&) {
  close_all_files();
  UserDefaults values;
  for (int field = 1; field <= kDefaultCount; ++field)
    values[field - 1] = program.form.value(field);
  // An empty result means success; otherwise the text is dropped in favour of the fixed message.
  // exit_sequence must not return, as nothing else keeps a successful save from running on into
  // the failure message.
  if (write_file_atomically(kUserDefaultsFile, user_defaults_text(values)).empty()) {
    exit_sequence();
  }
  message_box(kNotSaved, program.buffer);
  return kGoOn;
}

// Enter: an entry out of range is dropped with the error sound; the form
// moves on either way. Moving with the other keys stores the entry untested.
Next enter_value(ProgramState& program, int field, const std::string& entry) {
  // Enter on an untouched field gives an empty entry, which keeps the stored value and makes no
  // sound. Typing 200 as the longitude sounds the error and keeps the old value too, and both
  // cases go on to the next field.
  if (!entry.empty()) {
    if (entry_accepted(field, entry)) {
      program.form.value(field) = entry;
    } else {
      FWEET();
    }
  }
  move_from_field(program.form, field, Move::next);
  return kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help}, {keys::F3, show_house_systems}, {keys::F10, open_shell},
    {keys::Enter, enter_value},     {keys::F1, save_and_leave},     {keys::F2, leave_program},
};

// The counterpart of the loop in save_and_leave: values[0] belongs to field 1 in both, so a change
// to one mapping must be made in the other.
void start_values(ProgramState& program) {
  const UserDefaults values = load_user_defaults();
  for (int field = 1; field <= kDefaultCount; ++field)
    program.form.value(field) = values[field - 1];
}

}  // namespace

void run_perset() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
