#include "picton/picton.h"

#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "common/chart_record.h"
#include "common/config.h"
#include "common/data_table.h"
#include "common/form.h"
#include "common/lookup.h"
#include "common/module.h"
#include "common/pager.h"
#include "common/printer_dialogs.h"
#include "common/runner.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/printer.h"
#include "lib/sign.h"
#include "lib/window.h"
#include "picton/profile.h"

namespace quor {

namespace {

// ---------------------------------------------------------------------------
// The program's constants.

// The form, key bar, help window and lookup messages are the program's
// profile (picton/profile.h).
using picton::kChartField;
using picton::kOrbField;
using picton::kOutputField;
using picton::kPrinterField;
using picton::kProfile;
using picton::kTableField;

constexpr std::string_view kBadChartNumber = "Record Number Is Bad Or Missing:";
constexpr std::string_view kBadOrb = "The Allowable Orb Is Not Valid.";
// The pictures file could not be made: the search goes on without it.
constexpr std::string_view kFileNotCreated = "The Pictures File Could Not Be Created.";
constexpr std::string_view kFileNotWritten = "The Pictures File Could Not Be Written.";
constexpr std::string_view kPicturesExtension = ".SYM";

// The results window and its prompts.
constexpr Box kResultsWindow{.top = 2, .left = 2, .bottom = 24, .right = 79};
constexpr ColourPair kResultsFrameColours{.foreground = 15, .background = 1};
constexpr std::string_view kResultsTitle = "Esc To Abort";
constexpr int kResultsForeground = 14, kResultsBackground = 1;
constexpr int kStatusRow = 25, kStatusColumn = 32;
constexpr int kPairForeground = 15, kPairBackground = 5;
// Between pages, blinking bright white on red; Esc there ends the search.
constexpr PagerLook kPagePrompt{.prompt = "[ Hit Any Key ]",
                                .row = kStatusRow,
                                .column = kStatusColumn,
                                .colours = {.foreground = 31, .background = 4}};
constexpr int kFirstRow = 2, kLastRow = 24, kLeftColumn = 10, kRightColumn = 45;

// The printed report.
constexpr std::string_view kHeaderLead = "Planetary Symmetry For Chart ";
constexpr std::string_view kDeviationPicture = "Allowable Deviation: ##.##  ";
constexpr std::string_view kTableLead = " Data Table ";
constexpr int kRuleWidth = 72;
constexpr std::string_view kAfterEntry = "    ";
constexpr int kEntriesPerLine = 2;
constexpr int kLinesPerPage = 55;

constexpr std::string_view kPairPicture = "[\\ \\  And  \\ \\]";
constexpr double kSumWrap = 359.99;
constexpr double kLargestOrb = 10;

}  // namespace

// ---------------------------------------------------------------------------
// The search.

double picture_sum(double a, double b) {
  double s = a + b;
  // Two longitudes of a chart make less than two turns. Whole turns beyond
  // those (a corrupt record's placement) go at once, by the exact
  // remainder: a turn at a time would take for ever, or never end where
  // 360 is below the number's precision.
  if (s > kSumWrap + 2 * 360) s = 2 * 360 + std::fmod(s, 360.0);
  while (s > kSumWrap) s -= 360;
  return s;
}

double picture_midpoint(double a, double b) {
  double adjust = 0;
  if (std::fabs(a - b) > 180) {
    adjust = 180;
    if ((a + b) / 2 >= 180) adjust = -180;
  }
  return (a + b) / 2 + adjust;
}

bool search_pictures(const Placements& placement, double orb,
                     const std::function<bool(int a, int b)>& on_pair,
                     const std::function<bool(const Picture&)>& on_picture) {
  auto present = [&](int k) { return placement[k] > 0; };
  for (int a = 1; a <= kPlacementCount; ++a) {
    for (int b = a + 1; b <= kPlacementCount; ++b) {
      if (!on_pair(a, b)) return false;
      if (!present(a) || !present(b)) continue;
      const double s = picture_sum(placement[a], placement[b]);
      const double m = picture_midpoint(placement[a], placement[b]);
      bool go_on = true;
      for (int c = 1; c <= kPlacementCount; ++c) {
        if (!present(c)) continue;
        if (std::fabs(s - placement[c]) <= orb) go_on &= on_picture({a, b, c, true, s});
        if (std::fabs(m - placement[c]) <= orb) go_on &= on_picture({a, b, c, false, m});
      }
      if (!go_on) return false;
    }
  }
  return true;
}

std::string picture_text(const Picture& picture) {
  std::string text(kPlacementNames[static_cast<std::size_t>(picture.a)]);
  text += picture.sum ? " + " : " / ";
  text += kPlacementNames[static_cast<std::size_t>(picture.b)];
  text += " = ";
  text += kPlacementNames[static_cast<std::size_t>(picture.c)];
  text += "  ";
  text += sign_of(picture.point);
  return text;
}

std::string pictures_file_line(const Picture& picture) {
  const std::string_view items[] = {
      kPlacementNames[static_cast<std::size_t>(picture.a)],
      picture.sum ? "+" : "/",
      kPlacementNames[static_cast<std::size_t>(picture.b)],
      kPlacementNames[static_cast<std::size_t>(picture.c)],
  };
  std::string line;
  for (std::string_view item : items) {
    line += '"';
    line += item;
    line += "\",";
  }
  line += '"';
  line += sign_of(picture.point);
  line += "\"\r\n";
  return line;
}

std::string pair_text(int a, int b) {
  return print_using(kPairPicture, {kPlacementNames[static_cast<std::size_t>(a)],
                                    kPlacementNames[static_cast<std::size_t>(b)]});
}

std::string chart_title(std::string_view label) {
  return '"' + remove_trailing_blanks(label) + "\". ";
}

std::string page_header(std::string_view title, double orb, std::string_view table_file) {
  std::string header(kHeaderLead);
  header += title;
  header += "\r\n";
  header += print_using(kDeviationPicture, {orb});
  header += kTableLead;
  header += table_file;
  header += "\r\n";
  header += std::string(kRuleWidth, '-');
  header += "\r\n\r\n";
  return header;
}

std::string PicturePrinter::add(std::string_view text) {
  std::string bytes(text);
  bytes += kAfterEntry;
  if (++entries_on_line_ == kEntriesPerLine) {
    entries_on_line_ = 0;
    bytes += "\r\n";
    if (++completed_lines_ > kLinesPerPage) {
      completed_lines_ = 0;
      bytes += '\f';
      bytes += header_;
    }
  }
  return bytes;
}

bool ScreenPlace::advance() {
  if (++row <= kLastRow) return false;
  row = kFirstRow;
  if (column == kLeftColumn) {
    column = kRightColumn;
    return false;
  }
  column = kLeftColumn;
  return true;
}

bool orb_is_valid(double orb) { return orb > 0 && orb <= kLargestOrb; }

bool pictures_file_name_valid(std::string_view name) {
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (drive) name.remove_prefix(2);
  return !name.empty() && name.find_first_of(":\\/") == std::string_view::npos;
}

namespace {

// ---------------------------------------------------------------------------
// The results: screen pages, printer and pictures file.

// What one processing run shows, prints and writes.
struct PictureRun {
  Placements placement{};
  double orb = 0;
  std::optional<PicturePrinter> printer;   // empty: not printing
  ReplacingFile* pictures_file = nullptr;  // null: no file asked for or made
  std::string file_text;                   // the pictures file's lines
};

void draw_results_window() {
  const Box& w = kResultsWindow;
  MAKEWIND(w.top, w.left, w.bottom, w.right, 2, kResultsFrameColours.foreground,
           kResultsFrameColours.background, 0, 0, kResultsTitle);
  COLOR(kResultsForeground, kResultsBackground);
}

void show_status(std::string_view text, int foreground, int background) {
  COLOR(foreground, background);
  LOCATE(kStatusRow, kStatusColumn, false);
  PRINT(text);
  COLOR(kResultsForeground, kResultsBackground);
}

// One picture on the screen, in the file and on the printer; false when the
// user answered the page pause with Esc.
bool output_picture(PictureRun& run, Pager& pager, ScreenPlace& place, const Picture& picture) {
  const std::string text = picture_text(picture);
  LOCATE(place.row, place.column, false);
  PRINT(text);
  if (run.pictures_file) run.file_text += pictures_file_line(picture);
  if (run.printer) LPRINT(run.printer->add(text));
  if (!place.advance()) return true;
  return pager.pause();
}

void search_on_screen(PictureRun& run, Pager& pager) {
  ScreenPlace place;
  search_pictures(
      run.placement, run.orb,
      [](int a, int b) {
        // The keyboard is read once a pair: Esc ends the search, any other
        // key is dropped.
        if (INKEY() == keys::Escape) return false;
        show_status(pair_text(a, b), kPairForeground, kPairBackground);
        return true;
      },
      [&](const Picture& picture) { return output_picture(run, pager, place, picture); });
}

// The pictures file is written complete beside its name and renamed over it
// when the search is over (an Esc included): it never shows half written.
std::string finish_pictures_file(PictureRun& run) {
  if (!run.pictures_file) return {};
  std::string reason = run.pictures_file->write(run.file_text);
  if (reason.empty()) reason = run.pictures_file->commit();
  return reason;
}

// ---------------------------------------------------------------------------
// The form and processing.

// A failed check: its message, every file closed, and the form goes on at
// `field`.
Next refuse(ProgramState& state, std::string_view message, int field) {
  close_all_files();
  message_box(message, state.buffer);
  state.form.current = field;
  return kGoOn;
}

// F1: the checks in their order, then the search; a completed run starts
// the program over. The entry being typed is dropped.
Next process(ProgramState& state, int, const std::string&) {
  Form& form = state.form;
  const double requested = numeric_value(form.value(kChartField));
  if (requested < 1) {
    return refuse(state, std::string(kBadChartNumber) + number_text(requested), kChartField);
  }
  const int number = chart_number(form.value(kChartField));
  std::optional<DataTable> table = open_table_for_process(state, {number});
  if (!table) return kGoOn;
  if (!printer_check_at_process(state)) return kGoOn;
  const bool printing = form.value(kPrinterField) == "Y";
  const double orb = numeric_value(form.value(kOrbField));
  if (!orb_is_valid(orb)) return refuse(state, kBadOrb, kOrbField);
  const std::optional<ChartRecord> chart = table->read(number);
  if (!chart) return refuse(state, kProfile.lookup.empty_table_message, kTableField);

  PictureRun run;
  run.placement = chart->Placement;
  run.orb = orb;

  // The pictures file goes in the current directory, whatever the data
  // path. One that cannot be made is reported and the search goes on
  // without it.
  ReplacingFile pictures_file;
  const std::string& output_name = form.value(kOutputField);
  if (!output_name.empty()) {
    if (pictures_file_name_valid(output_name) &&
        pictures_file.open(output_name + std::string(kPicturesExtension)).empty()) {
      run.pictures_file = &pictures_file;
    } else {
      message_box(kFileNotCreated, state.buffer);
    }
  }

  draw_results_window();
  if (printing) {
    const std::string file_name =
        TableFileName(state.settings.config.DataPath, form.value(kTableField));
    run.printer.emplace(page_header(chart_title(chart->Name), orb, file_name));
    LPRINT(run.printer->start());
  }
  // The screen places the pictures itself; the pager pauses when a page is
  // full and at the end.
  Pager pager(kPagePrompt, 0, draw_results_window);
  search_on_screen(run, pager);
  if (run.printer) LPRINT(run.printer->finish());
  const std::string file_failure = finish_pictures_file(run);
  pager.last_pause();
  if (!file_failure.empty()) message_box(kFileNotWritten, state.buffer);
  message_box(kProjectCompleted, state.buffer);
  return kDone;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help}, {keys::F1, process},     {keys::F2, leave_program},
    {keys::F3, find_chart},         {keys::F10, open_shell},
};

// Fields 1, 2 and 4 empty, the configured default table, printer "N".
void start_values(ProgramState& state) {
  state.form.value(kTableField) = state.settings.config.DefaultTable;
  state.form.value(kPrinterField) = "N";
}

}  // namespace

void run_picton() { run_program(kProfile, kKeys, start_values); }

}  // namespace quor
