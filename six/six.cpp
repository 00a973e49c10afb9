#include "six/six.h"

#include <algorithm>

#include "common/data_table.h"
#include "common/form.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/runner.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sign.h"
#include "lib/sound.h"
#include "lib/window.h"
#include "six/profile.h"
#include "six/time_zone.h"

namespace quor::six {

// The program's constant tables (screen, fields, help, house list) are in
// six/profile.h.

// --- Defaults ----------------------------------------------------------------

namespace {

constexpr float kPresentZero = 0.00001f;

bool switch_on(std::string_view value) { return value == "Y" || value == "y"; }

}  // namespace

UserDefaults read_user_defaults() {
  return quor::read_user_defaults().value_or(kFirstRunDefaults);
}

Switches switches_of(const UserDefaults& defaults) {
  return {switch_on(defaults[4]), switch_on(defaults[5]), switch_on(defaults[6])};
}

FormValues start_values(const UserDefaults& defaults, std::string_view default_table) {
  FormValues values;
  values[kZoneField - 1] = defaults[2];
  values[kLongitudeField - 1] = defaults[1];
  values[kLatitudeField - 1] = defaults[0];
  const std::string& house = defaults[3];
  values[kHouseField - 1] = house.size() == 1 && house[0] >= '1' && house[0] <= '9' ? house : "9";
  values[kZodiacField - 1] = "T";
  values[kTableField - 1] = std::string(default_table);
  return values;
}

// --- Calculation and record ----------------------------------------------------

ChartRequest chart_request(const BirthData& data, const Switches& switches) {
  ChartRequest request;
  request.julian_day = data.julian_day();
  request.east_longitude = data.east_longitude;
  request.latitude = data.latitude;
  request.house_system = data.house_system;
  request.sidereal = data.sidereal;
  request.asteroids = switches.asteroids;
  request.uranians = switches.uranians;
  request.cusps = switches.cusps;
  return request;
}

ChartRecord chart_record(const BirthData& data, const ChartPositions& positions) {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text(data.name, kNameWidth);
  const RecordDate date = record_date(data);
  chart.Year = static_cast<std::int16_t>(date.year);
  chart.Month = static_cast<std::int16_t>(date.month);
  chart.Day = static_cast<std::int16_t>(date.day);
  chart.Time = static_cast<float>(date.hours);
  chart.Longitude = data.longitude_typed;
  chart.Latitude = data.latitude_typed;
  chart.ChartType = "G";
  chart.HouseSystem = fit_text(kHouseSystems[data.house_system - 1].name, kHouseSystemWidth);
  chart.Zone = static_cast<float>(data.zone);
  const auto& calculated = positions.calculated;
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    if (!calculated[placement]) continue;
    const float longitude = reduce360(static_cast<float>(positions.placement[placement]));
    chart.Placement[placement] = longitude > 0 ? longitude : kPresentZero;
  }
  chart.Aux1 = data.julian_day();
  chart.RetroFlag = std::string(kBodyCount, ' ');
  for (int body = 1; body <= kBodyCount; ++body) {
    if (!calculated[body]) continue;
    chart.BodyAux[body] = static_cast<float>(positions.speed[body]);
    if (positions.speed[body] < 0) chart.RetroFlag[body - 1] = 'R';
  }
  chart.Aux2 = data.sidereal ? positions.ayanamsa : 0.0;
  chart.Aux3 = positions.armc;
  return chart;
}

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
  SaveResult result;
  TableOpening opening = OpenTable(file_name);
  using Result = TableOpening::Result;
  if (opening.result == Result::missing || opening.result == Result::empty_deleted) {
    // A new table appears complete with its first chart, or not at all.
    const RecordBytes bytes = encode_chart(chart);
    result.reason = write_file_atomically(
        file_name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    result.saved = result.reason.empty();
    result.number = result.saved ? 1 : 0;
    return result;
  }
  if (!opening.ok()) {
    result.reason = opening.reason.empty() ? "no complete chart in " + file_name : opening.reason;
    return result;
  }
  DataTable& table = opening.table;
  const int number = table.count() + 1;
  if (!table.writable()) {
    result.reason = table.file_name() + " is read-only";
  } else if (table.write(number, chart)) {
    result.saved = true;
    result.number = number;
  } else {
    result.reason = "the write to " + table.file_name() + " failed";
  }
  table.close();
  return result;
}

// --- Screen texts --------------------------------------------------------------

namespace {

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// 09:15:45
std::string clock_text(int seconds) {
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

}  // namespace

std::array<std::string, 3> result_heading(const BirthData& data) {
  std::array<std::string, 3> heading;
  heading[0] = remove_trailing_blanks(data.name);
  std::string zone = print_using("###.##", {data.zone});
  if (!data.zone_name.empty()) zone += " (" + data.zone_name + ")";
  heading[1] = print_using("##/##/####", {data.month, data.day, data.year}) + "  " +
               clock_text(data.clock) + "  Zone " + zone;
  heading[2] = "Longitude " + print_using("####.##", {data.longitude_typed}) + "  Latitude " +
               print_using("###.##", {data.latitude_typed}) + "  " +
               std::string(kHouseSystems[data.house_system - 1].name) + "  " +
               (data.sidereal ? "Sidereal (Lahiri)" : "Tropical");
  return heading;
}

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
    const bool retrograde = placement <= kBodyCount && chart.RetroFlag[placement - 1] == 'R';
    cell += retrograde ? " R" : "  ";
  } else {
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

constexpr int kKeptFields[] = {kZoneField,  kLongitudeField, kLatitudeField,
                               kHouseField, kZodiacField,    kTableField};

// Where the result screen shows the placements: bodies 1 to 12, 13 to 24
// and the points 25 to 32, one column each.
constexpr int kResultFirstRow = 9;
constexpr int kResultColumns[3] = {7, 31, 55};
// The result box's interior; its shadow falls two columns to the left.
constexpr int kResultTop = 4, kResultLeft = 6, kResultBottom = 20, kResultRight = 75;
constexpr int kResultWidth = kResultRight - kResultLeft + 1;
constexpr int kPromptRow = 23, kPromptColumn = 4;

FormValues form_values(const Form& form) {
  FormValues values;
  for (int field = 1; field <= kFieldCount; ++field) values[field - 1] = form.value(field);
  return values;
}

// The defaults, and after a saved chart the place, zone, houses, zodiac
// and table of that chart.
void fill_start_values(ProgramState& state) {
  const UserDefaults defaults = read_user_defaults();
  memory.switches = switches_of(defaults);
  // A missing configuration leaves zero bytes for the table: no name.
  std::string table = state.settings.config.DefaultTable;
  std::erase(table, '\0');
  FormValues values = start_values(defaults, table);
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

Next refuse(ProgramState& state, const Refusal& refusal, int field) {
  message_box(refusal.message, state.buffer);
  state.form.current = refusal.field != 0 ? refusal.field : field;
  return kGoOn;
}

void write_centred(std::string_view text, int row, int attribute) {
  const int column = kResultLeft + std::max(0, (kResultWidth - static_cast<int>(text.size())) / 2);
  FASTPRT(text.substr(0, kResultWidth), row, column, attribute);
}

void show_result(const BirthData& data, const ChartPositions& positions, const ChartRecord& chart) {
  MAKEWIND(2, 2, 24, 79, 2, 15, 1, 0, 0, "");
  MAKEWIND(kResultTop, kResultLeft, kResultBottom, kResultRight, 0, 15, 3, 0, 1, "");
  const auto heading = result_heading(data);
  write_centred(heading[0], 4, attribute_of(14, 3));
  write_centred(heading[1], 5, attribute_of(0, 3));
  write_centred(heading[2], 6, attribute_of(0, 3));
  const std::string failures = failure_line(positions);
  if (!failures.empty()) write_centred(failures, 7, attribute_of(4, 3));
  for (int placement = 1; placement <= kPlacementCount; ++placement) {
    const int column = placement <= 12 ? 0 : placement <= 24 ? 1 : 2;
    const int row = kResultFirstRow + (placement - 1) % 12;
    FASTPRT(placement_cell(chart, placement), row, kResultColumns[column], attribute_of(0, 3));
  }
}

// Y or y saves, N or n goes back to the form; other keys are refused.
bool confirm_save(const std::string& file_name) {
  FASTPRT(std::string(78, ' '), kPromptRow, 2, attribute_of(15, 1));
  FASTPRT("Save In " + file_name + "? [Y/n]", kPromptRow, kPromptColumn, attribute_of(15, 1));
  for (;;) {
    const Key key = wait_key();
    if (key == Key('Y') || key == Key('y')) return true;
    if (key == Key('N') || key == Key('n')) return false;
    FWEET();
  }
}

// F1, from any field: the entry typed there is kept, the birth data are
// checked, the chart is calculated and shown, and saved when the user
// wants it.
Next calculate(ProgramState& state, int field, const std::string& entry) {
  Form& form = state.form;
  store_entry(form, field, entry);
  unhighlight_field(form, field);
  const Checked checked = check_birth_data(form_values(form), kZoneDatabase);
  if (!checked.data) return refuse(state, checked.refusal, field);
  const BirthData& data = *checked.data;
  const ChartPositions positions = calculate_positions(chart_request(data, memory.switches));
  if (const auto refusal = calculation_refusal(positions)) return refuse(state, *refusal, field);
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
  memory.kept = form_values(form);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, calculate},       {keys::F2, leave_program},      {keys::F3, show_house_list},
    {keys::F4, show_field_help}, {keys::Space, show_field_help}, {keys::F10, open_shell},
};

}  // namespace

void run_six() {
  memory = SixMemory{};
  reopen_ephemeris();
  run_program(kProfile, kKeys, fill_start_values);
}

}  // namespace quor::six
