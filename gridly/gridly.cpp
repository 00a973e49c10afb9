#include "gridly/gridly.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "common/data_table.h"
#include "common/line_editor.h"
#include "common/module.h"
#include "common/result_keys.h"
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

// Colours (foreground, background).
struct Colours {
  int foreground, background;
};
constexpr Colours kGridColours{15, 1};
constexpr Colours kHeadingColours{14, 1};
constexpr Colours kHighlightColours{15, 5};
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
  return edit_table(state, state.form.value(1)) ? kDone : kGoOn;
}

constexpr KeyAction kKeys[] = {
    {keys::Space, show_field_help},
    {keys::F1, load_table_action},
    {keys::F2, leave_program},
    {keys::F10, open_shell},
};

// The grid on the screen.
struct Grid {
  GridTable& table;
  int top = 1, bottom = 0;  // grid rows shown
  int row = 1;              // the current grid row
  int page = 1, column = 1;
  bool modified = false;
  std::string entry{};  // typed into the current cell, not yet applied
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

// The key bar, drawn from the grid's key table below.
void draw_grid_key_bar(const ProgramState& program, const Grid& grid);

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
ResultNext save_action(ProgramState& program, Grid& grid) {
  if (!grid.modified) return ResultNext::stay;
  show_cursor(false);
  SAVESCRN(1, program.buffer);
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
  RESTSCRN(1, program.buffer);
  using Result = SaveOutcome::Result;
  if (outcome.result == Result::in_use) message_box(kInUse, program.buffer);
  if (outcome.result == Result::failed) {
    message_box(not_saved_message(outcome.reason), program.buffer);
  }
  if (outcome.result != Result::saved) return ResultNext::stay;
  grid.modified = false;
  draw_grid_key_bar(program, grid);
  return ResultNext::stay;
}

// The entry applied to the current cell; a refused value sounds the error
// tone and the cell keeps its value.
void commit(const ProgramState& program, Grid& grid) {
  const Commit result = commit_entry(grid.table, grid.row, grid.page, grid.column, grid.entry);
  if (result == Commit::refused) error_tone();
  if (result != Commit::accepted) return;
  grid.modified = true;
  draw_grid_key_bar(program, grid);
  draw_cell(grid, kHighlightColours);
}

ResultNext move_row(const ProgramState& program, Grid& grid, int step) {
  commit(program, grid);
  draw_cell(grid, kGridColours);
  grid.row += step;
  if (grid.row < grid.top) grid.row = grid.bottom;
  if (grid.row > grid.bottom) grid.row = grid.top;
  return ResultNext::stay;
}

ResultNext move_column(const ProgramState& program, Grid& grid, int step) {
  commit(program, grid);
  draw_cell(grid, kGridColours);
  const int columns = column_count(grid.page);
  grid.column += step;
  if (grid.column < 1) grid.column = columns;
  if (grid.column > columns) grid.column = 1;
  return ResultNext::stay;
}

// Another page: the current cell is drawn plain first, since the new page's
// row may not reach as far as that cell did (page 1 ends at column 76).
ResultNext turn_page(Grid& grid, int page) {
  draw_cell(grid, kGridColours);
  show_page(grid, page);
  return ResultNext::stay;
}

// "More": the next or the previous 19 charts, the end tone at either end.
ResultNext more_forward(ProgramState&, Grid& grid) {
  const int charts = grid.table.chart_count();
  if (grid.bottom == charts) return end_tone(), ResultNext::stay;
  grid.top = grid.bottom + 1;
  grid.bottom = grid.top + kRowsShown - 1;
  if (grid.bottom > charts) {
    grid.bottom = charts;
    grid.top = charts - kRowsShown + 1;
  }
  grid.row = grid.top;
  show_page(grid, grid.page);
  return ResultNext::stay;
}

ResultNext more_back(ProgramState&, Grid& grid) {
  if (grid.top == 1) return end_tone(), ResultNext::stay;
  grid.bottom = grid.top - 1;
  grid.top = grid.bottom - kRowsShown + 1;
  if (grid.top < 1) {
    grid.top = 1;
    grid.bottom = kRowsShown;
  }
  grid.row = grid.top;
  show_page(grid, grid.page);
  return ResultNext::stay;
}

// The keys of the grid. Paging, "More", saving and the shell drop an entry
// in progress; the moves and Enter commit it first. Any other key is typed
// into the current cell.
constexpr ResultKey<Grid> kGridKeys[] = {
    {keys::F1, {"F1 - ", "Save  "}, save_action},
    {keys::F2, {"F2 - ", "Exit  "}, leave_result},
    {keys::PageUp,
     {"PgUp/PgDn - ", "Pages  "},
     [](ProgramState&, Grid& g) {
       return turn_page(g, (g.page + kPageCount - 2) % kPageCount + 1);
     }},
    {keys::PageDown,
     {},
     [](ProgramState&, Grid& g) { return turn_page(g, g.page % kPageCount + 1); }},
    {keys::End, {"End/Home - ", "More  "}, more_forward},
    {keys::Home, {}, more_back},
    {keys::F10, {"F10 ", "- Shell DOS"}, result_shell},
    {keys::Up, {}, [](ProgramState& p, Grid& g) { return move_row(p, g, -1); }},
    {keys::Down, {}, [](ProgramState& p, Grid& g) { return move_row(p, g, 1); }},
    {keys::Right, {}, [](ProgramState& p, Grid& g) { return move_column(p, g, 1); }},
    {keys::Left, {}, [](ProgramState& p, Grid& g) { return move_column(p, g, -1); }},
    {keys::Tab, {}, [](ProgramState& p, Grid& g) { return move_column(p, g, 1); }},
    {keys::ShiftTab, {}, [](ProgramState& p, Grid& g) { return move_column(p, g, -1); }},
    {keys::Enter, {}, [](ProgramState& p, Grid& g) { return commit(p, g), ResultNext::stay; }},
};
// The bar is drawn again while a cell is edited: the cursor stays there.
constexpr ResultScreen<Grid> kGridScreen{
    .keys = kGridKeys, .bar = {.row = 24, .column = 5, .cursor = BarCursor::left_alone}};
constexpr std::string_view kUnsavedMark = "Save";  // F1's meaning, in 14 on 4, while unsaved

// While edits are unsaved, the "Save" of F1 in red.
void draw_grid_key_bar(const ProgramState& program, const Grid& grid) {
  draw_result_key_bar(kGridScreen, program.settings);
  if (!grid.modified) return;
  const int column = kGridScreen.bar.column + static_cast<int>(kGridKeys[0].label.name.size());
  FASTPRT(kUnsavedMark, kGridScreen.bar.row, column, attribute(kUnsavedColours));
}

void open_grid_window(const ProgramState& program, const Grid& grid) {
  show_cursor(false);
  MAKEWIND(kGridTop, kGridLeft, kGridBottom, kGridRight, 2, kGridColours.foreground,
           kGridColours.background, 0, 0, grid.table.title);
  QPRINT(std::string(1, kDividerLeft), kDividerRow, 1);
  QPRINT(std::string(1, kDividerLeft), kFrameBottomRow, 1);
  QPRINT(std::string(1, kDividerRight), kDividerRow, 80);
  QPRINT(std::string(1, kDividerRight), kFrameBottomRow, 80);
  QPRINT(std::string(static_cast<std::size_t>(kGridRight - kGridLeft + 1), kDividerLine),
         kDividerRow, kGridLeft);
  draw_grid_key_bar(program, grid);
}

// One visit of the current cell: highlighted, a fresh entry typed into it,
// until a key of the grid's table. False when the user leaves the grid.
bool visit_cell(ProgramState& program, Grid& grid) {
  draw_cell(grid, kHighlightColours);
  const CellFormat& cell = cell_format(grid.page, grid.column);
  LineEditor editor({screen_row(grid, grid.row), cell_column(grid.page, grid.column), cell.blanked,
                     cell.max_typed},
                    *cell.rules);
  for (;;) {
    const Key key = editor.next_key();
    grid.entry = editor.entry();
    if (const std::optional<ResultNext> next =
            dispatch_result_key(kGridScreen, program, grid, key)) {
      return *next == ResultNext::stay;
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

bool edit_table(ProgramState& program, const std::string& table_name) {
  close_all_files();
  show_cursor(false);
  const int counter_column = kLoadingColumn + static_cast<int>(kLoadingText.size());
  const auto show_done = [&](int done) {
    if (done == 0)
      return FASTPRT(kLoadingText, kLoadingRow, kLoadingColumn, attribute(kLoadingColours));
    FASTPRT(print_using(kCounterPicture, {done}), kLoadingRow, counter_column,
            attribute(kLoadingCounterColours));
  };
  LoadResult loaded =
      load_table(TableFileName(program.settings.config.DataPath, table_name), show_done);
  if (loaded.outcome != LoadResult::Outcome::loaded) {
    // The running number goes again: the form is what the user returns to.
    FASTPRT(std::string(kLoadingText.size() + kCounterPicture.size() + 4, ' '), kLoadingRow,
            kLoadingColumn, attribute(kLoadingColours));
    message_box(failure_message(loaded.outcome), program.buffer);
    return false;
  }

  Grid grid{.table = loaded.table, .bottom = std::min(kRowsShown, loaded.table.chart_count())};
  open_grid_window(program, grid);
  show_page(grid, 1);
  while (visit_cell(program, grid)) continue;
  close_all_files();
  return true;
}

}  // namespace gridly

void run_gridly() { run_program(gridly::kProfile, gridly::kKeys, gridly::start_values); }

}  // namespace quor
