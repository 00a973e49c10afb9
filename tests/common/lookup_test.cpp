#include "common/lookup.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lib/open_files.h"
#include "lib/sound.h"
#include "tests/common/analysis_support.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using platform::ProgramStopped;
using testing::Module;
using testing::Session;

// A table file: 400-byte records whose first 30 bytes are the labels.
std::string table_bytes(const std::vector<std::string>& labels) {
  std::string bytes;
  for (const std::string& label : labels) {
    // Longer labels are cut to 30 bytes and shorter ones padded with blanks. An empty list gives
    // an empty string, with no record at all.
    std::string record = label.substr(0, 30);
    record.resize(30, ' ');
    record.resize(400, '\0');
    bytes += record;
  }
  return bytes;
}

int open_descriptors() {
  int count = 0;
  // Reading the directory takes a descriptor of its own, which is counted as well. The result is
  // therefore meant for comparison with another call, not as an absolute number.
  DIR* dir = opendir("/proc/self/fd");
  while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count;
}

class LookupTest : public ::testing::Test {
 protected:
  void start(Module module, bool colour = true) {
    testing::help_record() = {};
    // A new state replaces the previous one, so a test can go through several modules in turn. It
    // takes settings_ as it stands, so changes such as a data path must be made before start().
    state_.emplace(ProgramState{testing::profile_of(module), settings_, {}});
    state_->settings.colour = colour;
    state_->form = make_form(testing::fields_of(module), colour);
    form().value(testing::table_field(module)) = "NATAL";
    draw_form(form());
    // Taken last, as the baseline that tests compare with after a dialog to see that the table was
    // closed.
    descriptors_ = open_descriptors();
  }
  Form& form() { return state_->form; }
  const Form& form() const { return state_->form; }
  ~LookupTest() override { close_all_files(); }

  // Opens the dialog from `from` with the keys typed; how the program
  // stopped, if it did.
  std::optional<ProgramStopped> dialog(int from, const std::vector<Key>& keys) {
    for (const Key& key : keys) session_.backend().type(key);
    // The field the dialog is opened from decides where a found number goes and which field is
    // current again afterwards.
    form().current = from;
    try {
      label_fragment_dialog(*state_);
    } catch (const ProgramStopped& stopped) {
      return stopped;
    }
    return std::nullopt;
  }

  int refusals() {
    int count = 0;
    for (const auto& sound : session_.backend().sounds()) count += sound.steps == fweet_steps();
    return count;
  }

  std::vector<std::string> values() const {
    std::vector<std::string> all;
    // Fields count from 1, so field 1 ends up at index 0 of the result.
    for (int field = 1; field <= form().count(); ++field) all.push_back(form().value(field));
    return all;
  }

  Session session_;
  Settings settings_;
  std::optional<ProgramState> state_;
  // Resetting the record assigns to the same object, so this reference stays valid across calls of
  // start().
  std::vector<int>& helps_ = testing::help_record().fields;
  int descriptors_ = 0;
};

// Record numbers follow this order from 1. "J SMITH" is also part of "AJ SMITH", so chart 2 hides
// chart 5 in a search for it.
const std::vector<std::string> kLabels = {"BOB JONES", "AJ SMITH", "Smith Family", "MARY SMITHERS",
                                          "J SMITH"};

TEST_F(LookupTest, FragFindsTheFirstLabelHoldingTheFragment) {
  session_.write_file("NATAL.DAT", table_bytes(kLabels));
  TableOpening opening = OpenTable("NATAL.DAT");
  ASSERT_EQ(opening.result, TableOpening::Result::opened);
  struct Case {
    std::string fragment;
    int found;
  };
  const Case cases[] = {
      {"SMITH", 2},                            // several match: the lowest record wins
      {"J SM", 2},                             // blanks count
      {"Smith", 3},                            // exact case
      {"SMITHERS", 4},                         //
      {"SMITH F", 0},                          // the mixed-case label is not found in capitals
      {"JONES ", 1},                           // the label's padding blanks are part of it
      {"BOB JONES                      ", 0},  // longer than a label
  };
  for (const Case& c : cases) {
    // Neither starting value is a possible result, which shows that FRAG sets both outputs even
    // when nothing matches: 0 and an empty label.
    int found = -1;
    std::string label = "stale";
    FRAG(opening.table, ChartCount(opening.table), c.fragment, found, label);
    EXPECT_EQ(found, c.found) << c.fragment;
    if (c.found != 0) {
      // A found label comes back at its full 30 characters, padding included, so the expected text
      // is padded in the same way.
      EXPECT_EQ(
          label,
          (kLabels[static_cast<std::size_t>(c.found - 1)] + std::string(30, ' ')).substr(0, 30));
    } else {
      EXPECT_EQ(label, "");
    }
  }
  // Only charts up to the count given are scanned.
  int found = -1;
  std::string label;
  FRAG(opening.table, 4, "J SMITH", found, label);
  EXPECT_EQ(found, 2);
  // With a count of 1, "BOB JONES" is the one label looked at, so the "SMITH" in chart 2 is not
  // reached.
  FRAG(opening.table, 1, "SMITH", found, label);
  EXPECT_EQ(found, 0);
}

TEST_F(LookupTest, RemoveTrailingBlanks) {
  // Blanks at the end go, while leading and inner ones stay, and a label of nothing but blanks
  // becomes empty.
  EXPECT_EQ(remove_trailing_blanks("AJ SMITH      "), "AJ SMITH");
  EXPECT_EQ(remove_trailing_blanks(" A B "), " A B");
  EXPECT_EQ(remove_trailing_blanks(std::string(30, ' ')), "");
}

TEST_F(LookupTest, FoundNumberGoesIntoTheModulesField) {
  struct Case {
    Module module;
    int from;
    std::vector<std::string> values;  // after the dialog
  };
  // The search finds chart 2 in every case, but the number is not always stored. EIGHT and BIVEX
  // fill the chart field the dialog came from and nothing from the table field, PICTON fills field
  // 1 even from field 4, and MARKON needs field 2.
  const Case cases[] = {
      {Module::eight, 1, {" 2", "", "NATAL", "", ""}},
      {Module::eight, 2, {"", " 2", "NATAL", "", ""}},
      {Module::eight, 3, {"", "", "NATAL", "", ""}},
      {Module::bivex, 2, {"", " 2", "NATAL"}},
      {Module::bivex, 3, {"", "", "NATAL"}},
      {Module::picton, 4, {" 2", "", "NATAL", "", ""}},
      {Module::markon, 1, {"NATAL", ""}},
      {Module::markon, 2, {"NATAL", " 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    session_.backend().clear_sounds();
    start(c.module);
    session_.write_file("NATAL.DAT", table_bytes(kLabels));
    ASSERT_FALSE(dialog(c.from, {"S", "M", "I", "T", "H", keys::Enter, "k"}));
    EXPECT_EQ(values(), c.values);
    EXPECT_EQ(form().current, c.from);
    EXPECT_EQ(open_descriptors(), descriptors_);  // the table is closed again
  }
}

TEST_F(LookupTest, DialogScreenAndMessages) {
  start(Module::eight);
  std::vector<std::string> labels(11, "SOMEBODY");
  // "XYZ" occurs in this label alone, so the search must pass eleven records and report chart 12.
  labels.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  session_.write_file("NATAL.DAT", table_bytes(labels));
  // A stopped dialog leaves its box on the screen, so this copy is put back before the dialog is
  // opened again.
  const platform::DisplayMemory before = session_.backend().display();

  // Waiting for the fragment.
  ASSERT_TRUE(dialog(1, {"x"}));
  EXPECT_EQ(session_.text(12, 20, 29), "What Label Fragment To Find: ");
  EXPECT_EQ(session_.attribute(12, 20), 0x1E);
  EXPECT_EQ(session_.text(13, 20, 30), "X" + std::string(29, ' '));
  // In code page 437 this is the top left corner of a double-line frame.
  EXPECT_EQ(session_.text(11, 16, 1), "\xC9");
  // The dialog makes its own entry the current field while it waits. The exception skips the step
  // that puts the old number back.
  EXPECT_EQ(form().current, kFragmentField);

  // The message names the chart and the first 25 characters of its label.
  close_all_files();
  session_.backend().display() = before;
  ASSERT_TRUE(dialog(1, {"X", "Y", "Z", keys::Enter}));
  // The lead-in with the number takes 19 columns and the label part 25. Together they fill 44,
  // from column 20 to 63, right up to the frame at 64.
  EXPECT_EQ(session_.text(12, 20, 44), "Chart Number:  12. ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(session_.text(12, 64, 1), "\xBA");  // the box frame: nothing more was written

  // A key closes the message; the dialog is gone and the field shows the number.
  close_all_files();
  session_.backend().display() = before;
  ASSERT_FALSE(dialog(1, {"X", "Y", "Z", keys::Enter, "k"}));
  EXPECT_EQ(form().value(1), " 12");
  EXPECT_EQ(session_.text(10, 31, 5), "   12");
  EXPECT_EQ(session_.text(12, 13, 23), "Chart Two Number:     0");  // the form is back
  EXPECT_EQ(session_.text(13, 20, 20), std::string(20, ' '));
}

TEST_F(LookupTest, NotFoundAndEmptyEntryChangeNothing) {
  start(Module::eight);
  session_.write_file("NATAL.DAT", table_bytes(kLabels));
  form().value(1) = "4";

  // No label holds a "Q". With no key left to close the message, the dialog stops while it shows.
  ASSERT_TRUE(dialog(1, {"Q", keys::Enter}));
  EXPECT_EQ(session_.text(12, 20, 23), "Fragment Was Not Found.");
  close_all_files();

  ASSERT_FALSE(dialog(1, {"Q", keys::Enter, "k"}));
  // An empty entry closes the dialog without a message, so no closing key is queued.
  ASSERT_FALSE(dialog(2, {keys::Enter}));
  EXPECT_EQ(values(), (std::vector<std::string>{"4", "", "NATAL", "", ""}));
  EXPECT_EQ(form().current, 2);
  EXPECT_EQ(open_descriptors(), descriptors_);
}

// A search through a sparse table of 2^31 records (the labels read up to
// the largest number a field holds) shows its count once it has taken a
// moment; Esc asks whether to stop. Y ends it without a message, back at
// the form with every file closed; any other answer goes on, and a label at
// record 40,000 is found. Each look at the clock takes a hundredth of a
// second, as a long search takes time.
TEST_F(LookupTest, ALongSearchShowsItsCountAndStopsOnEsc) {
  start(Module::eight);
  const std::filesystem::path table = session_.directory() / "NATAL.DAT";
  session_.write_file("NATAL.DAT", "");
  std::filesystem::resize_file(table, (std::uintmax_t{1} << 31) * 400);
  session_.backend().set_work_pace(0.01);
  form().value(1) = "4";

  platform::HeadlessBackend& machine = session_.backend();
  machine.type(Key('Q'));
  machine.type(keys::Enter);
  machine.type_at(1.0, keys::Escape);
  ASSERT_TRUE(dialog(1, {}));
  const std::string count = session_.text(12, 13, 58);
  EXPECT_EQ(count.rfind("Labels Searched: ", 0), 0u) << count;
  EXPECT_NE(count.find(" Of 2,147,483,647 "), std::string::npos) << count;
  EXPECT_EQ(session_.text(13, 13, 11), "Stop? [y/N]");
  close_all_files();

  machine.type(Key('Q'));
  machine.type(keys::Enter);
  machine.type_at(machine.elapsed() + 1.0, keys::Escape);
  machine.type(Key('y'));
  ASSERT_FALSE(dialog(1, {}));
  EXPECT_EQ(values(), (std::vector<std::string>{"4", "", "NATAL", "", ""}));
  EXPECT_EQ(form().current, 1);
  EXPECT_EQ(open_descriptors(), descriptors_);
  EXPECT_EQ(session_.text(12, 13, 23), "Chart Two Number:     0");  // the form is back

  std::filesystem::resize_file(table, 40000 * 400);
  {
    std::fstream file(table, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(39999 * 400);
    file.write("THE QUARRY", 10);
  }
  machine.type(Key('Q'));
  machine.type(keys::Enter);
  machine.type_at(machine.elapsed() + 0.8, keys::Escape);
  machine.type(Key('n'));
  ASSERT_TRUE(dialog(1, {}));
  EXPECT_EQ(session_.text(12, 8, 32), "Chart Number:  40000. THE QUARRY");
}

TEST_F(LookupTest, MissingTableLeavesNoFileBehind) {
  start(Module::picton);
  // No key is typed, yet the message is already up: the table is opened before a fragment is asked
  // for.
  ASSERT_TRUE(dialog(3, {}));
  EXPECT_EQ(session_.text(12, 20, 30), "That Data Table Doesn't Exist.");

  ASSERT_FALSE(dialog(3, {"k"}));
  EXPECT_FALSE(session_.has_file("NATAL.DAT"));
  EXPECT_EQ(form().current, 3);
  EXPECT_EQ(open_descriptors(), descriptors_);

  // A short file is no table either, but it is left as it was.
  session_.write_file("NATAL.DAT", std::string(399, 'x'));
  // At 399 bytes the file is one short of a single record, so it counts as no table. Unlike the
  // file that was missing, it must still be there afterwards.
  ASSERT_FALSE(dialog(3, {"k"}));
  EXPECT_EQ(session_.read_file("NATAL.DAT"), std::string(399, 'x'));
}

TEST_F(LookupTest, BlanksInTheFragmentOnlyInEight) {
  for (Module module : {Module::eight, Module::bivex, Module::markon, Module::picton}) {
    session_.backend().clear_sounds();
    start(module);
    // The two labels differ in the blank, so the chart number found tells whether Space went into
    // the fragment.
    session_.write_file("NATAL.DAT", table_bytes({"XJSMITH", "AJ SMITH"}));
    ASSERT_FALSE(dialog(1, {"J", keys::Space, "S", "M", keys::Enter, "k"}));
    // EIGHT takes "J SM" (chart 2). BIVEX refuses the blank and finds "JSM"
    // in chart 1; PICTON and MARKON open their help instead.
    const int expected = module == Module::eight ? 2 : 1;
    // The dialog is opened from field 1, which in MARKON is the table name, so the match is not
    // stored and just the help can be checked.
    if (module == Module::markon) {
      EXPECT_EQ(values(), (std::vector<std::string>{"NATAL", ""}));
    } else {
      EXPECT_EQ(form().value(1), " " + std::to_string(expected));
    }
    EXPECT_EQ(refusals(), module == Module::bivex ? 1 : 0);
    EXPECT_EQ(helps_.empty(), module == Module::eight || module == Module::bivex);
    helps_.clear();
  }
}

TEST_F(LookupTest, KeysActingOnTheFormAreRefusedInTheDialog) {
  start(Module::eight);
  session_.write_file("NATAL.DAT", table_bytes(kLabels));
  ASSERT_FALSE(dialog(1, {keys::F1, keys::F3, keys::F10, keys::Up, keys::Tab, keys::ShiftTab, "J",
                          keys::F4, "O", keys::Enter, "k"}));
  // F1, F3, F10, Up, Tab and ShiftTab make six. F4 is not among them because it opens the help for
  // the fragment field.
  EXPECT_EQ(refusals(), 6);
  EXPECT_EQ(helps_, std::vector<int>{kFragmentField});
  EXPECT_EQ(form().value(1), " 1");  // "JO": typing went on after the help
  EXPECT_TRUE(session_.backend().shells().empty());

  // F2 still leaves the module, with the table closed.
  std::optional<ProgramStopped> stopped = dialog(2, {"A", keys::F2});
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->why, ProgramStopped::Why::handed_over);
  // The test closes nothing itself here, so the count shows that leaving by F2 closed the table.
  EXPECT_EQ(open_descriptors(), descriptors_);
}

TEST_F(LookupTest, MonochromeDialogColours) {
  struct Case {
    Module module;
    bool colour;
    std::uint8_t attribute;
  };
  // With colour off, BIVEX and MARKON turn to 0 on 7, while EIGHT keeps the same 14 on 1 that
  // BIVEX shows in colour.
  for (Case c : {Case{Module::bivex, false, 0x70}, Case{Module::markon, false, 0x70},
                 Case{Module::eight, false, 0x1E}, Case{Module::bivex, true, 0x1E}}) {
    start(c.module, c.colour);
    session_.write_file("NATAL.DAT", table_bytes(kLabels));
    ASSERT_TRUE(dialog(1, {}));
    EXPECT_EQ(session_.attribute(12, 20), c.attribute);
    close_all_files();
  }
}

// PICTON redraws the field that was current before naming another; the
// others leave the screen to the field loop.
TEST_F(LookupTest, FailedOpeningRedrawsPictonsCurrentField) {
  for (Module module : {Module::picton, Module::eight}) {
    start(module);
    session_.write_file("NATAL.DAT", table_bytes({"ONE"}));
    form().current = 2;
    highlight_field(form(), 2);
    session_.backend().type("k");
    // Chart 2 is asked of a table that holds one, so the opening fails after its message, which
    // the queued "k" closes.
    EXPECT_FALSE(open_table_for_process(*state_, {1, 2}));
    EXPECT_EQ(form().current, module == Module::picton ? 1 : 2);
    // Index 1 is field 2, the one highlighted beforehand: 0x30 means it was redrawn as normal,
    // 0x3F that its highlight was left.
    EXPECT_EQ(session_.attribute(12, form().fields[1].column),
              module == Module::picton ? 0x30 : 0x3F);

    std::filesystem::remove(session_.directory() / "NATAL.DAT");
    form().current = 2;
    highlight_field(form(), 2);
    session_.backend().type("k");
    EXPECT_FALSE(open_table_for_process(*state_, {1}));
    // With the file missing, both modules point at the table name in field 3, not at a chart
    // number.
    EXPECT_EQ(form().current, 3);
    EXPECT_EQ(session_.attribute(12, form().fields[1].column),
              module == Module::picton ? 0x30 : 0x3F);
  }
}

TEST_F(LookupTest, OpeningAtProcessChecksTheCount) {
  struct Case {
    Module module;
    std::vector<std::string> labels;  // empty: no file
    int chart;
    std::string message;  // empty: opened
    int current;
  };
  const std::vector<std::string> two = {"ONE", "TWO"};
  const Case cases[] = {
      {Module::eight, two, 2, "", 1},
      {Module::eight, two, 3, "There Are Only 2 Charts in Table data/NATAL.DAT", 1},
      {Module::bivex, two, 3, "There Are Only 2 Charts in Table NATAL", 1},
      {Module::picton, two, 3, "Only 2 Charts Found In This Data Table.", 1},
      {Module::markon, two, 3, "Only 2 Charts In This Data Table.", 2},
      {Module::eight, {}, 1, "That Data Table Is Empty Or Not Found.", 3},
      {Module::bivex, {}, 1, "That Data Table Is Empty Or Not Found.", 3},
      {Module::picton, {}, 1, "That Data Table Is Empty Or Does Not Exist.", 3},
      {Module::markon, {}, 1, "That Data Table Doesn't Exist.", 2},
  };
  std::filesystem::create_directory(session_.directory() / "data");
  // Set before start() so that the state sees it. EIGHT's message then shows the path and file
  // name, while BIVEX's shows the bare table name.
  settings_.config.DataPath = "data/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    start(c.module);
    // This runs twice for a failing case, once to read the message and once to see the form
    // afterwards. Building the file and the current field anew gives both runs the same start.
    auto open = [&] {
      form().current = c.module == Module::markon ? 2 : 1;
      std::filesystem::remove(session_.directory() / "data" / "NATAL.DAT");
      if (!c.labels.empty()) session_.write_file("data/NATAL.DAT", table_bytes(c.labels));
      return open_table_for_process(*state_, {1, c.chart});
    };
    if (c.message.empty()) {
      std::optional<DataTable> table = open();
      ASSERT_TRUE(table);
      EXPECT_EQ(ChartCount(*table), 2);
      std::optional<std::string> label = table->read_label(2);
      ASSERT_TRUE(label);
      // The label is padded to its full width, so just its first three characters are compared.
      EXPECT_EQ(label->substr(0, 3), "TWO");
      close_all_files();
      continue;
    }
    // The message box, while it waits for its key...
    try {
      // No key is queued, so the box waits in vain and the exception leaves its text on the
      // screen.
      open();
      ADD_FAILURE() << "no message";
    } catch (const ProgramStopped&) {
      // A message longer than the box's 44 columns widens it to 5-75.
      const int column = c.message.size() > 44 ? 8 : 20;
      EXPECT_EQ(session_.text(12, column, static_cast<int>(c.message.size())), c.message);
    }
    close_all_files();
    // ...and the form after it.
    session_.backend().type("k");
    EXPECT_FALSE(open());
    EXPECT_EQ(open_descriptors(), descriptors_);
    EXPECT_EQ(form().current, c.current);
    EXPECT_EQ(session_.backend().keys_left(), 0u);
    // A missing table must not be created by the attempt to open it, and a table with too few
    // charts must not be removed.
    EXPECT_EQ(c.labels.empty(), !session_.has_file("data/NATAL.DAT"));
  }
}

}  // namespace
}  // namespace quor
