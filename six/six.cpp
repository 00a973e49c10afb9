#include "six/six.h"

#include <algorithm>

#include "atlas/place_dialog.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sign.h"
#include "lib/sound.h"
#include "lib/window.h"
#include "six/profile.h"

namespace quor::six {

// The program's constant tables (screen, fields, help, house list) are in
// six/profile.h.

// --- Defaults ----------------------------------------------------------------

UserDefaults read_user_defaults() { return quor::read_user_defaults().value_or(kFirstRunDefaults); }

// Each field number is lowered by one because FormValues starts at index 0. Fields not assigned
// here keep the value a new FormValues gives them.
FormValues start_values(const UserDefaults& defaults, std::string_view default_table) {
  FormValues values;
  values[kZoneField - 1] = defaults[2];
  values[kLongitudeField - 1] = defaults[1];
  values[kLatitudeField - 1] = defaults[0];
  const std::string& house = defaults[3];
  // The length is tested first, so house[0] is read only from a one-character text. "4" is kept,
  // while "0", "12" and an empty text become "9".
  values[kHouseField - 1] = house.size() == 1 && house[0] >= '1' && house[0] <= '9' ? house : "9";
  values[kZodiacField - 1] = "T";
  values[kTableField - 1] = std::string(default_table);
  return values;
}

// --- Calculation and record ----------------------------------------------------

std::optional<Refusal> calculation_refusal(const ChartPositions& positions) {
  using Outcome = ChartPositions::Outcome;
  switch (positions.outcome) {
    case Outcome::calculated:
      return std::nullopt;
    case Outcome::ephemeris_missing:
      return Refusal{0, std::string(kEphemerisMissing)};
    case Outcome::outside_ephemeris:
      return Refusal{kYearField, std::string(kOutsideEphemeris)};
    case Outcome::essential_failed:
      break;
  }
  for (int placement : positions.failed) {
    if (placement == kAscendant) return Refusal{kHouseField, std::string(kHousesFailed)};
  }
  return Refusal{kTimeField, std::string(kEssentialFailed)};
}

SaveResult append_chart(const std::string& file_name, const ChartRecord& chart) {
  const Appending appending = AppendChart(file_name, chart);
  return {appending.ok(), appending.number, appending.reason};
}

// --- Screen texts --------------------------------------------------------------

std::array<std::string, 4> result_heading(const BirthData& data) {
  std::array<std::string, 4> heading;
  heading[0] = remove_trailing_blanks(data.name);
  heading[1] = print_using("##/##/####", {data.month, data.day, data.year}) + "  " +
               calculation::clock_text(data.clock);
  if (!data.zone_name.empty()) heading[1] += "  " + data.zone_name;
  heading[2] = "Zone " + calculation::zone_words(data.zone) + ", UT " +
               calculation::universal_time_text(data);
  heading[3] = "Longitude " + print_using("####.##", {data.longitude_typed}) + "  Latitude " +
               print_using("###.##", {data.latitude_typed}) + "  " +
               std::string(kHouseSystems[data.house_system - 1].name) + "  " +
               (data.sidereal ? "Sidereal (Lahiri)" : "Tropical");
  return heading;
}

// Each name brings its own leading space, so the parts join without a separator. A failed
// ascendant stands for the houses as a whole.
std::string failure_line(const ChartPositions& positions) {
  std::string line;
  for (int placement : positions.failed) {
    if (placement == kAscendant) {
      line += " Houses";
    } else {
      line += " " + std::string(kPlacementNames[placement]);
    }
  }
  return line.empty() ? line : "Not Calculated:" + line;
}

std::string placement_cell(const ChartRecord& chart, int placement) {
  std::string cell(kPlacementNames[placement]);
  const float longitude = chart.Placement[placement];
  if (longitude > 0) {
    cell += " " + print_using("###.##", {longitude}) + " " + sign_of(longitude);
    // The range test must come first: RetroFlag has one character for each body and none for the
    // placements above them.
    const bool retrograde = placement <= kBodyCount && chart.RetroFlag[placement - 1] == 'R';
    cell += retrograde ? " R" : "  ";
  } else {
    // Sixteen blanks match the width of the number, sign and flag, so the cell covers the same
    // screen area with or without a value.
    cell += std::string(16, ' ');
  }
  return cell;
}

}  // namespace quor::six

// --- The program -------------------------------------------------------------

namespace quor::six {

namespace {

// What one run hands to the next: the user's switches, and after a saved
// chart the values the next chart of a family keeps.
struct SixMemory {
  Switches switches;
  std::optional<FormValues> kept;
};
SixMemory memory;

// Entries not listed here start afresh for the next chart.
constexpr int kKeptFields[] = {kZoneField,  kLongitudeField, kLatitudeField,
                               kHouseField, kZodiacField,    kTableField};

// Where the result screen shows the placements: bodies 1 to 12, 13 to 24
// and the points 25 to 32, one column each.
constexpr int kResultFirstRow = 9;
// Columns 24 apart leave a gap of five between cells of 19 characters; the last ends at 73, inside
// the box.
constexpr int kResultColumns[3] = {7, 31, 55};
// The result box's interior; its shadow falls two columns to the left.
constexpr int kResultTop = 4, kResultLeft = 6, kResultBottom = 20, kResultRight = 75;
constexpr int kResultWidth = kResultRight - kResultLeft + 1;
constexpr int kPromptRow = 23, kPromptColumn = 4;

// The defaults, and after a saved chart the place, zone, houses, zodiac
// and table of that chart.
void fill_start_values(ProgramState& state) {
  // The defaults are read again at each filling, so an edited file takes effect with the next
  // form.
  const UserDefaults defaults = read_user_defaults();
  memory.switches = switches_of(defaults);
  // A missing configuration leaves zero bytes for the table: no name.
  std::string table = state.settings.config.DefaultTable;
  std::erase(table, '\0');
  FormValues values = start_values(defaults, table);
  // The kept values overwrite the defaults and are then dropped. They serve one form only, unless
  // that one is saved too.
  if (memory.kept) {
    for (int field : kKeptFields) values[field - 1] = (*memory.kept)[field - 1];
    memory.kept.reset();
  }
  for (int field = 1; field <= kFieldCount; ++field) state.form.value(field) = values[field - 1];
}

Next show_house_list(ProgramState& state, int, const std::string&) {
  help_window(kHouseListWindow, kHouseList, kHouseRow, kHouseColumn, state.settings, state.buffer);
  return resume_in(15, 5);
}

// Back to a field of the form without a message.
Next back_to_field(ProgramState& state, int field) {
  state.form.current = field;
  return kGoOn;
}

void write_centred(std::string_view text, int row, int attribute) {
  // A text of 30 characters in the 70 columns starts at 6 + 20 = 26. The size becomes an int
  // before the subtraction, since an unsigned result would wrap for a longer text; such a text
  // starts at the left edge and is cut to the width.
  const int column = kResultLeft + std::max(0, (kResultWidth - static_cast<int>(text.size())) / 2);
  FASTPRT(text.substr(0, kResultWidth), row, column, attribute);
}

void show_result(const BirthData& data, const ChartPositions& positions, const ChartRecord& chart) {
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  MAKEWIND(kResultTop, kResultLeft, kResultBottom, kResultRight, 0, 15, 3, 0, 1, "");
  const auto heading = result_heading(data);
  write_centred(heading[0], 4, attribute_of(14, 3));
  for (int line = 1; line <= 3; ++line) write_centred(heading[line], 4 + line, attribute_of(0, 3));
  const std::string failures = failure_line(positions);
  if (!failures.empty()) write_centred(failures, 8, attribute_of(4, 3));
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    const int column = placement <= 12 ? 0 : placement <= 24 ? 1 : 2;
    const int row = kResultFirstRow + (placement - 1) % 12;
    FASTPRT(placement_cell(chart, placement), row, kResultColumns[column], attribute_of(0, 3));
  }
}

// A question on the prompt row, answered by one of its letters (either
// case): the letter's index. Enter and Esc give their answers where the
// question has them (-1: refused like any other key).
struct Answers {
  std::string_view letters;
  int enter = -1, escape = -1;
};
int ask(std::string_view question, const Answers& answers) {
  FASTPRT(std::string(78, ' '), kPromptRow, 2, attribute_of(15, 1));
  FASTPRT(question, kPromptRow, kPromptColumn, attribute_of(15, 1));
  for (;;) {
    const Key key = wait_key();
    for (std::size_t answer = 0; answer < answers.letters.size(); ++answer) {
      const char upper = answers.letters[answer];
      if (key == Key(upper) || key == Key(static_cast<char>(upper - 'A' + 'a'))) {
        return static_cast<int>(answer);
      }
    }
    if (key == keys::Enter && answers.enter >= 0) return answers.enter;
    if (key == keys::Escape && answers.escape >= 0) return answers.escape;
    FWEET();
  }
}

// Y or y saves, N or n goes back to the form.
bool confirm_save(const std::string& file_name) {
  return ask("Save In " + file_name + "? [Y/n]", {"YN"}) == 0;
}

// The questions before a calculation, asked over the form's key bar, which
// comes back afterwards.
int ask_on_form(std::string_view question, const Answers& answers) {
  ScreenBuffer form_screen;
  SAVESCRN(2, form_screen);
  const int answer = ask(question, answers);
  RESTSCRN(2, form_screen);
  return answer;
}
constexpr Answers kFarAnswers{"YN", 1, 1};       // Enter and Esc: no
constexpr Answers kReadingAnswers{"DS", -1, 2};  // Esc: back to the form

// F3: the atlas in the zone, longitude and latitude fields, the house
// list everywhere else.
Next show_list(ProgramState& state, int field, const std::string& entry) {
  if (!is_place_field(field)) return show_house_list(state, field, entry);
  return atlas::find_place_for_form(state, {kZoneField, kLongitudeField, kLatitudeField},
                                    {calculation::kLatitudeLimit, calculation::kLatitudeForm});
}

// F1, from any field: the entry typed there is kept, the birth data are
// checked, the chart is calculated and shown, and saved when the user
// wants it.
Next calculate(ProgramState& state, int field, const std::string& entry) {
  Form& form = state.form;
  store_entry(form, field, entry);
  unhighlight_field(form, field);
  Checked checked = check_birth_data(form_values<kFieldCount>(form), calculation::kZoneDatabase);
  if (checked.occurs_twice) {
    const int answer = ask_on_form(calculation::kDaylightQuestion, kReadingAnswers);
    if (answer == 2) return back_to_field(state, kTimeField);
    const Reading reading = answer == 0 ? Reading::daylight : Reading::standard;
    checked = check_birth_data(form_values<kFieldCount>(form), calculation::kZoneDatabase, reading);
  }
  if (!checked.data) return refuse_value(state, checked.refusal);
  const BirthData& data = *checked.data;
  if (calculation::zone_far_from_longitude(data.zone, -data.east_longitude) &&
      ask_on_form(calculation::kZoneFarQuestion, kFarAnswers) != 0) {
    return back_to_field(state, kZoneField);
  }
  const ChartPositions positions = calculate_positions(chart_request(data, memory.switches));
  if (const auto refusal = calculation_refusal(positions)) return refuse_value(state, *refusal);
  const ChartRecord chart = chart_record(data, positions);
  const std::string file_name = TableFileName(state.settings.config.DataPath, data.table);

  ScreenBuffer form_screen;
  SAVESCRN(2, form_screen);
  show_result(data, positions, chart);
  const bool wanted = confirm_save(file_name);
  const SaveResult saved = wanted ? append_chart(file_name, chart) : SaveResult{};
  close_all_files();
  if (wanted && !saved.saved) message_box(kNotSaved, state.buffer);
  if (!saved.saved) {
    RESTSCRN(2, form_screen);
    COLOR(0, 3);
    form.current = field;
    return kGoOn;
  }
  message_box(std::string(kSavedAs) + number_text(saved.number) + ".", state.buffer);
  memory.kept = form_values<kFieldCount>(form);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, calculate},       {keys::F2, leave_program},      {keys::F3, show_list},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

// The memory is cleared first, so nothing kept in an earlier call reaches the first form. Both
// preparations must precede run_program, which uses the key table and start values given here.
void run_six() {
  memory = SixMemory{};
  reopen_ephemeris();
  run_program(kProfile, kKeys, fill_start_values);
}

}  // namespace quor::six
