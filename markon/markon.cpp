#include "markon/markon.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/config.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/line_editor.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/result_keys.h"
#include "common/runner.h"
#include "common/texts.h"
#include "housegrid/house_grid.h"
#include "housegrid/printing.h"
#include "housegrid/report.h"
#include "lib/console.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sound.h"
#include "lib/window.h"
#include "markon/profile.h"

namespace quor {

// ---------------------------------------------------------------------------
// The program's constants.

// One significator a line, in the order the menu counts them.
// clang-format off
const std::array<Significator, kSignificators> kSignificatorLabels = {{
    {"[Natal     ]", "[Natal Ascendant Chart ]"},
    {"[Solar     ]", "[Solar Significator    ]"},
    {"[Mercury   ]", "[Mercury Significator  ]"},
    {"[Venus     ]", "[Venus Significator    ]"},
    {"[Mars      ]", "[Mars Significator     ]"},
    {"[Jupiter   ]", "[Jupiter Significator  ]"},
    {"[Saturn    ]", "[Saturn Significator   ]"},
    {"[Uranus    ]", "[Uranus Significator   ]"},
    {"[Neptune   ]", "[Neptune Significator  ]"},
    {"[Pluto     ]", "[Pluto Significator    ]"},
    {"[Lunar     ]", "[Lunar Significator    ]"},
    {"[N. Node   ]", "[N. Node Significator  ]"},
    {"[Juno      ]", "[Juno Significator     ]"},
    {"[Ceres     ]", "[Ceres Significator    ]"},
    {"[Pallas    ]", "[Pallas Significator   ]"},
    {"[Vesta     ]", "[Vesta Significator    ]"},
    {"[Chiron    ]", "[Chiron Significator   ]"},
    {"[Cupido    ]", "[Cupido Significator   ]"},
    {"[Hades     ]", "[Hades Significator    ]"},
    {"[Zeus      ]", "[Zeus Significator     ]"},
    {"[Kronos    ]", "[Kronos Significator   ]"},
    {"[Apollon   ]", "[Apollon Significator  ]"},
    {"[Admetos   ]", "[Admetos Significator  ]"},
    {"[Vulcanus  ]", "[Vulcanus Significator ]"},
    {"[Poseidon  ]", "[Poseidon Significator ]"},
    {"[Ascendant ]", "[Ascendant Significator]"},
    {"[Second    ]", "[Second Significator   ]"},
    {"[Third     ]", "[Third Significator    ]"},
    {"[Fourth    ]", "[Fourth Significator   ]"},
    {"[Fifth     ]", "[Fifth Significator    ]"},
    {"[Sixth     ]", "[Sixth Significator    ]"},
    {"[Seventh   ]", "[Seventh Significator  ]"},
    {"[Eighth    ]", "[Eighth Significator   ]"},
    {"[Nineth    ]", "[Nineth Significator   ]"},
    {"[Tenth     ]", "[Tenth Significator    ]"},
    {"[Eleventh  ]", "[Eleventh Significator ]"},
    {"[Twelveth  ]", "[Twelveth Significator ]"},
    {"[Vertex    ]", "[Vertex Significator   ]"},
    {"[0 Aries   ]", "[0 Aries Significator  ]"},
    {"[Entered   ]", "[User Entered Value    ]"},
}};
// clang-format on

namespace {

using markon::kProfile;
constexpr int kTableField = 1, kChartField = 2;

constexpr std::string_view kNoChartNumber = "A Chart's Number Must Be Entered.";

// Significators that are the opposite point of a stored cusp, and the
// placements they oppose.
struct Opposite {
  int significator, placement;
};
constexpr Opposite kOpposites[] = {{31, 25}, {32, 26}, {33, 27}, {35, 29}, {36, 30}};
constexpr int kTenth = 34, kVertexSignificator = 37;
constexpr float kZeroAriesValue = 0.001f;  // 0 would mean absent

// The result display: the grid and its texts in 11 on 1, the key bar below.
constexpr int kNameColumn = 3, kLabelColumn = 40;

// The significator menu.
constexpr std::string_view kMenuTitle = "Please Pick One. Esc Exits";
constexpr int kMenuColumns[] = {15, 32, 49};
constexpr int kMenuRows = 14, kMenuFirstRow = 6;

// The value entry.
constexpr std::string_view kEnterValue = "Enter Value: ";
constexpr int kValueRow = 12, kValuePromptColumn = 15;
constexpr int kValueLength = 6;

int display_attribute() { return attribute_of(11, 1); }

// "." "/" and the digits, nothing else.
KeyVerdict value_characters(unsigned char code, std::string_view) {
  return code >= 46 && code <= 57 ? KeyVerdict::accept : KeyVerdict::refuse;
}
constexpr EditRules kValueRules{.characters = value_characters,
                                .space_is_text = true,
                                .capitals = false,
                                .echo_foreground = 15,
                                .echo_background = 0};

}  // namespace

SignificatorValues significator_values(const ChartRecord& chart) {
  SignificatorValues values{};
  auto present = [&](int p) { return chart.Placement[p] > 0; };
  auto placement = [&](int p) { return chart.Placement[p]; };
  if (present(25)) values[kNatal] = placement(25);
  for (int p = 1; p <= 30; ++p) {
    if (present(p)) values[p] = placement(p);
  }
  // The opposite of a cusp that is not there is not there either.
  for (const Opposite& o : kOpposites) {
    values[o.significator] =
        present(o.placement) ? reduce360(placement(o.placement) + 180.0f) : 0.0f;
  }
  values[kTenth] = present(32) ? placement(32) : 0.0f;
  values[kVertexSignificator] = present(31) ? placement(31) : 0.0f;
  values[kZeroAries] = kZeroAriesValue;
  values[kEntered] = kZeroAriesValue;
  return values;
}

int significator_count(const ChartRecord& chart) {
  int count = 7;
  for (int p = 1; p <= kPlacementCount; ++p) count += chart.Placement[p] > 0;
  return count;
}

HouseCusps significator_cusps(const ChartRecord& chart, const SignificatorValues& values,
                              int significator) {
  if (significator == kNatal) return chart_cusps(chart);
  return equal_house_cusps(values[significator]);
}

std::optional<int> significator_of_key(unsigned char code) {
  if (code >= 'a' && code <= 'z') code = static_cast<unsigned char>(code - 32);
  if (code < 48) return std::nullopt;
  const int index = code - 48;
  if (index >= kSignificators) return std::nullopt;
  return index;
}

std::optional<float> entered_significator(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const double value = numeric_value(text);
  if (value < 0 || value > 360) return std::nullopt;
  // The sign notation knows no sign beyond Pisces: a full turn is 0 Aries.
  return value == 360 ? 0.0f : static_cast<float>(value);
}

namespace {

// ---------------------------------------------------------------------------
// One chart once read.

struct SignifiedChart {
  ChartRecord chart;
  std::string name;        // trailing blanks removed
  std::string table_file;  // data path + table name + ".DAT"
  DataTable table;         // open until F2
  SignificatorValues values{};
  int count = 0;
  int current = kNatal;
  // The value of the significator shown, kept apart from the table: opening
  // the menu again resets the entered value, while the display (and so the
  // report) stays as drawn until another significator is chosen.
  float shown_value = 0;
  HouseCusps cusps{};
  PlacementHouses houses{};
  HouseBoxes boxes;
  ScreenBuffer printing_buffer{};
};

// The display's keys: F1 recasts, F9 prints, F10 shells, F2 leaves (the
// program starts over); every other key is ignored.
ResultNext change_significator(ProgramState& program, SignifiedChart& s);
ResultNext print_display(ProgramState& program, SignifiedChart& s);
constexpr ResultKey<SignifiedChart> kResultKeys[] = {
    {keys::F1, {" F1", " - Change Significator "}, change_significator},
    {keys::F2, {" F2", " - Exit "}, leave_cleared},
    {keys::F9, {" F9", " - Print "}, print_display},
    {keys::F10, {" F10", " - Shell To DOS"}, result_shell},
};
constexpr ResultScreen<SignifiedChart> kResultScreen{
    .keys = kResultKeys,
    .bar = {.row = 24, .column = 6, .names_reversed_in_monochrome = true},
    .unlisted = UnlistedKey::ignore,
};

// F1 on the form: the table first, then the chart number beyond the count,
// then a number below 1.
std::optional<SignifiedChart> read_chart(ProgramState& program) {
  const int number = chart_number(program.form.value(kChartField));
  std::optional<DataTable> table = open_table_for_process(program, {number});
  if (!table) return std::nullopt;
  if (number < 1) {
    close_all_files();
    message_box(kNoChartNumber, program.buffer);
    return std::nullopt;
  }
  std::optional<ChartRecord> chart = ReadChart(*table, number);
  if (!chart) {
    close_all_files();
    message_box(kNoSuchTable, program.buffer);
    return std::nullopt;
  }
  SignifiedChart signified;
  signified.chart = *chart;
  signified.name = remove_trailing_blanks(chart->Name);
  signified.table_file =
      TableFileName(program.settings.config.DataPath, program.form.value(kTableField));
  signified.table = std::move(*table);
  signified.values = significator_values(*chart);
  signified.count = significator_count(*chart);
  return signified;
}

// ---------------------------------------------------------------------------
// The display.

void draw_result_window(const Settings& settings, const SignifiedChart& s) {
  MAKEWIND(2, 2, 22, 79, 2, 15, 1, 0, 0, std::string(s.name.size(), ' '));
  join_result_window_frame();
  FASTPRT(s.name, 1, kNameColumn, display_attribute());
  FASTPRT(kSignificatorLabels[s.current].long_label, 1, kLabelColumn, display_attribute());
  draw_result_key_bar(kResultScreen, settings);
}

// The birth data with the time, and below it the count of significators.
void draw_chart_data(const SignifiedChart& s) {
  const int row = draw_birth_data(s.chart, true, display_attribute());
  FASTPRT(print_using("Significators: ##", {s.count}), row, kBirthDataColumn, display_attribute());
}

// The grid in the houses of the current significator.
void draw_display(SignifiedChart& s) {
  const int attribute = display_attribute();
  s.boxes.clear();
  draw_house_grid(attribute);
  s.cusps = significator_cusps(s.chart, s.values, s.current);
  s.shown_value = s.values[s.current];
  draw_cusp_column(s.cusps, attribute);
  draw_chart_data(s);
  s.houses = placement_houses(s.cusps, s.chart);
  for (int p = 1; p <= kPlacementCount; ++p) {
    const int house = s.houses[p];
    if (house != 0) s.boxes.place(house, p, attribute);
  }
  FASTPRT(kSignificatorLabels[s.current].long_label, 1, kLabelColumn, attribute);
}

// ---------------------------------------------------------------------------
// F1: the significator menu and the value entry.

void draw_menu(const SignifiedChart& s) {
  MAKEWIND(6, 13, 19, 68, 2, 14, 1, 0, 1, kMenuTitle);
  for (int j = 0; j < kSignificators; ++j) {
    const int row = kMenuFirstRow + j % kMenuRows;
    const int column = kMenuColumns[j / kMenuRows];
    const bool available = s.values[j] > 0;
    const std::string key_text =
        available ? print_using("!) ", {std::string(1, static_cast<char>(48 + j))})
                  : std::string(3, ' ');
    FASTPRT(key_text, row, column, attribute_of(11, 1));
    FASTPRT(print_using("\\           \\", {kSignificatorLabels[j].short_label}), row, column + 3,
            attribute_of(14, 1));
  }
}

// The typed value, or nothing when the entry is empty or out of range (the
// value window is closed either way).
std::optional<float> enter_value() {
  ScreenBuffer value_screen{};
  SAVESCRN(6, value_screen);
  MAKEWIND(12, 11, 12, 70, 2, 15, 4, 0, 1, "");
  FASTPRT(kEnterValue, kValueRow, kValuePromptColumn, attribute_of(15, 4));
  COLOR(15, 0);
  const int column = kValuePromptColumn + static_cast<int>(kEnterValue.size());
  LineEditor editor({kValueRow, column, kValueLength, kValueLength}, kValueRules);
  for (;;) {
    const Key key = editor.next_key();
    if (key == keys::Enter) break;
    editor.ordinary(key);
  }
  show_cursor(false);
  RESTSCRN(6, value_screen);
  return entered_significator(editor.entry());
}

// True when a significator was chosen (the display is to be drawn anew);
// false for Esc or Enter. The screen is as it was before the menu either way.
bool choose_significator(SignifiedChart& s) {
  // The overflow list goes before the menu saves the screen, and with it
  // one row more.
  s.boxes.blank_overflow(attribute_of(15, 1), 1);
  s.values[kEntered] = kZeroAriesValue;
  ScreenBuffer menu_screen{};
  SAVESCRN(5, menu_screen);
  draw_menu(s);
  for (;;) {
    Key key;
    ONECHR(key);
    if (key == keys::Escape || key == keys::Enter) {
      RESTSCRN(5, menu_screen);
      return false;
    }
    const std::optional<int> index =
        key.is_extended() ? std::nullopt : significator_of_key(key.code());
    if (!index || s.values[*index] <= 0) {
      FWEET();
      continue;
    }
    if (*index == kEntered) {
      const std::optional<float> value = enter_value();
      if (!value) continue;  // the menu waits for another key
      s.values[kEntered] = *value;
    }
    s.current = *index;
    RESTSCRN(5, menu_screen);
    return true;
  }
}

// ---------------------------------------------------------------------------
// The report of the display.

HouseGridReport significator_report(const SignifiedChart& s) {
  HouseGridReport report;
  report.title = significator_title(s.name);
  report.table_file = s.table_file;
  report.cusps = s.cusps;
  report.charts = {{&s.chart, s.houses, false}};
  report.uncounted_trailer = {
      significator_trailer(kSignificatorLabels[s.current].short_label, s.shown_value)};
  return report;
}

ResultNext change_significator(ProgramState&, SignifiedChart& s) {
  if (choose_significator(s)) draw_display(s);
  return ResultNext::stay;
}

ResultNext print_display(ProgramState&, SignifiedChart& s) {
  print_house_grid(significator_report(s), s.printing_buffer);
  return ResultNext::stay;
}

// ---------------------------------------------------------------------------
// The form's keys.

Next process_chart(ProgramState& program, int, const std::string&) {
  std::optional<SignifiedChart> signified = read_chart(program);
  if (!signified) return kGoOn;
  show_cursor(false);
  draw_result_window(program.settings, *signified);
  draw_display(*signified);
  run_result_keys(kResultScreen, program, *signified);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::F1, process_chart},      {keys::F2, leave_program}, {keys::F3, find_chart},
    {keys::Space, show_field_help}, {keys::F10, open_shell},
};

void start_values(ProgramState& program) {
  program.form.value(kTableField) = program.settings.config.DefaultTable;
}

}  // namespace

void run_markon() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
