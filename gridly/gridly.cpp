#include "gridly/gridly.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/data_table.h"
#include "common/line_editor.h"
#include "common/module.h"
#include "common/runner.h"
#include "gridly/profile.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace gridly {

namespace {

// What the user sees and types.
constexpr std::string_view kEmptyDefaultTable = "QUOR";

constexpr std::string_view kNoTable = "That Data Table Doesn't Exist.";
constexpr std::string_view kNoCharts = "That Data Table Holds No Charts.";
constexpr std::string_view kUnreadable = "That Data Table Cannot Be Read.";
constexpr std::string_view kTooLarge = "That Data Table Is Too Large To Edit.";
constexpr std::string_view kNotSavedLead = "Not Saved: ";
constexpr std::string_view kInUse = "Not Saved: the table is in use by another program";

constexpr std::string_view kLoadingText = "Loading Chart Number: ";
constexpr int kLoadingRow = 14, kLoadingColumn = 16;
constexpr std::string_view kSavingText = "Saving Chart Number: ";
constexpr int kSavingRow = 12, kSavingColumn = 19;
constexpr std::string_view kCounterPicture = "####,";
// Asked in the saving window, widened for it, before a save would undo
// what another program changed.
constexpr std::string_view kSaveOver =
    "The Table Was Changed By Another Program. Save Over It? [y/N]";
constexpr int kSaveOverLeft = 8, kSaveOverRight = 72, kSaveOverColumn = 10;

// The grid window and its divider (code page 437 double lines).
constexpr int kGridTop = 2, kGridLeft = 2, kGridBottom = 22, kGridRight = 79;
constexpr char kDividerLeft = static_cast<char>(204), kDividerRight = static_cast<char>(185),
               kDividerLine = static_cast<char>(205);
constexpr int kDividerRow = 3, kFrameBottomRow = 23;
constexpr int kHeadingRow = 2, kHeadingColumn = 3;
constexpr int kPageTagRow = 1, kPageTagColumn = 66;
constexpr int kFirstGridRow = 4;
constexpr int kRowsShown = 19;

constexpr KeyBarItem kGridKeys[] = {{"F1 - ", "Save  "},
                                    {"F2 - ", "Exit  "},
                                    {"PgUp/PgDn - ", "Pages  "},
                                    {"End/Home - ", "More  "},
                                    {"F10 ", "- Shell DOS"}};
constexpr int kKeyBarRow = 24, kKeyBarColumn = 5;
constexpr std::string_view kUnsavedMark = "Save";  // in 14 on 4 while edits are unsaved

// Colours (foreground, background).
struct Colours {
  int foreground, background;
};
constexpr Colours kGridColours{15, 1};
constexpr Colours kHeadingColours{14, 1};
constexpr Colours kHighlightColours{15, 5};
constexpr Colours kKeyNameColours{14, 1};
constexpr Colours kUnsavedColours{14, 4};
constexpr Colours kLoadingColours{15, 3};
constexpr Colours kLoadingCounterColours{14, 3};
constexpr Colours kSavingColours{14, 7};

// The grid's error tone for a value out of range (the end tone at either
// end of the table is the library's).
constexpr int kErrorToneHigh = 4000, kErrorToneLow = 1400, kErrorToneStep = 100;
constexpr double kErrorToneTicks = 0.11;

// The first screen.
// The configured default table, or "QUOR" when it is empty; the zero bytes
// of a missing or short configuration are padding, not a name.
void start_values(ProgramState& state) {
  std::string name = state.settings.config.DefaultTable;
  std::erase(name, '\0');
  state.form.value(1) = name.empty() ? std::string(kEmptyDefaultTable) : name;
}

// F1: the typed entry is dropped and the table named by the field loaded.
// After the grid the program starts over from its first screen; after a
// table that could not be loaded the form goes on.
Next load_table_action(ProgramState& state, int, const std::string&) {
  return edit_table(state.settings, state.form.value(1)) ? kDone : kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help},
    {keys::F1, load_table_action},
    {keys::F2, leave_program},
    {keys::F10, open_shell},
};

// The grid on the screen.
struct Grid {
  const Settings& settings;
  GridTable& table;
  int top = 1, bottom = 0;  // grid rows shown
  int row = 1;              // the current grid row
  int page = 1, column = 1;
  bool modified = false;
  ScreenBuffer buffer{};
};

int attribute(Colours colours) { return attribute_of(colours.foreground, colours.background); }

// Both tones tell the user that a key had no effect: they sound whatever
// the sound setting, like the error sound, but as tones of their own (where
// there is no tone device the terminal bell stands in for them).
void play_tones(int first, int last, int step, double ticks) {
  std::vector<ToneStep> steps;
  for (int frequency = first; step > 0 ? frequency <= last : frequency >= last; frequency += step) {
    steps.push_back({frequency, ticks});
  }
  play_signal(steps);
}

void error_tone() { play_tones(kErrorToneHigh, kErrorToneLow, -kErrorToneStep, kErrorToneTicks); }
void end_tone() { play_end_tone(); }

int screen_row(const Grid& grid, int row) { return row - grid.top + kFirstGridRow; }

// A cell written through its picture. A value too wide for the picture
// (a corrupt table's) is written in full behind its "%", but only up to the
// window's right edge: the frame and the rows below stay whole.
void draw_cell_text(const std::string& text, int row, int column, int colours) {
  const auto room = static_cast<std::size_t>(std::max(0, kGridRight - column + 1));
  FASTPRT(std::string_view(text).substr(0, room), row, column, colours);
}

void draw_row(const Grid& grid, int grid_row) {
  const int row = screen_row(grid, grid_row);
  for (const RowPiece& piece :
       row_pieces(grid.table.chart(grid_row), grid.table.record_number(grid_row), grid.page)) {
    draw_cell_text(piece.text, row, piece.column, attribute(kGridColours));
  }
}

void show_page(Grid& grid, int page) {
  grid.page = page;
  show_cursor(false);
  FASTPRT(kPages[page - 1].heading, kHeadingRow, kHeadingColumn, attribute(kHeadingColours));
  FASTPRT("[Page " + std::to_string(page) + " Of 7]", kPageTagRow, kPageTagColumn,
          attribute(kGridColours));
  for (int grid_row = grid.top; grid_row <= grid.bottom; ++grid_row) draw_row(grid, grid_row);
  if (page != 1) grid.column = 1;
}

void draw_cell(const Grid& grid, Colours colours) {
  draw_cell_text(cell_text(grid.table.chart(grid.row), grid.page, grid.column),
                 screen_row(grid, grid.row), cell_column(grid.page, grid.column),
                 attribute(colours));
}

// The grid's key bar; while edits are unsaved, the "Save" of F1 in red.
void draw_key_bar(bool unsaved) {
  int column = kKeyBarColumn;
  for (const KeyBarItem& item : kGridKeys) {
    FASTPRT(item.name, kKeyBarRow, column, attribute(kKeyNameColours));
    column += static_cast<int>(item.name.size());
    const bool marked = unsaved && &item == &kGridKeys[0];
    FASTPRT(marked ? kUnsavedMark : item.meaning, kKeyBarRow, column,
            attribute(marked ? kUnsavedColours : kGridColours));
    column += static_cast<int>(item.meaning.size());
  }
}

void open_grid_window(const GridTable& table) {
  show_cursor(false);
  MAKEWIND(kGridTop, kGridLeft, kGridBottom, kGridRight, 2, kGridColours.foreground,
           kGridColours.background, 0, 0, table.title);
  QPRINT(std::string(1, kDividerLeft), kDividerRow, 1);
  QPRINT(std::string(1, kDividerLeft), kFrameBottomRow, 1);
  QPRINT(std::string(1, kDividerRight), kDividerRow, 80);
  QPRINT(std::string(1, kDividerRight), kFrameBottomRow, 80);
  QPRINT(std::string(static_cast<std::size_t>(kGridRight - kGridLeft + 1), kDividerLine),
         kDividerRow, kGridLeft);
  draw_key_bar(false);
}

// The part of a failure that tells the user what went wrong ("No space
// left on device"); the message box widens itself for a long one.
std::string not_saved_message(std::string_view reason) {
  const std::size_t colon = reason.rfind(": ");
  if (colon != reason.npos) reason.remove_prefix(colon + 2);
  return std::string(kNotSavedLead) + std::string(reason);
}

// Y saves over another program's change; N, Enter and Esc leave the table
// as that program left it. Other keys are refused.
bool save_over_change() {
  ScreenBuffer screen;
  SAVESCRN(2, screen);
  MAKEWIND(kSavingRow, kSaveOverLeft, kSavingRow, kSaveOverRight, 1, kSavingColours.foreground,
           kSavingColours.background, 0, 1, "Saving");
  FASTPRT(kSaveOver, kSavingRow, kSaveOverColumn, attribute(kSavingColours));
  LOCATE(kSavingRow, kSaveOverColumn + static_cast<int>(kSaveOver.size()), true);
  for (;;) {
    Key key;
    ONECHR(key);
    if (key == "Y" || key == "y" || key == "N" || key == "n" || key == keys::Enter ||
        key == keys::Escape) {
      show_cursor(false);
      RESTSCRN(2, screen);
      return key == "Y" || key == "y";
    }
    FWEET();
  }
}

// The edits stay in memory, marked unsaved, whenever the save did not go
// through.
void save(Grid& grid) {
  if (!grid.modified) return;
  show_cursor(false);
  SAVESCRN(1, grid.buffer);
  MAKEWIND(kSavingRow, 17, kSavingRow, 65, 1, kSavingColours.foreground, kSavingColours.background,
           0, 1, "Saving");
  FASTPRT(kSavingText, kSavingRow, kSavingColumn, attribute(kSavingColours));
  const int counter_column = kSavingColumn + static_cast<int>(kSavingText.size());
  const auto show_done = [&](int done) {
    FASTPRT(print_using(kCounterPicture, {done}), kSavingRow, counter_column,
            attribute(kSavingColours));
  };
  const SaveSteps steps{.progress = show_done, .save_over_change = save_over_change};
  const SaveOutcome outcome = save_table(grid.table, steps);
  RESTSCRN(1, grid.buffer);
  using Result = SaveOutcome::Result;
  if (outcome.result == Result::in_use) message_box(kInUse, grid.buffer);
  if (outcome.result == Result::failed) {
    message_box(not_saved_message(outcome.reason), grid.buffer);
  }
  if (outcome.result != Result::saved) return;
  draw_key_bar(false);
  grid.modified = false;
}

// The keys of the grid. Paging, "More", saving and the shell drop an entry
// in progress; the moves and Enter commit it first.
// The entry applied to the current cell; a refused value sounds the error
// tone and the cell keeps its value.
void commit(Grid& grid, const std::string& entry) {
  const Commit result = commit_entry(grid.table, grid.row, grid.page, grid.column, entry);
  if (result == Commit::refused) error_tone();
  if (result != Commit::accepted) return;
  grid.modified = true;
  draw_key_bar(true);
  draw_cell(grid, kHighlightColours);
}

void move_row(Grid& grid, const std::string& entry, int step) {
  commit(grid, entry);
  draw_cell(grid, kGridColours);
  grid.row += step;
  if (grid.row < grid.top) grid.row = grid.bottom;
  if (grid.row > grid.bottom) grid.row = grid.top;
}

void move_column(Grid& grid, const std::string& entry, int step) {
  commit(grid, entry);
  draw_cell(grid, kGridColours);
  const int columns = column_count(grid.page);
  grid.column += step;
  if (grid.column < 1) grid.column = columns;
  if (grid.column > columns) grid.column = 1;
}

// "More": the next or the previous 19 charts, the end tone at either end.
void more_forward(Grid& grid) {
  const int charts = grid.table.chart_count();
  if (grid.bottom == charts) return end_tone();
  grid.top = grid.bottom + 1;
  grid.bottom = grid.top + kRowsShown - 1;
  if (grid.bottom > charts) {
    grid.bottom = charts;
    grid.top = charts - kRowsShown + 1;
  }
  grid.row = grid.top;
  show_page(grid, grid.page);
}

void more_back(Grid& grid) {
  if (grid.top == 1) return end_tone();
  grid.bottom = grid.top - 1;
  grid.top = grid.bottom - kRowsShown + 1;
  if (grid.top < 1) {
    grid.top = 1;
    grid.bottom = kRowsShown;
  }
  grid.row = grid.top;
  show_page(grid, grid.page);
}

// What a key of the grid does, given the entry typed into the current cell.
// F2, the one key with no action, leaves the grid.
using GridAction = void (*)(Grid& grid, const std::string& entry);
struct GridKey {
  Key key;
  GridAction action;
};
constexpr GridKey kGridKeyTable[] = {
    {keys::F1, [](Grid& g, const std::string&) { save(g); }},
    {keys::F2, nullptr},
    {keys::F10, [](Grid& g, const std::string&) { shell_sequence(g.settings, g.buffer); }},
    {keys::Up, [](Grid& g, const std::string& e) { move_row(g, e, -1); }},
    {keys::Down, [](Grid& g, const std::string& e) { move_row(g, e, 1); }},
    {keys::Right, [](Grid& g, const std::string& e) { move_column(g, e, 1); }},
    {keys::Left, [](Grid& g, const std::string& e) { move_column(g, e, -1); }},
    {keys::Tab, [](Grid& g, const std::string& e) { move_column(g, e, 1); }},
    {keys::ShiftTab, [](Grid& g, const std::string& e) { move_column(g, e, -1); }},
    {keys::Home, [](Grid& g, const std::string&) { more_back(g); }},
    {keys::End, [](Grid& g, const std::string&) { more_forward(g); }},
    {keys::PageUp,
     [](Grid& g, const std::string&) { show_page(g, (g.page + kPageCount - 2) % kPageCount + 1); }},
    {keys::PageDown, [](Grid& g, const std::string&) { show_page(g, g.page % kPageCount + 1); }},
    {keys::Enter, [](Grid& g, const std::string& e) { commit(g, e); }},
};

// One visit of the current cell: highlighted, a fresh entry typed into it,
// until a key of the grid; every other key is typed. False when the user
// leaves the grid.
bool visit_cell(Grid& grid) {
  draw_cell(grid, kHighlightColours);
  const CellFormat& cell = cell_format(grid.page, grid.column);
  LineEditor editor({screen_row(grid, grid.row), cell_column(grid.page, grid.column), cell.blanked,
                     cell.max_typed},
                    *cell.rules);
  for (;;) {
    const Key key = editor.next_key();
    const auto binding = std::find_if(std::begin(kGridKeyTable), std::end(kGridKeyTable),
                                      [&](const GridKey& entry) { return entry.key == key; });
    if (binding != std::end(kGridKeyTable)) {
      if (binding->action != nullptr) binding->action(grid, editor.entry());
      return binding->action != nullptr;
    }
    editor.ordinary(key);
  }
}

// What a table that could not be loaded is reported as.
std::string_view failure_message(LoadResult::Outcome outcome) {
  if (outcome == LoadResult::Outcome::missing) return kNoTable;
  if (outcome == LoadResult::Outcome::no_charts) return kNoCharts;
  return outcome == LoadResult::Outcome::too_large ? kTooLarge : kUnreadable;
}

}  // namespace

bool edit_table(const Settings& settings, const std::string& table_name) {
  close_all_files();
  ScreenBuffer buffer{};
  show_cursor(false);
  const int counter_column = kLoadingColumn + static_cast<int>(kLoadingText.size());
  const auto show_done = [&](int done) {
    if (done == 0)
      return FASTPRT(kLoadingText, kLoadingRow, kLoadingColumn, attribute(kLoadingColours));
    FASTPRT(print_using(kCounterPicture, {done}), kLoadingRow, counter_column,
            attribute(kLoadingCounterColours));
  };
  LoadResult loaded = load_table(TableFileName(settings.config.DataPath, table_name), show_done);
  if (loaded.outcome != LoadResult::Outcome::loaded) {
    // The running number goes again: the form is what the user returns to.
    FASTPRT(std::string(kLoadingText.size() + kCounterPicture.size() + 4, ' '), kLoadingRow,
            kLoadingColumn, attribute(kLoadingColours));
    message_box(failure_message(loaded.outcome), buffer);
    return false;
  }

  Grid grid{.settings = settings,
            .table = loaded.table,
            .bottom = std::min(kRowsShown, loaded.table.chart_count())};
  open_grid_window(grid.table);
  show_page(grid, 1);
  while (visit_cell(grid)) continue;
  close_all_files();
  return true;
}

}  // namespace gridly

void run_gridly() { run_program(gridly::kProfile, gridly::kKeys, gridly::start_values); }

}  // namespace quor
