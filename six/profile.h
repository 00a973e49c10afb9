// SIX, chart calculation: its screen, form, help and house list as the
// framework takes them.
#pragma once

#include <span>
#include <string_view>

#include "calculation/form_characters.h"
#include "common/help_windows.h"
#include "common/profile.h"
#include "six/birth_data.h"

namespace quor::six {

// One field a row; the prompts end in column 37 so that every value starts
// in column 38, but for the zone's longer prompt, whose value starts in
// column 40 (its 30 characters end inside the box).
inline constexpr FormField kFields[kFieldCount] = {
    {9, 26, "Chart Name: ", 30, "\\                            \\"},
    {10, 31, "Month: ", 2, "\\\\"},
    {11, 33, "Day: ", 2, "\\\\"},
    {12, 32, "Year: ", 4, "\\  \\"},
    {13, 16, "Local Time (HH.MMSS): ", 7, "\\     \\"},
    {14, 13, "Time Zone (HH.MM or name): ", 30, "\\                            \\"},
    {15, 18, "Longitude (DDD.MM): ", 7, "\\     \\"},
    {16, 20, "Latitude (DD.MM): ", 6, "\\    \\"},
    {17, 18, "House System (1-9): ", 1, "!"},
    {18, 26, "Zodiac T/S: ", 1, "!"},
    {19, 26, "Data Table: ", 8, "\\      \\"},
};

// These texts only label the keys; their actions are in kKeys in six/six.cpp, so a changed key
// needs both. Set end to end the five items take 74 characters, which from key column 4 reach
// column 77.
inline constexpr KeyBarItem kKeyBar[] = {{"F1 ", "- Calculate"},
                                         {"  F2 ", "- Exit"},
                                         {"  F3 ", "- List Houses"},
                                         {"  F4 ", "- Help"},
                                         {"  F10 ", "- Shell To DOS"}};
// In the zone, longitude and latitude fields F3 finds the place in the
// atlas.
inline constexpr KeyBarItem kPlaceKeyBar[] = {{"F1 ", "- Calculate"},
                                              {"  F2 ", "- Exit"},
                                              {"  F3 ", "- Find Place"},
                                              {"  F4 ", "- Help"},
                                              {"  F10 ", "- Shell To DOS"}};
// show_list asks the same question to choose between the atlas and the house list, so the key bar
// and F3 agree as long as both go through this function.
constexpr bool is_place_field(int field) {
  return field == kZoneField || field == kLongitudeField || field == kLatitudeField;
}
// The span points into one of the two constant arrays above, so it stays valid after the return.
constexpr std::span<const KeyBarItem> keys_of_field(int field) {
  if (is_place_field(field)) return kPlaceKeyBar;
  return kKeyBar;
}

// The label takes every code from the blank to "`", as the table editor's
// label cell does.
inline KeyVerdict name_characters(unsigned char code, std::string_view) {
  // Capitals, digits and common punctuation pass: "A" is 65. Small letters start at 97 and are
  // refused, as is every code from 128 up, because the code is unsigned.
  return code >= 32 && code <= 96 ? KeyVerdict::accept : KeyVerdict::refuse;
}
// The place, zone and house fields take what every chart form's take.
using calculation::house_characters;
using calculation::number_characters;
using calculation::zone_characters;
// Only the capitals pass, and the text already typed plays no part in the verdict.
inline KeyVerdict zodiac_characters(unsigned char code, std::string_view) {
  return code == 'T' || code == 'S' ? KeyVerdict::accept : KeyVerdict::refuse;
}

// Space is text in the name and opens help everywhere else.
inline EditRules field_rules(int field) {
  EditRules rules;
  rules.space_is_text = field == kNameField;
  // Only fields with a character set of their own have a case.
  switch (field) {
    case kNameField:
      rules.characters = name_characters;
      break;
    case kZoneField:
      rules.characters = zone_characters;
      break;
    case kHouseField:
      rules.characters = house_characters;
      break;
    case kZodiacField:
      rules.characters = zodiac_characters;
      break;
    case kTableField:
      rules.characters = standard_characters;
      break;
    // Month, day, year, time, longitude and latitude come here. A new field that takes letters
    // needs its own case, or it gets the number rule.
    default:
      rules.characters = number_characters;
      break;
  }
  return rules;
}

// In these help arrays each string is one line of text. A comma lost between two strings would
// still compile and join them into one line.
inline constexpr std::string_view kNameHelp[] = {
    "The Chart Name is the label of the",  "chart in the data table, up to 30",
    "characters; letters are stored as",   "capitals. Choose a name you will",
    "find again with the Find key of the", "other options.",
};
inline constexpr std::string_view kMonthHelp[] = {
    "The Month of birth, a number from",
    "1 for January to 12 for December.",
};
inline constexpr std::string_view kDayHelp[] = {
    "The Day of the month of birth, from",
    "1 to the last day of that month.",
    "The 29th of February is accepted in",
    "leap years only.",
};
// The range is only told here, not enforced. When the files do not reach the date,
// calculation_refusal sends the user back to this field.
inline constexpr std::string_view kYearHelp[] = {
    "The Year of birth in four digits,",
    "from 1800 to 2399: the years the",
    "ephemeris files cover.",
};
// The digits after the point go in pairs: 9.1545 is 9 h 15 min 45 s, not a decimal fraction. A
// clock time that occurs twice makes calculate ask which reading is meant.
inline constexpr std::string_view kTimeHelp[] = {
    "The Local Time of birth as hours,",   "minutes and seconds, HH.MMSS: for",
    "9:15:45 AM type 9.1545, for 9:15 PM", "type 21.15. Midnight is 0.00 at the",
    "start of the day, 24.00 at its end.", "Take the time the clocks showed,",
    "daylight saving included.",
};
// West is positive, so the zone is what is added to local time to get Universal Time: 9:00 in New
// York with zone 5 is 14:00.
inline constexpr std::string_view kZoneHelp[] = {
    "The Time Zone in hours and minutes,", "HH.MM, West of Greenwich: New York",
    "5, Paris -1, India -5.30 (East is",   "negative). Or a zone name such as",
    "EUROPE/LONDON, whose offset with",    "daylight saving is found for the",
    "birth; F3 finds the birth place.",
};
// The form counts West as positive, while ChartRequest holds east_longitude: New York, typed
// 74.00, is -74 there. The sign must be turned exactly once on the way.
inline constexpr std::string_view kLongitudeHelp[] = {
    "The Longitude of the birth place in", "degrees and minutes, DDD.MM, from",
    "-180.00 to 180.00. West is positive", "and East negative: New York 74.00,",
    "Paris -2.20. Zero is Greenwich.",     "F3 finds the birth place.",
};
// The part after the point is minutes: 66.33 is 66 degrees 33 minutes, or 66.55 degrees. Beyond
// the polar circles systems such as Placidus cannot give all cusps.
inline constexpr std::string_view kLatitudeHelp[] = {
    "The Latitude of the birth place in",
    "degrees and minutes, DD.MM, from",
    "-66.33 to 66.33. North is positive",
    "and South negative: London 51.30,",
    "Sydney -33.52.",
    "F3 finds the birth place.",
};
// The number less 1 is the index into kHouseSystems, so 9 is Placidus. start_values puts 9 here
// when the default is not a single digit from 1 to 9.
inline constexpr std::string_view kHouseHelp[] = {
    "The House System number, 1 to 9.",
    "Hit F3 for the list of the house",
    "systems. It starts as the default",
    "of the User Defaults option.",
};
inline constexpr std::string_view kZodiacHelp[] = {
    "T for the Tropical zodiac, counted",
    "from the vernal equinox, or S for",
    "the Sidereal zodiac of the fixed",
    "stars (Lahiri ayanamsa).",
};
inline constexpr std::string_view kTableHelp[] = {
    "The Data Table that receives the",
    "chart, without the extension .DAT.",
    "A table that does not exist yet is",
    "created with this chart as number 1.",
};
// The order must be that of the field numbers. A missing entry would compile as an empty span, and
// two swapped ones would show the wrong help.
inline constexpr std::span<const std::string_view> kHelpLines[kFieldCount] = {
    kNameHelp,      kMonthHelp,    kDayHelp,   kYearHelp,   kTimeHelp,  kZoneHelp,
    kLongitudeHelp, kLatitudeHelp, kHouseHelp, kZodiacHelp, kTableHelp,
};
inline std::span<const std::string_view> help_lines(int field) {
  // Fields count from 1, so field 1 reads index 0. Any number outside the form gives no lines
  // instead of a read past the array.
  if (field < 1 || field > kFieldCount) return {};
  return kHelpLines[field - 1];
}

// The house systems as the defaults program lists them under F3.
inline constexpr std::string_view kHouseList[] = {
    "1 - Meridian", "2 - Regiomontanus", "3 - Porphyry", "4 - Equal (Fixed)", "5 - Morinus",
    "6 - Kock",     "7 - Topocentric",   "8 - Campanus", "9 - Placidus",
};
// show_house_list passes this position itself; help_row and help_column in kProfile do not move
// the list.
inline constexpr int kHouseRow = 8, kHouseColumn = 26;

// Help on each field, and the house list, share the window of the defaults
// programs.
inline constexpr HelpWindowStyle kHouseListWindow =
    as_list_window(kDefaultsHelpWindow, {.foreground = 6, .background = 0});

// The field rows 9 to 19 must stay between top and bottom. Key row 23 is also the row where ask
// writes its questions, which is why ask_on_form saves and restores the screen. The initializers
// must keep the order in which the members are declared.
inline constexpr ProgramProfile kProfile{
    .screen = {.top = 6,
               .left = 12,
               .bottom = 20,
               .right = 70,
               .title = "Calculate A Chart",
               .title_column = 33,
               .key_row = 23,
               .key_column = 4,
               .keys = kKeyBar,
               .keys_of_field = keys_of_field},
    .help = kDefaultsHelpWindow,
    .fields = kFields,
    .strip = ConfigStrip::all,
    .field_rules = field_rules,
    .help_lines = help_lines,
    .help_row = 9,
    .help_column = 24,
    .resume_after_help = true,
};

}  // namespace quor::six
