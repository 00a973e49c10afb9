#include "gridly/gridly.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

#include "common/data_table.h"
#include "common/line_editor.h"
#include "common/module.h"
#include "common/runner.h"
#include "gridly/profile.h"
#include "lib/console.h"
#include "lib/files.h"
#include "lib/machine.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

namespace gridly {

namespace {

// ---------------------------------------------------------------------------
// What the user sees and types.

constexpr std::string_view kEmptyDefaultTable = "QUOR";

constexpr std::string_view kNoTable = "That Data Table Doesn't Exist.";
constexpr std::string_view kNoCharts = "That Data Table Holds No Charts.";
constexpr std::string_view kUnreadable = "That Data Table Cannot Be Read.";
constexpr std::string_view kTooLarge = "That Data Table Is Too Large To Edit.";
constexpr std::string_view kNotSavedLead = "Not Saved: ";
constexpr std::string_view kReadOnly = "the table is read-only";

constexpr std::string_view kLoadingText = "Loading Chart Number: ";
constexpr int kLoadingRow = 14, kLoadingColumn = 16;
constexpr std::string_view kSavingText = "Saving Chart Number: ";
constexpr int kSavingRow = 12, kSavingColumn = 19;
constexpr std::string_view kCounterPicture = "####,";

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

struct PageFormat {
  std::string_view heading;
  int first, last;  // placements shown (pages 2 to 7)
};
constexpr PageFormat kPages[] = {
    {"Num  Chart's Name                    Day  Mon  Year   Time    Long     Lat", 0, 0},
    {"Num  Chart's Name        Sun      Mer      Ven      Mar      Jup      Sat ", 1, 6},
    {"Num  Chart's Name        Ura      Nep      Plu      Moo      Nod      Jun", 7, 12},
    {"Num  Chart's Name        Cer      Pal      Ves      Chi      Cup      Had", 13, 18},
    {"Num  Chart's Name        Zeu      Kro      Apo      Adm      Vul      Pos", 19, 24},
    {"Num  Chart's Name        Asc      2nd      3rd      4th      5th      6th", 25, 30},
    {"Num  Chart's Name        Vtx      M.C                                     ", 31, 32},
};
constexpr int kPageCount = 7;
constexpr int kPageSevenClear = 37;  // blanks after the last placement of page 7

enum class CellKind { name, day, month, year, time, longitude, latitude, placement };

// Which characters a cell takes while typing (small letters are already
// capitals here): a label every code from 32 to 96; the numbers of page 1
// "-", ".", "/" and digits with one "-"; a placement ".", "/" and digits
// with one ".".
KeyVerdict label_cell_characters(unsigned char code, std::string_view) {
  return code >= 32 && code <= 96 ? KeyVerdict::accept : KeyVerdict::refuse;
}
KeyVerdict signed_cell_characters(unsigned char code, std::string_view entry) {
  const bool second_minus = code == '-' && entry.find('-') != std::string_view::npos;
  return code >= 45 && code <= 57 && !second_minus ? KeyVerdict::accept : KeyVerdict::refuse;
}
KeyVerdict unsigned_cell_characters(unsigned char code, std::string_view entry) {
  const bool second_point = code == '.' && entry.find('.') != std::string_view::npos;
  return code >= 46 && code <= 57 && !second_point ? KeyVerdict::accept : KeyVerdict::refuse;
}

// Typing in a cell: yellow on red, the first character blanking the cell.
constexpr EditRules cell_rules(CharacterRule characters) {
  return {.characters = characters,
          .space_is_text = true,
          .capitals = true,
          .backspace = EditRules::Backspace::blank_field,
          .echo_foreground = 14,
          .echo_background = 4};
}
constexpr EditRules kLabelCellRules = cell_rules(label_cell_characters);
constexpr EditRules kNumberCellRules = cell_rules(signed_cell_characters);
constexpr EditRules kPlacementCellRules = cell_rules(unsigned_cell_characters);

struct CellFormat {
  CellKind kind;
  std::string_view picture;
  int column;     // where the picture starts
  int max_typed;  // characters the entry may hold
  int blanked;    // columns blanked when typing starts
  const EditRules* rules;
  double low, high;  // accepted values, bounds included
};

// Page 1. The year and latitude ranges are wider than the oldest tables
// knew: charts of people born since 2001, and of places north of 60 degrees
// (Helsinki lies at 60.10), are in today's tables and must stay editable.
constexpr CellFormat kPageOneCells[] = {
    {CellKind::name, "\\                            \\  ", 8, 30, 32, &kLabelCellRules, 0, 0},
    {CellKind::day, "###", 40, 2, 3, &kNumberCellRules, 1, 31},
    {CellKind::month, "  ###", 43, 2, 5, &kNumberCellRules, 1, 12},
    {CellKind::year, "  #### ", 48, 4, 6, &kNumberCellRules, 1800, 2399},
    {CellKind::time, "##.###", 55, 6, 6, &kNumberCellRules, 0.001, 24},
    {CellKind::longitude, " ####.##", 61, 7, 8, &kNumberCellRules, -180, 180},
    {CellKind::latitude, "  ###.##", 69, 6, 8, &kNumberCellRules, -66.33, 66.33},
};
static_assert(kPageOneCells[0].picture.size() == 32);

// Pages 2 to 7: the record number and label, then up to six placements.
constexpr std::string_view kLabelPicture = "\\             \\  ";
constexpr int kLabelColumn = 8;
static_assert(kLabelPicture.size() == 17);
constexpr int kPlacementColumns[] = {25, 34, 43, 52, 61, 70};
constexpr CellFormat kPlacementCell{CellKind::placement,  "###.##   ", 25, 6, 9,
                                    &kPlacementCellRules, 0,           360};

constexpr std::string_view kNumberPicture = "###  ";
constexpr int kNumberColumn = 3, kNumberWidth = 5;

// Colours (foreground, background).
struct Colours {
  int foreground, background;
};
constexpr Colours kGridColours{15, 1};
constexpr Colours kHeadingColours{14, 1};
constexpr Colours kHighlightColours{15, 5};
constexpr Colours kEchoColours{14, 4};
constexpr Colours kKeyNameColours{14, 1};
constexpr Colours kUnsavedColours{14, 4};
constexpr Colours kLoadingColours{15, 3};
constexpr Colours kLoadingCounterColours{14, 3};
constexpr Colours kSavingColours{14, 7};

// Keys of the grid. Every other key is a typed character (an extended key
// one of code 0).
enum class GridAction {
  save,
  leave,
  shell,
  up,
  down,
  right,
  left,
  more_back,
  more_forward,
  page_back,
  page_forward,
  commit,
  type
};
struct GridKey {
  Key key;
  GridAction action;
};
constexpr GridKey kGridKeyTable[] = {
    {keys::F1, GridAction::save},
    {keys::F2, GridAction::leave},
    {keys::F10, GridAction::shell},
    {keys::Up, GridAction::up},
    {keys::Down, GridAction::down},
    {keys::Right, GridAction::right},
    {keys::Left, GridAction::left},
    {keys::Home, GridAction::more_back},
    {keys::End, GridAction::more_forward},
    {keys::PageUp, GridAction::page_back},
    {keys::PageDown, GridAction::page_forward},
    {keys::ShiftTab, GridAction::left},
    {keys::Tab, GridAction::right},
    {keys::Enter, GridAction::commit},
};

// Tones of the grid: the error tone for a value out of range, the end tone
// at either end of the table.
constexpr int kErrorToneHigh = 4000, kErrorToneLow = 1400, kErrorToneStep = 100;
constexpr double kErrorToneTicks = 0.11;
constexpr int kEndToneLow = 500, kEndToneHigh = 1500, kEndToneStep = 200;
constexpr double kEndToneTicks = 0.5;

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// The table in memory.

constexpr int kSunAt = 68;  // the first of the 32 placements
// Records handled between two updates of the running number, and the
// largest piece written to the disk at once.
constexpr int kProgressRecords = 256;
constexpr ChartNumber kLargestTable = 999999;

std::size_t record_offset(int number) {
  return static_cast<std::size_t>(number - 1) * kRecordLength;
}

bool holds_chart(const std::uint8_t* record) { return mbf_single_to_float(record + kSunAt) > 0; }

int column_count(int page) {
  if (page == 1) return static_cast<int>(std::size(kPageOneCells));
  return kPages[page - 1].last - kPages[page - 1].first + 1;
}

int placement_of(int page, int column) { return kPages[page - 1].first - 1 + column; }

CellFormat cell_format(int page, int column) {
  if (page == 1) return kPageOneCells[column - 1];
  CellFormat cell = kPlacementCell;
  cell.column = kPlacementColumns[column - 1];
  return cell;
}

std::int16_t whole_number(double value) { return static_cast<std::int16_t>(std::nearbyint(value)); }

}  // namespace

ChartRecord GridTable::chart(int row) const {
  RecordBytes bytes_of_record;
  std::memcpy(bytes_of_record.data(), bytes.data() + record_offset(record_number(row)),
              kRecordLength);
  return decode_chart(bytes_of_record);
}

void GridTable::store(int row, const ChartRecord& chart) {
  const RecordBytes encoded = encode_chart(chart);
  std::memcpy(bytes.data() + record_offset(record_number(row)), encoded.data(), kRecordLength);
}

LoadResult load_table(const std::string& dos_name, const Progress& progress) {
  LoadResult result;
  TableOpening opening = OpenTable(dos_name);
  switch (opening.result) {
    case TableOpening::Result::opened:
      break;
    case TableOpening::Result::unreadable:
      result.outcome = LoadResult::Outcome::unreadable;
      result.reason = opening.reason;
      return result;
    case TableOpening::Result::missing:
    case TableOpening::Result::empty_deleted:
    case TableOpening::Result::too_short:
      result.outcome = LoadResult::Outcome::missing;
      return result;
  }
  DataTable& file = opening.table;
  // The whole table is held in memory, and a chart's number has six places
  // on the screen at most: a larger file (a sparse one can claim billions of
  // records) is refused before anything is read.
  if (file.count() > kLargestTable) {
    result.outcome = LoadResult::Outcome::too_large;
    return result;
  }
  if (progress) progress(0);

  GridTable& table = result.table;
  table.title = dos_name;
  table.file_name = file.file_name();
  table.writable = file.writable();
  table.records = static_cast<int>(file.count());
  const std::size_t record_bytes_total = static_cast<std::size_t>(table.records) * kRecordLength;
  const auto tail = static_cast<std::size_t>(file.length() - record_bytes_total);
  table.bytes.resize(record_bytes_total + tail);

  std::uint8_t* out = table.bytes.data();
  for (int number = 1; number <= table.records; ++number) {
    // A signal that ends the program is taken between records.
    stop_if_pending();
    const std::optional<RecordBytes> record = file.read_bytes(number);
    if (!record) {
      result.outcome = LoadResult::Outcome::unreadable;
      result.reason = table.file_name + ": record" + number_text(number) + " could not be read";
      result.table = {};
      return result;
    }
    std::memcpy(out, record->data(), kRecordLength);
    if (holds_chart(out)) table.charts.push_back(number);
    out += kRecordLength;
    if (progress && (number % kProgressRecords == 0 || number == table.records)) progress(number);
  }
  if (tail > 0) {
    // A partial record at the end is no chart, but it is part of the file
    // and goes back with it.
    std::ifstream in(table.file_name, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(record_bytes_total));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(tail));
    if (!in) {
      result.outcome = LoadResult::Outcome::unreadable;
      result.reason = table.file_name + ": the end of the file could not be read";
      result.table = {};
      return result;
    }
  }
  CloseTable(file);
  table.charts.shrink_to_fit();
  result.outcome =
      table.charts.empty() ? LoadResult::Outcome::no_charts : LoadResult::Outcome::loaded;
  return result;
}

namespace {

// What lies beyond the records that were loaded goes back as the file holds
// it now, not as it was at loading: a chart appended to the table since (by
// a program run from the shell) stays in it, and so does a trailing partial
// record. Only when the file cannot be opened any more does the tail read
// at loading stand in.
std::string write_what_follows(const GridTable& table, ReplacingFile& file) {
  const std::size_t loaded = static_cast<std::size_t>(table.records) * kRecordLength;
  std::ifstream in(table.file_name, std::ios::binary);
  if (!in) {
    if (table.bytes.size() <= loaded) return {};
    return file.write(std::string_view(reinterpret_cast<const char*>(table.bytes.data()) + loaded,
                                       table.bytes.size() - loaded));
  }
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  if (length <= static_cast<std::streamoff>(loaded)) return {};
  in.seekg(static_cast<std::streamoff>(loaded));
  std::string piece(static_cast<std::size_t>(kProgressRecords) * kRecordLength, '\0');
  for (std::streamoff left = length - static_cast<std::streamoff>(loaded); left > 0;) {
    stop_if_pending();
    const auto size = static_cast<std::streamsize>(
        std::min<std::streamoff>(left, static_cast<std::streamoff>(piece.size())));
    if (!in.read(piece.data(), size))
      return table.file_name + ": the end of the file could not be read";
    std::string reason = file.write(std::string_view(piece.data(), static_cast<std::size_t>(size)));
    if (!reason.empty()) return reason;
    left -= size;
  }
  return {};
}

}  // namespace

std::string save_table(const GridTable& table, const Progress& progress) {
  if (!table.writable) return std::string(kReadOnly);
  // A table reached through a symbolic link is replaced where it lies, so
  // the link stays.
  ReplacingFile file;
  std::string reason = file.open(table.file_name);
  if (!reason.empty()) return reason;
  const auto* data = reinterpret_cast<const char*>(table.bytes.data());
  int done = 0;
  while (done < table.records) {
    // A signal that ends the program is taken between pieces: the
    // temporary file goes, the old table stays.
    stop_if_pending();
    const int count = std::min(kProgressRecords, table.records - done);
    reason = file.write(std::string_view(data + static_cast<std::size_t>(done) * kRecordLength,
                                         static_cast<std::size_t>(count) * kRecordLength));
    if (!reason.empty()) return reason;
    done += count;
    if (progress) progress(done);
  }
  reason = write_what_follows(table, file);
  if (!reason.empty()) return reason;
  stop_if_pending();
  return file.commit();
}

Commit commit_entry(GridTable& table, int row, int page, int column, std::string_view entry) {
  if (entry.empty()) return Commit::nothing;
  const CellFormat cell = cell_format(page, column);
  ChartRecord chart = table.chart(row);
  if (cell.kind == CellKind::name) {
    chart.Name = fit_text(entry, kNameWidth);
    table.store(row, chart);
    return Commit::accepted;
  }
  const double value = numeric_value(entry);
  if (value < cell.low || value > cell.high) return Commit::refused;
  switch (cell.kind) {
    case CellKind::day:
      chart.Day = whole_number(value);
      break;
    case CellKind::month:
      chart.Month = whole_number(value);
      break;
    case CellKind::year:
      chart.Year = whole_number(value);
      break;
    case CellKind::time:
      chart.Time = static_cast<float>(value);
      break;
    case CellKind::longitude:
      chart.Longitude = static_cast<float>(value);
      break;
    case CellKind::latitude:
      chart.Latitude = static_cast<float>(value);
      break;
    case CellKind::placement:
      chart.Placement[static_cast<std::size_t>(placement_of(page, column))] =
          static_cast<float>(value);
      break;
    case CellKind::name:
      break;
  }
  // A value equal to the stored one leaves the stored bytes as they were.
  table.store(row, chart);
  return Commit::accepted;
}

std::string cell_text(const ChartRecord& chart, int page, int column) {
  const CellFormat cell = cell_format(page, column);
  switch (cell.kind) {
    case CellKind::name:
      return print_using(cell.picture, {chart.Name});
    case CellKind::day:
      return print_using(cell.picture, {chart.Day});
    case CellKind::month:
      return print_using(cell.picture, {chart.Month});
    case CellKind::year:
      return print_using(cell.picture, {chart.Year});
    case CellKind::time:
      return print_using(cell.picture, {chart.Time});
    case CellKind::longitude:
      return print_using(cell.picture, {chart.Longitude});
    case CellKind::latitude:
      return print_using(cell.picture, {chart.Latitude});
    case CellKind::placement:
      return print_using(cell.picture,
                         {chart.Placement[static_cast<std::size_t>(placement_of(page, column))]});
  }
  return {};
}

namespace {

// ---------------------------------------------------------------------------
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
void end_tone() { play_tones(kEndToneLow, kEndToneHigh, kEndToneStep, kEndToneTicks); }

int screen_row(const Grid& grid, int row) { return row - grid.top + kFirstGridRow; }

// The record number in the five columns before the label. Numbers the
// picture has no room for (1000 and above) are written in full, right-
// aligned against the label, rather than pushing the row to the right.
void draw_record_number(int number, int row) {
  if (number < 1000) {
    FASTPRT(print_using(kNumberPicture, {number}), row, kNumberColumn, attribute(kGridColours));
    return;
  }
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < kNumberWidth) {
    text.insert(0, static_cast<std::size_t>(kNumberWidth) - text.size(), ' ');
  }
  const int column = std::max(1, kNumberColumn + kNumberWidth - static_cast<int>(text.size()));
  FASTPRT(text, row, column, attribute(kGridColours));
}

// A cell written through its picture. A value too wide for the picture
// (a corrupt table's) is written in full behind its "%", but only up to the
// window's right edge: the frame and the rows below stay whole.
void draw_cell_text(const std::string& text, int row, int column, int colours) {
  const auto room = static_cast<std::size_t>(std::max(0, kGridRight - column + 1));
  FASTPRT(std::string_view(text).substr(0, room), row, column, colours);
}

void draw_row(const Grid& grid, int grid_row) {
  const ChartRecord chart = grid.table.chart(grid_row);
  const int row = screen_row(grid, grid_row);
  const int colours = attribute(kGridColours);
  draw_record_number(grid.table.record_number(grid_row), row);
  if (grid.page != 1) FASTPRT(print_using(kLabelPicture, {chart.Name}), row, kLabelColumn, colours);
  for (int column = 1; column <= column_count(grid.page); ++column) {
    draw_cell_text(cell_text(chart, grid.page, column), row, cell_format(grid.page, column).column,
                   colours);
  }
  if (grid.page == kPageCount) {
    const CellFormat last = cell_format(grid.page, column_count(grid.page));
    FASTPRT(std::string(kPageSevenClear, ' '), row,
            last.column + static_cast<int>(last.picture.size()), colours);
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
  const CellFormat cell = cell_format(grid.page, grid.column);
  const int row = screen_row(grid, grid.row);
  draw_cell_text(cell_text(grid.table.chart(grid.row), grid.page, grid.column), row, cell.column,
                 attribute(colours));
}

void draw_key_bar() {
  int column = kKeyBarColumn;
  for (const KeyBarItem& item : kGridKeys) {
    FASTPRT(item.name, kKeyBarRow, column, attribute(kKeyNameColours));
    column += static_cast<int>(item.name.size());
    FASTPRT(item.meaning, kKeyBarRow, column, attribute(kGridColours));
    column += static_cast<int>(item.meaning.size());
  }
}

void show_save_mark(bool unsaved) {
  const KeyBarItem& save = kGridKeys[0];
  const int column = kKeyBarColumn + static_cast<int>(save.name.size());
  FASTPRT(save.name, kKeyBarRow, kKeyBarColumn, attribute(kKeyNameColours));
  if (unsaved) {
    FASTPRT(kUnsavedMark, kKeyBarRow, column, attribute(kUnsavedColours));
  } else {
    FASTPRT(save.meaning, kKeyBarRow, column, attribute(kGridColours));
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
  draw_key_bar();
}

// The entry applied to the current cell; a refused value sounds the error
// tone and the cell keeps its value.
void commit(Grid& grid, const std::string& entry) {
  switch (commit_entry(grid.table, grid.row, grid.page, grid.column, entry)) {
    case Commit::nothing:
      break;
    case Commit::refused:
      error_tone();
      break;
    case Commit::accepted:
      grid.modified = true;
      show_save_mark(true);
      draw_cell(grid, kHighlightColours);
      break;
  }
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

void more_forward(Grid& grid) {
  const int charts = grid.table.chart_count();
  if (grid.bottom == charts) {
    end_tone();
    return;
  }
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
  if (grid.top == 1) {
    end_tone();
    return;
  }
  grid.bottom = grid.top - 1;
  grid.top = grid.bottom - kRowsShown + 1;
  if (grid.top < 1) {
    grid.top = 1;
    grid.bottom = kRowsShown;
  }
  grid.row = grid.top;
  show_page(grid, grid.page);
}

// The part of a failure that tells the user what went wrong ("No space
// left on device"); the message box widens itself for a long one.
std::string not_saved_message(std::string_view reason) {
  const std::size_t colon = reason.rfind(": ");
  if (colon != reason.npos) reason.remove_prefix(colon + 2);
  return std::string(kNotSavedLead) + std::string(reason);
}

void save(Grid& grid) {
  if (!grid.modified) return;
  show_cursor(false);
  SAVESCRN(1, grid.buffer);
  MAKEWIND(kSavingRow, 17, kSavingRow, 65, 1, kSavingColours.foreground, kSavingColours.background,
           0, 1, "Saving");
  FASTPRT(kSavingText, kSavingRow, kSavingColumn, attribute(kSavingColours));
  const int counter_column = kSavingColumn + static_cast<int>(kSavingText.size());
  const std::string reason = save_table(grid.table, [&](int done) {
    FASTPRT(print_using(kCounterPicture, {done}), kSavingRow, counter_column,
            attribute(kSavingColours));
  });
  RESTSCRN(1, grid.buffer);
  if (!reason.empty()) {
    // The edits stay in memory, still marked unsaved.
    message_box(not_saved_message(reason), grid.buffer);
    return;
  }
  show_save_mark(false);
  grid.modified = false;
}

GridAction action_of(const Key& key) {
  for (const GridKey& binding : kGridKeyTable) {
    if (binding.key == key) return binding.action;
  }
  return GridAction::type;
}

// One visit of the current cell: highlighted, a fresh entry typed into it,
// until a key of the grid. False when the user leaves the grid.
bool visit_cell(Grid& grid) {
  draw_cell(grid, kHighlightColours);
  const CellFormat cell = cell_format(grid.page, grid.column);
  LineEditor editor({screen_row(grid, grid.row), cell.column, cell.blanked, cell.max_typed},
                    *cell.rules);
  for (;;) {
    const Key key = editor.next_key();
    const std::string& entry = editor.entry();
    // Paging, "More", saving and the shell drop an entry in progress.
    switch (action_of(key)) {
      case GridAction::page_forward:
        show_page(grid, grid.page % kPageCount + 1);
        return true;
      case GridAction::page_back:
        show_page(grid, grid.page == 1 ? kPageCount : grid.page - 1);
        return true;
      case GridAction::more_forward:
        more_forward(grid);
        return true;
      case GridAction::more_back:
        more_back(grid);
        return true;
      case GridAction::up:
        move_row(grid, entry, -1);
        return true;
      case GridAction::down:
        move_row(grid, entry, 1);
        return true;
      case GridAction::right:
        move_column(grid, entry, 1);
        return true;
      case GridAction::left:
        move_column(grid, entry, -1);
        return true;
      case GridAction::commit:
        commit(grid, entry);
        return true;
      case GridAction::save:
        save(grid);
        return true;
      case GridAction::shell:
        shell_sequence(grid.settings, grid.buffer);
        return true;
      case GridAction::leave:
        return false;
      case GridAction::type:
        editor.ordinary(key);
        break;
    }
  }
}

}  // namespace

namespace {

std::string_view failure_message(LoadResult::Outcome outcome) {
  switch (outcome) {
    case LoadResult::Outcome::missing:
      return kNoTable;
    case LoadResult::Outcome::no_charts:
      return kNoCharts;
    case LoadResult::Outcome::too_large:
      return kTooLarge;
    case LoadResult::Outcome::unreadable:
    case LoadResult::Outcome::loaded:
      break;
  }
  return kUnreadable;
}

}  // namespace

bool edit_table(const Settings& settings, const std::string& table_name) {
  close_all_files();
  ScreenBuffer buffer{};
  show_cursor(false);
  const int counter_column = kLoadingColumn + static_cast<int>(kLoadingText.size());
  LoadResult loaded =
      load_table(TableFileName(settings.config.DataPath, table_name), [&](int done) {
        if (done == 0) {
          FASTPRT(kLoadingText, kLoadingRow, kLoadingColumn, attribute(kLoadingColours));
        } else {
          FASTPRT(print_using(kCounterPicture, {done}), kLoadingRow, counter_column,
                  attribute(kLoadingCounterColours));
        }
      });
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
  while (visit_cell(grid)) {
  }
  close_all_files();
  return true;
}

}  // namespace gridly

void run_gridly() { run_program(gridly::kProfile, gridly::kKeys, gridly::start_values); }

}  // namespace quor
