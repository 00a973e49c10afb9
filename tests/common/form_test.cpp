/*
 * Drives the entry forms with scripted keys on a headless session and checks stored values, screen
 * text and attributes, and sounds. FormHarness builds one module's form, queues the keys and runs
 * the field loop, which either returns at F1 or ends in a ProgramStopped exception, for example
 * when it waits with no key left. Several tests stop it that way on purpose to look at the screen
 * in the middle of an entry. The help record is shared global state, so building a harness clears
 * it first. EditorRulesTest works one level lower, calling LineEditor directly with its own rules
 * and a two-field form.
 */
#include "common/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "lib/open_files.h"
#include "lib/console.h"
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

// One analysis form on the module screen, as the program starts it: the
// table field holds the default table, the printer field "N".
class FormHarness {
 public:
  explicit FormHarness(Module module, bool colour = true)
      : module_(module), state_{testing::profile_of(module), {}, {}} {
    testing::help_record() = {};
    // The backend is looked up at each call, not captured, so the reading follows the current one.
    // The cast is unchecked and relies on that backend being the headless one.
    testing::help_record().clock = [] {
      return static_cast<platform::HeadlessBackend&>(platform::backend()).elapsed();
    };
    state_.settings.colour = colour;
    state_.settings.config.DefaultTable = "NATAL";
    state_.form = make_form(testing::fields_of(module), colour);
    draw_module_screen(state_.profile.screen, state_.settings);
    state_.form.value(testing::table_field(module)) = "NATAL";
    // Forms differ in length, and the printer answer is field 5 of a five-field form. Shorter
    // forms such as MARKON's, with two fields, have no field 5 to set.
    if (state_.form.count() == 5) state_.form.value(5) = "N";
    draw_form(state_.form);
  }
  // A run that ends in an exception can leave a table open. The body of the destructor runs before
  // the members go, so files are closed while the session still exists.
  ~FormHarness() { close_all_files(); }

  Session& session() { return session_; }
  Form& form() { return state_.form; }
  const std::vector<int>& helps() const { return testing::help_record().fields; }

  // Types the keys and runs the field loop; nothing when it returned at F1.
  std::optional<ProgramStopped> run(const std::vector<Key>& keys) {
    // The loop runs on this thread and takes its keys from the queue, so the whole script has to
    // be there before it starts.
    for (const Key& key : keys) session_.backend().type(key);
    try {
      run_field_loop(state_, testing::analysis_keys(module_));
    } catch (const ProgramStopped& stopped) {
      return stopped;
    }
    // An empty result means a normal return, so ASSERT_FALSE(run(...)) expects F1 to have ended
    // the loop and ASSERT_TRUE expects a stop.
    return std::nullopt;
  }

  // Error sounds (FWEET) played so far.
  int refusals() {
    int count = 0;
    // Each comparison adds 0 or 1. Sounds with other steps don't count, and the total covers the
    // whole session, not just the last run.
    for (const auto& sound : session_.backend().sounds()) count += sound.steps == fweet_steps();
    return count;
  }

  // The help window the program shows, with its own time-out.
  void use_real_help() { testing::help_record().real_help = true; }
  double help_closed_at() const { return testing::help_record().help_closed_at; }

 private:
  // Members are built in this order and destroyed in reverse, so the session is there before the
  // state is made and outlives it.
  Session session_;
  Module module_;
  ProgramState state_;
};

// These arrays count from 0 while the form numbers its fields from 1, so kEightFields[0] is field
// 1. Binding to a reference of size 5 stops compiling if a table changes length.
const FormField (&kEightFields)[5] = eight::kFields;
const FormField (&kPictonFields)[5] = picton::kFields;

TEST(FormTables, PromptsAndValuePositions) {
  // A value starts right after its prompt; the empty chart number shows 0.
  FormHarness eight(Module::eight);
  Session& s = eight.session();
  EXPECT_EQ(s.text(10, 13, 23), "Chart One Number:     0");
  EXPECT_EQ(s.text(14, 14, 25), "Data Table Name: NATAL   ");
  EXPECT_EQ(s.text(18, 15, 35), "Send To The Printer Or Not [y/N]: N");
  // The prompt starts at column 13 and is 18 characters long with its trailing blank, so the value
  // lands at 13 + 18 = 31. For the printer field the sum is 15 + 34 = 49.
  EXPECT_EQ(eight.form().state(1).column, 31);
  EXPECT_EQ(eight.form().state(5).column, 49);
  // The high four bits of an attribute are the background and the low four the foreground, so 0 on
  // 3 is 0x30 and 15 on 3 is 0x3F.
  EXPECT_EQ(s.attribute(12, 13), 0x30);  // prompts in 0 on 3

  FormHarness picton(Module::picton);
  EXPECT_EQ(picton.session().text(12, 19, 20), "Allowable Orb:  0.00");
  EXPECT_EQ(picton.session().text(16, 17, 25), "Output File Name If Any: ");

  FormHarness markon(Module::markon);
  // Both MARKON prompts end at the same place, 14 characters after column 26, so the two values
  // line up at column 40.
  EXPECT_EQ(markon.session().text(12, 26, 22), "  Data Table: NATAL   ");
  EXPECT_EQ(markon.session().text(14, 26, 19), "Chart Number:     0");
}

TEST(FormTables, ValueTextFollowsThePicture) {
  struct Case {
    FormField field;
    std::string value, shown;
  };
  // Numbers are set right-aligned in five places, with two decimals in the orb field, and reading
  // stops at a letter, so "3A" shows 3. Text is padded with blanks to the field's width or cut to
  // it, so "YES" becomes "Y".
  const Case cases[] = {
      {kEightFields[0], "", "    0"},
      {kEightFields[0], "12", "   12"},
      {kEightFields[0], " 7", "    7"},  // a number found by the fragment dialog
      {kEightFields[0], "3A", "    3"},
      {kPictonFields[1], "1.5", " 1.50"},
      {kEightFields[2], "ABCDEFGH", "ABCDEFGH"},
      {kEightFields[3], "AJ SMITH", "AJ SMITH                      "},
      {kEightFields[4], "YES", "Y"},
  };
  Session session;
  for (const Case& c : cases) EXPECT_EQ(value_text(c.field, c.value), c.shown) << c.value;
}

// What the editor lets through into a chart-number field: digits, capitals
// (an "E" makes an exponent) and the dialog's number with its leading blank.
TEST(FormTables, ChartNumberOfAFieldAndItsDisplay) {
  struct Case {
    std::string value;
    int number;
  };
  // The number ends at the first character that is not a digit, so "1E3" is chart 1 and not 1000.
  // Forty nines are held at the largest int instead of wrapping round.
  const Case cases[] = {{"", 0},
                        {"12", 12},
                        {" 12", 12},
                        {"3A", 3},
                        {"1E3", 1},
                        {"99999", 99999},
                        {std::string(40, '9'), std::numeric_limits<int>::max()}};
  for (const Case& c : cases) EXPECT_EQ(chart_number(c.value), c.number) << c.value;

  // Too large for a single: an overflow mark that stays inside the row.
  Session session;
  const std::string shown = value_text(kEightFields[0], std::string(40, '9'));
  EXPECT_EQ(shown.front(), '%');
  // The value starts at column 31 of an 80-column row, which leaves 49 places for the mark and its
  // digits.
  EXPECT_LE(shown.size(), 80u - 31u);
}

struct EditCase {
  const char* what;
  Module module;
  std::vector<Key> keys;  // F1 is added at the end
  // Counted from 1, and not necessarily the field where the loop starts, since a script may move
  // first.
  int field;
  std::string value;
  int refusals;
};

TEST(FieldLoop, EditsValuesByKeyScripts) {
  using namespace keys;
  // The loop starts at field 1 and moves wrap, so Up reaches the printer answer in EIGHT (field 5)
  // and the table name in BIVEX (field 3). Refusals are counted per key: in the last script five
  // keys are turned away before "6" is taken.
  const EditCase cases[] = {
      {"Enter on an empty field keeps the value", Module::eight, {Enter}, 1, "", 0},
      {"a sixth digit is refused",
       Module::eight,
       {"1", "2", "3", "4", "5", "6", Enter},
       1,
       "12345",
       1},
      {"small letters become capitals", Module::eight, {Down, Down, "a", "b", Enter}, 3, "AB", 0},
      {"signs and punctuation are refused",
       Module::eight,
       {"-", ",", "/", ".", "4", Enter},
       1,
       "4",
       4},
      {"unlisted extended keys are refused",
       Module::eight,
       {F5, Home, Delete, PageUp, "9", Enter},
       1,
       "9",
       4},
      {"F1 without Enter keeps the old value", Module::eight, {"7"}, 1, "", 0},
      {"Backspace with nothing typed only sounds",
       Module::eight,
       {Backspace, "5", Enter},
       1,
       "5",
       1},
      {"Backspace drops the last character",
       Module::eight,
       {"1", "2", Backspace, "3", Enter},
       1,
       "13",
       0},
      {"a cursor key stores the entry", Module::eight, {"8", Down}, 1, "8", 0},
      {"Space is text in the label field",
       Module::eight,
       {Down, Down, Down, "J", " ", "S", "M", Enter},
       4,
       "J SM",
       0},
      {"the printer answer takes one character", Module::eight, {Up, "y", "e", Enter}, 5, "Y", 1},
      {"one point in the orb field",
       Module::picton,
       {Down, "1", ".", ".", "5", Enter},
       2,
       "1.5",
       1},
      {"no point in the chart field", Module::picton, {".", "3", Enter}, 1, "3", 1},
      {"F4 is not a key in PICTON", Module::picton, {F4, "2", Enter}, 1, "2", 1},
      {"F4 is not a key in MARKON", Module::markon, {Down, F4, "2", Enter}, 2, "2", 1},
      {"Space in BIVEX's table field opens help",
       Module::bivex,
       {Up, "A", Space, "B", Enter},
       3,
       "B",
       0},
      {"ASCII control and high codes are refused",
       Module::bivex,
       {"\x1b", "\x01", "[", "\x7f", "\xe9", "6", Enter},
       1,
       "6",
       5},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormHarness harness(c.module);
    std::vector<Key> script = c.keys;
    // F1 makes the loop return. Without it the keys would run out and run() would report a stop.
    script.push_back(keys::F1);
    ASSERT_FALSE(harness.run(script)) << harness.session().screen_dump();
    EXPECT_EQ(harness.form().value(c.field), c.value);
    EXPECT_EQ(harness.refusals(), c.refusals);
    // An empty queue shows that F1 was reached and that no earlier key ended the loop.
    EXPECT_EQ(harness.session().backend().keys_left(), 0u);
  }
}

TEST(FieldLoop, MovesWrapAroundTheForm) {
  using namespace keys;
  struct Case {
    Module module;
    std::vector<Key> keys;
    int current;
  };
  // Up, Left and ShiftTab go back; Down, Right, Tab and Enter go forward. From field 1, Left twice
  // gives 5 and then 4, while Right, Tab, Enter gives 2, 3, 4.
  const Case cases[] = {
      {Module::eight, {Up}, 5},
      {Module::eight, {Up, Tab}, 1},
      {Module::eight, {ShiftTab}, 5},
      {Module::eight, {Left, Left}, 4},
      {Module::eight, {Right, Tab, Enter}, 4},
      {Module::bivex, {Down, Down, Down}, 1},
      {Module::markon, {Up}, 2},
      {Module::markon, {Enter, Enter}, 1},  // Enter in the last field goes on at field 1
  };
  for (const Case& c : cases) {
    FormHarness harness(c.module);
    std::vector<Key> script = c.keys;
    script.push_back(F1);
    ASSERT_FALSE(harness.run(script));
    EXPECT_EQ(harness.form().current, c.current);
  }
}

// The field showed "    0" before the key. The first character blanks all five places, so columns
// 32 to 35 hold no trace of the old zero, and the cursor waits at 32, just after the digit.
TEST(FieldLoop, HighlightsTheCurrentFieldAndEchoesTheFirstCharacterOverAClearedField) {
  FormHarness harness(Module::eight);
  Session& s = harness.session();
  // Stop while the editor waits after the first digit.
  ASSERT_TRUE(harness.run({"7"}));
  EXPECT_EQ(s.attribute(10, 13), 0x3F);  // prompt 15 on 3
  EXPECT_EQ(s.text(10, 31, 5), "7    ");
  EXPECT_EQ(s.attribute(10, 31), 0x5F);  // 15 on 5 over five blanks
  EXPECT_EQ(s.attribute(10, 35), 0x5F);
  EXPECT_TRUE(s.backend().cursor_visible());
  EXPECT_EQ(s.backend().cursor_column(), 32);
  EXPECT_EQ(s.attribute(12, 13), 0x30);  // the others in 0 on 3
}

TEST(FieldLoop, MonochromeHighlightIsReversed) {
  FormHarness harness(Module::eight, false);
  // With no keys the loop stops at its first wait, after the highlight is drawn but before an
  // entry has replaced the value's colours.
  ASSERT_TRUE(harness.run({}));
  EXPECT_EQ(harness.session().attribute(10, 13), 0x70);
  EXPECT_EQ(harness.session().attribute(10, 31), 0x3E);  // value 14 on 3
}

TEST(FieldLoop, EnterRedrawsTheFieldWithItsPicture) {
  FormHarness harness(Module::eight);
  ASSERT_FALSE(harness.run({"4", "2", keys::Enter, keys::F1}));
  // While typed, "42" stands at the left edge in the entry colours. Storing it redraws the value
  // right-aligned in the normal ones.
  EXPECT_EQ(harness.session().text(10, 31, 5), "   42");
  EXPECT_EQ(harness.session().attribute(10, 31), 0x30);
  EXPECT_EQ(harness.session().attribute(12, 13), 0x3F);  // field 2 now highlighted
}

TEST(FieldLoop, HelpRestartsOrResumesAsTheModuleSays) {
  using namespace keys;
  struct Case {
    Module module;
    std::vector<Key> keys;
    std::string value;
    std::vector<int> helps;
  };
  // The stored value shows whether the entry survived the help: "2" if it was dropped, "12" if it
  // was kept. The list of helps must match exactly, so an extra opening would fail too.
  const Case cases[] = {
      // EIGHT and BIVEX discard what was typed; PICTON and MARKON go on with it.
      {Module::eight, {"1", Space, "2", Enter}, "2", {1}},
      {Module::eight, {"1", F4, "2", Enter}, "2", {1}},
      {Module::bivex, {"1", F4, "2", Enter}, "2", {1}},
      {Module::picton, {"1", Space, "2", Enter}, "12", {1}},
      {Module::markon, {Down, "1", Space, "2", Enter}, "12", {2}},
  };
  for (const Case& c : cases) {
    FormHarness harness(c.module);
    std::vector<Key> script = c.keys;
    script.push_back(F1);
    ASSERT_FALSE(harness.run(script));
    // MARKON's first field is the table name, so its script goes down to the chart number in field
    // 2.
    const int field = c.module == Module::markon ? 2 : 1;
    EXPECT_EQ(harness.form().value(field), c.value);
    EXPECT_EQ(harness.helps(), c.helps);
  }
}

TEST(FieldLoop, HelpWindowClosesAfterItsTimeOut) {
  struct Case {
    Module module;
    double timeout;
  };
  for (Case c : {Case{Module::eight, 25}, Case{Module::picton, 15}}) {
    FormHarness harness(c.module);
    // This has to follow the construction of the harness, which resets the record that holds the
    // switch.
    harness.use_real_help();
    Session& s = harness.session();
    s.backend().type(keys::Space);
    // Time 100 lies well past both time-outs, 25 and 15, so the window has to close by itself and
    // can't be closed by this key.
    s.backend().type_at(100, "5");
    s.backend().type_at(100, keys::Enter);
    s.backend().type_at(100, keys::F1);
    ASSERT_FALSE(harness.run({}));
    EXPECT_NEAR(harness.help_closed_at(), c.timeout, 0.1);
    EXPECT_EQ(harness.form().value(1), "5");  // the key after the time-out reached the form
  }
}

TEST(FieldLoop, ShellRestartsTheFieldWithTheEntryDiscarded) {
  FormHarness harness(Module::picton);
  ASSERT_FALSE(harness.run({"1", keys::F10, "2", keys::Enter, keys::F1}));
  // The shell is checked through the backend's list of calls. Had the "1" been kept, the value
  // below would be "12".
  EXPECT_EQ(harness.session().backend().shells().size(), 1u);
  EXPECT_EQ(harness.form().value(1), "2");
}

TEST(FieldLoop, F3FindsTheChartAndTheLoopGoesOnAtTheSameField) {
  FormHarness harness(Module::eight);
  std::string table;
  for (std::string label : {"XJSMITH", "AJ SMITH"}) {
    label.resize(30, ' ');
    // The label fills 30 bytes with blanks and zeros extend the record to 400, so two labels make
    // a two-record table.
    label.resize(400, '\0');
    table += label;
  }
  harness.session().write_file("NATAL.DAT", table);
  ASSERT_FALSE(harness.run(
      {keys::Down, "9", keys::F3, "J", keys::Space, "S", "M", keys::Enter, "k", keys::F1}));
  // The dialog searches for "J SM". "XJSMITH" has no blank there, so "AJ SMITH", record 2, is the
  // match. The "9" typed before F3 is gone, "k" closes the message, and the number is stored with
  // a leading blank.
  EXPECT_EQ(harness.form().value(2), " 2");
  EXPECT_EQ(harness.form().current, 2);
  EXPECT_EQ(harness.session().text(12, 31, 5), "    2");
  EXPECT_EQ(harness.session().attribute(12, 13), 0x3F);  // highlighted again
}

TEST(FieldLoop, F2LeavesForTheMenu) {
  FormHarness harness(Module::markon);
  std::optional<ProgramStopped> stopped = harness.run({"1", keys::F2});
  ASSERT_TRUE(stopped);
  // The reason tells this exit from a stop for want of keys, which run() would return in the same
  // way.
  EXPECT_EQ(stopped->why, ProgramStopped::Why::handed_over);
  EXPECT_EQ(stopped->target, "quor5.bin");
}

// The editor under the rules of the other programs.
class EditorRulesTest : public ::testing::Test {
 protected:
  // Both prompts are 12 characters long, so the values start at 19 + 12 = 31, the column the
  // screen checks below read.
  static constexpr FormField kFields[] = {{12, 19, "Data Table: ", 8, "\\      \\"},
                                          {14, 19, "To Printer: ", 1, "\\     \\"}};

  EditorRulesTest() : form_(make_form(kFields, true)) {
    // A known old value lets a test tell what the editor typed from what the form stores.
    form_.value(1) = "OLD";
    draw_form(form_);
  }

  struct Outcome {
    Key key;            // the key that ended the entry
    std::string entry;  // what was typed
  };
  // Edits field 1 until one of the `taken` keys comes back; every other key
  // handed back goes to the editor as an ordinary key.
  Outcome edit(const std::vector<Key>& keys, const EditRules& rules, std::vector<Key> taken,
               std::string resumed = {}, int foreground = 15, int background = 5) {
    for (const Key& key : keys) session_.backend().type(key);
    LineEditor editor(place_of(form_, 1), rules, resumed, foreground, background);
    // A taken key ends the loop before the rules are applied to it. A script without one runs out
    // of keys, and the exception is not caught here, so the test fails.
    for (;;) {
      const Key key = editor.next_key();
      if (std::find(taken.begin(), taken.end(), key) != taken.end()) return {key, editor.entry()};
      editor.ordinary(key);
    }
  }
  std::vector<std::vector<platform::ToneStep>> sounds() {
    std::vector<std::vector<platform::ToneStep>> all;
    // Just the steps are copied, in playing order, so whole sequences compare with ==. The kind of
    // a sound has to be read from the backend.
    for (const auto& s : session_.backend().sounds()) all.push_back(s.steps);
    return all;
  }

  Session session_;
  Form form_;
};

// The list program: codes below 13 dropped silently, a full entry beeps,
// unknown characters are ignored.
EditRules list_rules() {
  return {
      .characters = [](unsigned char code, std::string_view) {
        // The range runs from "0" to the backslash, so it takes in digits, capitals and "[", while
        // "-" (45) falls below it. A small "a" (97) lies outside too and gets in because it is
        // made a capital first.
        return code >= 48 && code <= 92 ? KeyVerdict::accept : KeyVerdict::ignore;
      },
      .space_is_text = false,
      .ignore_control_codes = true,
      .when_full = KeyVerdict::beep,
      .full_before_verdict = true,
      .backspace = EditRules::Backspace::rewrite_with_blank,
  };
}
// The keys the list program takes.
const std::vector<Key> kListKeys = {keys::Enter, keys::CtrlD, keys::F3, keys::F4, keys::Space};

TEST_F(EditorRulesTest, ListProgramRules) {
  using namespace keys;
  // The control code, F5 and the first "-" vanish without a sound. "A", "[", the backslash and 1
  // to 5 fill the eight places. Then "6" and the last "-" both beep, because fullness is tested
  // before the character is judged.
  Outcome out = edit(
      {"\x01", F5, "-", "a", "[", "\\", "1", "2", "3", "4", "5", "6", "-", Enter}, list_rules(),
      kListKeys);
  EXPECT_EQ(out.key, Enter);
  EXPECT_EQ(out.entry, "A[\\12345");
  // Two keys after the entry was full: two standard beeps, nothing else.
  ASSERT_EQ(sounds().size(), 2u);
  EXPECT_EQ(session_.backend().sounds()[0].kind, platform::SoundKind::error_signal);
  EXPECT_NE(sounds()[0], fweet_steps());

  // Code 4 is below 13 but isn't dropped, because the editor hands it back as CtrlD and edit()
  // returns before calling ordinary().
  EXPECT_EQ(edit({"\x04"}, list_rules(), kListKeys).key, CtrlD);
  EXPECT_EQ(edit({F3}, list_rules(), kListKeys).key, F3);
  EXPECT_EQ(edit({F4}, list_rules(), kListKeys).key, F4);
}

TEST_F(EditorRulesTest, RewriteBackspaceLeavesTheRestOfTheField) {
  ASSERT_EQ(
      edit({"A", "B", "C", keys::Backspace, "D", keys::Enter}, list_rules(), kListKeys).entry,
      "ABD");
  // Backspace blanks the "C" and the "D" takes its place, with the remaining five columns still
  // blank.
  EXPECT_EQ(session_.text(12, 31, 8), "ABD     ");
}

TEST_F(EditorRulesTest, ResumedEntryIsWrittenAgainAndExtended) {
  Outcome out = edit({"C", keys::Enter}, list_rules(), kListKeys, "AB", 10, 0);
  EXPECT_EQ(out.entry, "ABC");
  EXPECT_EQ(session_.text(12, 31, 3), "ABC");
  EXPECT_EQ(session_.attribute(12, 31), 0x0A);  // written again in 10 on 0
}

TEST_F(EditorRulesTest, RefusedFunctionKeysAreOrdinaryKeys) {
  using namespace keys;
  Outcome out = edit({F1, F10, Up, Tab, ShiftTab, "X", F2}, EditRules{}, {F2});
  EXPECT_EQ(out.key, F2);
  EXPECT_EQ(out.entry, "X");
  // F1, F10, Up, Tab and ShiftTab are not in the taken list, so each one sounds once and adds
  // nothing to the entry.
  EXPECT_EQ(sounds(), std::vector(5, fweet_steps()));
}

TEST_F(EditorRulesTest, EditorNeverStoresTheValue) {
  Outcome out = edit({"N", "E", "W", keys::Down}, EditRules{}, {keys::Down});
  EXPECT_EQ(out.key, keys::Down);
  EXPECT_EQ(out.entry, "NEW");
  EXPECT_EQ(form_.value(1), "OLD");
  // Storing is the caller's step, and an empty entry leaves the old value in place. That is how
  // Enter on an untouched field keeps it.
  store_entry(form_, 1, "");
  EXPECT_EQ(form_.value(1), "OLD");
  EXPECT_EQ(previous_field(form_, 1), 2);
  EXPECT_EQ(next_field(form_, 2), 1);
}

}  // namespace
}  // namespace quor
