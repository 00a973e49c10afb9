// Whole sessions of the composite program on the headless backend: the form
// and its help, the checks in order, the confirmation, the results, the
// printed report, the chart appended to the table and the start over.
#include "tests/support/session.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>

#include "eight/eight.h"
#include "lib/files.h"
#include "lib/sound.h"
#include "tests/two/table_bytes.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using testing::Session;
using testing::TestChart;
using Why = platform::ProgramStopped::Why;

// The high hex digit is the background colour and the low one the foreground. A prompt drawn with
// this value marks the field that is current.
constexpr int kHighlightedPrompt = 0x3F;  // 15 on 3
constexpr int kPlainPrompt = 0x30;        // 0 on 3

// The midpoint on the shorter arc, worked from a along the signed step to b
// (exactly opposed points take the plain average).
double shorter_arc_midpoint(double a, double b) {
  // Both arcs are 180 long here, so neither is the shorter one; 10 and 190 give 100, not 280.
  if (std::fabs(a - b) == 180) return (a + b) / 2;
  // fmod keeps the sign of b - a, so the step lies between -360 and 360 and the two corrections
  // bring it within half a circle. From 350 to 10 the step is -340, which becomes 20; from 100 to
  // 300 it is 200, which becomes -160.
  double step = std::fmod(b - a, 360.0);
  if (step < -180) step += 360;
  if (step > 180) step -= 360;
  // Adding 360 keeps the argument positive when a backward step crosses 0: 10 and 340 have the
  // step -30, so 10 - 15 + 360 gives 355. For 350 and 10 the sum is 720, which comes down to 0.
  const double m = std::fmod(a + step / 2 + 360, 360.0);
  return m;
}

// Two charts whose midpoints are exact in single precision; both arcs occur
// (Sun 350 and 10 meet at 0, Mars 100 and 300 at 20).
TestChart chart_one() {
  TestChart chart;
  chart.name = "ONE";
  // Points are numbered from 1 but stored from 0. Multiples of 11.25 are exact in a float, so the
  // byte comparison with the saved record cannot fail over rounding.
  for (int k = 1; k <= 32; ++k) chart.placement[k - 1] = 11.25F * static_cast<float>(k);
  chart.placement[0] = 350;   // Sun
  chart.placement[3] = 100;   // Mars
  chart.placement[9] = 10;    // Moon
  chart.placement[31] = 300;  // Midheaven
  // expected_composite leaves this field and the next as a new TestChart has them, so the
  // composite may not take them over from chart one.
  chart.aux1 = 123.5;
  chart.retro = std::string(24, 'R');
  return chart;
}

TestChart chart_two() {
  TestChart chart;
  chart.name = "TWO";
  chart.year = 1960;
  // These placements run backwards while chart one's run forwards, so the pairs fall on both arcs.
  // Mercury is 345 here and 22.5 in chart one.
  for (int k = 1; k <= 32; ++k) chart.placement[k - 1] = 360 - 7.5F * static_cast<float>(k);
  chart.placement[0] = 10;
  chart.placement[3] = 300;
  chart.placement[9] = 20;
  chart.placement[31] = 300;
  chart.placement[2] = 0;  // Venus absent
  return chart;
}

// The composite of two test charts as the table should hold it, computed
// here from the rules.
TestChart expected_composite(const TestChart& one, const TestChart& two, const std::string& label) {
  TestChart composite;
  composite.name = label;
  // A composite has no moment or place of its own, so these are 0 whatever the two charts hold;
  // the year 1960 of chart two must not reach the record.
  composite.year = composite.month = composite.day = 0;
  composite.time = composite.longitude = composite.latitude = composite.zone = 0;
  composite.type = 'C';
  composite.house_system = "Fixed";
  for (int k = 0; k < 32; ++k) {
    // Absence is not looked at here: Venus is 33.75 in chart one and 0 in chart two, so the record
    // is expected to hold 16.875 although the report leaves Venus out.
    composite.placement[k] =
        static_cast<float>(shorter_arc_midpoint(one.placement[k], two.placement[k]));
  }
  // The Midheaven's midpoint must be known before the cusps are worked out. Six cusps, 30 degrees
  // apart and starting 90 past it, then replace the midpoints at indexes 24 to 29: from 300 they
  // are 30, 60, 90, 120, 150 and 180.
  const double midheaven = composite.placement[31];
  for (int h = 0; h < 6; ++h) {
    composite.placement[24 + h] = static_cast<float>(std::fmod(midheaven + 90 + 30 * h, 360.0));
  }
  return composite;
}

// A test queues its keys first and then calls run(), which plays them to the program. The last key
// queued therefore decides which screen is left for the checks.
class EightSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 'N' turns the sound off; tests that check the window sounds write the configuration
    // again with 'Y' before they call run().
    session.write_config("T", 'N');
    table = testing::chart_bytes(chart_one()) + testing::chart_bytes(chart_two());
    session.write_file("T.DAT", table);
  }
  platform::HeadlessBackend& machine() { return session.backend(); }
  platform::ProgramStopped run() { return session.run(run_eight); }

  // Types the five fields from field 1, each ended with Enter (an empty
  // text keeps the field's value), and presses F1.
  void fill_and_process(const std::string& one, const std::string& two,
                        const std::string& table_name, const std::string& label,
                        const std::string& printer) {
    for (const std::string* text : {&one, &two, &table_name, &label, &printer}) {
      machine().type_text(*text);
      machine().type(keys::Enter);
    }
    // Enter in field 5 has led round to field 1, so F1 is pressed there.
    machine().type(keys::F1);
  }
  // A whole run of charts 1 and 2: confirmed, then the two closing keys.
  void whole_run(const std::string& label, const std::string& printer) {
    // The empty table name keeps the default T. As the form starts over after the last key, two
    // whole runs can be queued one after the other.
    fill_and_process("1", "2", "", label, printer);
    machine().type("Y");
    machine().type("x");  // Hit Any Key
    machine().type("x");  // Project Completed.
  }

  int error_sounds() {
    int count = 0;
    // A match adds 1, so the sounds of windows opening and closing are left out of the count.
    for (const auto& sound : machine().sounds()) count += sound.steps == fweet_steps();
    return count;
  }
  // This reads a fixed 43 characters, so a shorter message comes back with blanks after it; tests
  // compare a prefix or the padded text.
  std::string message() { return session.text(12, 20, 43); }
  std::string value(int row) { return session.text(row, 31, 5); }

  Session session;
  std::string table;
};

TEST_F(EightSession, AWholeRunShowsPrintsAndSavesThenStartsOver) {
  whole_run("MIX", "Y");
  // Running out of keys is the expected end: the program is back at its form asking for more,
  // while leaving it would give handed_over.
  EXPECT_EQ(run().why, Why::script_exhausted);

  // The composite is chart 3 of the table.
  const std::string record =
      testing::chart_bytes(expected_composite(chart_one(), chart_two(), "MIX"));
  // Comparing the whole file shows that the two old records are untouched and that exactly one
  // record follows them.
  EXPECT_EQ(session.read_file("T.DAT"), table + record);

  // One printed report, in full.
  ASSERT_EQ(machine().printer_jobs().size(), 1u);
  const std::string printed = machine().printed();
  // The title and its line end take 38 characters, so 44 reach six dashes into the rule.
  EXPECT_EQ(printed.substr(0, 44), "Composite Placements For ONE and TWO\r\n------");
  // The Sun's midpoint is 0, the value that marks an absent point in a chart, yet it must be
  // printed: absence depends on the two source charts, not on the result.
  EXPECT_NE(printed.find("Sun   0.00  00AR00     Mer "), std::string::npos) << printed;
  EXPECT_NE(printed.find("Mar  20.00  20AR00     "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Ven "), std::string::npos) << "Venus is absent from chart two";
  // The shared Midheaven of 300 puts house 1 at 390, or 30, which is 0 degrees of Taurus; each
  // next house is one sign further on.
  EXPECT_NE(printed.find("  House 1: 00TA00   House 2: 00GE00   House 3: 00CA00 \r\n"),
            std::string::npos)
      << printed;
  const std::string tail = "From Data Table:   T.DAT\r\nSave As Chart Name: MIX\r\n\f";
  EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);

  // Started over: empty numbers and label, the default table, "N".
  EXPECT_EQ(session.text(10, 13, 23), "Chart One Number:     0");
  EXPECT_EQ(session.text(12, 13, 23), "Chart Two Number:     0");
  EXPECT_EQ(session.text(14, 31, 8), "T       ");
  EXPECT_EQ(session.text(16, 31, 30), std::string(30, ' '));
  EXPECT_EQ(session.text(18, 49, 1), "N");
  EXPECT_EQ(session.attribute(10, 13), kHighlightedPrompt);
}

TEST_F(EightSession, TheResultsStayUntilAKey) {
  fill_and_process("1", "2", "", "", "");
  machine().type("y");
  run();  // ends waiting at "Hit Any Key"

  EXPECT_EQ(session.text(3, 7, 18), "Sun   0.00  00AR00");
  EXPECT_EQ(session.text(5, 7, 18), "Mer   3.75  03AR45");  // 22.5 and 345 meet at 3.75
  // Mars stands in the row after Mercury's, so an absent point leaves no gap in the list.
  EXPECT_EQ(session.text(7, 7, 18), "Mar  20.00  20AR00");  // no Venus
  EXPECT_EQ(session.text(23, 6, 9), "1) 00TA00");
  // The sixth cusp is 300 + 90 + 150 = 540, or 180, the start of Libra.
  EXPECT_EQ(session.text(23, 66, 9), "6) 00LI00");
  EXPECT_EQ(session.text(24, 32, 18), "Hit Any Key. . . .");
  EXPECT_EQ(session.attribute(24, 32), 0x9F);  // blinking 15 on 1
  // Nothing is printed when the printer field is "N", and no label saves nothing.
  EXPECT_EQ(machine().printed(), "");
  EXPECT_EQ(session.read_file("T.DAT"), table);
}

TEST_F(EightSession, TheMessageBoxSaysProjectCompleted) {
  fill_and_process("1", "2", "", "", "");
  machine().type("Y");
  // This answers "Hit Any Key", so the run stops one step later than in the test of the results,
  // at the message box.
  machine().type("x");
  run();
  EXPECT_EQ(session.text(12, 20, 18), "Project Completed.");
  EXPECT_EQ(session.text(24, 32, 18), std::string(18, ' '));
}

TEST_F(EightSession, TheSameLabelTwiceAppendsTwoCharts) {
  // The second run fills a form that has started over, so its digits do not follow those of the
  // first. A label already in the table is no reason to refuse or replace a chart.
  whole_run("MIX", "");
  whole_run("MIX", "");
  run();
  const std::string record =
      testing::chart_bytes(expected_composite(chart_one(), chart_two(), "MIX"));
  EXPECT_EQ(session.read_file("T.DAT"), table + record + record);
}

TEST_F(EightSession, WithoutALabelNothingIsWrittenAndNoSaveLine) {
  whole_run("", "Y");
  run();
  EXPECT_EQ(session.read_file("T.DAT"), table);
  const std::string printed = machine().printed();
  EXPECT_EQ(printed.find("Save As"), std::string::npos);
  // The table line has 24 characters, its line end 2 and the form feed 1, so the page must end
  // directly after the table line.
  EXPECT_EQ(printed.substr(printed.size() - 27), "From Data Table:   T.DAT\r\n\f");
}

TEST_F(EightSession, ConfirmationShowsBothLabels) {
  // The numbers are typed in reverse to show that the labels follow the fields and not the order
  // of the table.
  fill_and_process("2", "1", "", "", "");
  run();
  EXPECT_EQ(session.text(10, 19, 17), "Chart One Is: TWO");
  EXPECT_EQ(session.text(10, 36, 3), "   ");  // the label without its blanks
  EXPECT_EQ(session.text(12, 19, 17), "Chart Two Is: ONE");
  EXPECT_EQ(session.text(15, 19, 35), "Are These What You Expected: [Y/n] ");
  EXPECT_EQ(session.attribute(10, 19), 0x4F);  // 15 on 4
}

TEST_F(EightSession, DecliningKeepsTheFieldsAndWritesNothing) {
  for (const char* answer : {"N", "n"}) {
    SCOPED_TRACE(answer);
    Session fresh;
    fresh.write_config("T", 'N');
    fresh.write_file("T.DAT", table);
    platform::HeadlessBackend& keyboard = fresh.backend();
    for (const char* text : {"1", "2", "", "MIX", "Y"}) {
      keyboard.type_text(text);
      keyboard.type(keys::Enter);
    }
    keyboard.type(keys::F1);
    // Although the prompt suggests a default, Enter counts as neither answer: it is refused with a
    // sound and the question waits for the next key.
    keyboard.type(keys::Enter);  // refused
    keyboard.type(answer);
    EXPECT_EQ(fresh.run(run_eight).why, Why::script_exhausted);

    int refused = 0;
    for (const auto& sound : keyboard.sounds()) refused += sound.steps == fweet_steps();
    // The refusal is recorded even though the configuration has the sound off.
    EXPECT_EQ(refused, 1);
    // The label and the printer field were both filled in, so this run had a chart to save and a
    // report to print until it was declined.
    EXPECT_EQ(fresh.read_file("T.DAT"), table);
    EXPECT_EQ(keyboard.printed(), "");
    EXPECT_EQ(fresh.text(10, 31, 5), "    1");
    EXPECT_EQ(fresh.text(12, 31, 5), "    2");
    EXPECT_EQ(fresh.text(16, 31, 3), "MIX");
    EXPECT_EQ(fresh.text(18, 49, 1), "Y");
    EXPECT_EQ(fresh.attribute(10, 13), kHighlightedPrompt);  // back at field 1
  }
}

TEST_F(EightSession, ConfirmationSoundsWithTheSoundOn) {
  session.write_config("T", 'Y');
  fill_and_process("1", "2", "", "", "");
  machine().type("n");
  run();
  // One sound belongs to the opening of the confirmation and one to its closing.
  ASSERT_EQ(machine().sounds().size(), 2u);
  EXPECT_EQ(machine().sounds()[0].steps, oh1_steps());
  EXPECT_EQ(machine().sounds()[1].steps, oh2_steps());
  // The closing sound comes with the form back on the screen.
  const auto& display = machine().sounds()[1].display;
  std::string prompt;
  for (int column = 19; column < 24; ++column) {
    // Cells are stored row by row, 80 to a row and counted from 0: row 15, column 19 is cell 1138,
    // where the question begins while the confirmation is shown.
    prompt += static_cast<char>(display[(15 - 1) * 80 + column - 1].character);
  }
  EXPECT_NE(prompt, "Are T");
}

// The texts are typed as they stand, an empty one keeping the field's default. The label is the
// same in each case and so is not listed.
struct CheckCase {
  const char* what;
  const char *one, *two, *table_name, *printer;
  std::string message;
  int field_after;  // the field the form goes on at
};

class EightChecks : public EightSession, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EightChecks, MessageAndFieldAfterIt) {
  const CheckCase& check = GetParam();
  // Each run starts the program afresh: the message is seen in one, the
  // form after it in a second session with one key more.
  for (bool after_message : {false, true}) {
    SCOPED_TRACE(after_message ? "after the message" : "the message");
    Session fresh;
    fresh.write_config("T", 'N');
    fresh.write_file("T.DAT", table);
    fresh.write_file("E.DAT", "");
    platform::HeadlessBackend& keyboard = fresh.backend();
    // The printer is not ready in any case, so a case with "Y" that reports a bad number shows
    // that the number check comes first. Cases meant to get as far as the table leave the printer
    // field empty.
    keyboard.set_printer_status(platform::kPrinterNotSelected);
    for (const char* text : {check.one, check.two, check.table_name, "LABEL", check.printer}) {
      keyboard.type_text(text);
      keyboard.type(keys::Enter);
    }
    keyboard.type(keys::F1);
    if (after_message) keyboard.type("x");
    fresh.run(run_eight);

    if (!after_message) {
      EXPECT_EQ(fresh.text(12, 20, static_cast<int>(check.message.size())), check.message)
          << fresh.screen_dump();
      continue;
    }
    // Rows and first columns of the five prompts, with field 1 at index 0.
    const int prompt_rows[] = {10, 12, 14, 16, 18};
    const int prompt_columns[] = {13, 13, 14, 17, 15};
    // F1 was pressed in field 1; the form goes on at the field named (field
    // 1 is not drawn again when the form moves on elsewhere).
    for (int field = check.field_after == 1 ? 1 : 2; field <= 5; ++field) {
      // For a missing table the form goes on at field 3: row 14 must be highlighted and rows 12,
      // 16 and 18 plain, so no second field may look current.
      EXPECT_EQ(fresh.attribute(prompt_rows[field - 1], prompt_columns[field - 1]),
                field == check.field_after ? kHighlightedPrompt : kPlainPrompt)
          << "field " << field << "\n"
          << fresh.screen_dump();
    }
    // The values are kept; nothing was written or printed.
    EXPECT_EQ(fresh.text(16, 31, 5), "LABEL");
    EXPECT_EQ(fresh.read_file("T.DAT"), table);
    // Looking for a table that does not exist must not create an empty file of that name.
    EXPECT_FALSE(fresh.has_file("NONE.DAT"));
    EXPECT_EQ(fresh.has_file("E.DAT"), std::string(check.table_name) != "E")
        << "an empty table is deleted";
    EXPECT_EQ(keyboard.printed(), "");
  }
}

// F1 is pressed in field 1, after Enter in field 5.
INSTANTIATE_TEST_SUITE_P(
    InOrder, EightChecks,
    ::testing::Values(
        CheckCase{"both empty", "", "", "", "", "The Record Numbers Must Be Different.", 1},
        CheckCase{"the same number", "2", "2", "NONE", "Y", "The Record Numbers Must Be Different.",
                  1},
        CheckCase{"a number below 1", "0", "2", "NONE", "Y",
                  "The Record Numbers Must Be Greater Than 0.", 1},
        CheckCase{"the printer before the table", "1", "2", "NONE", "Y",
                  "Printer Does Not Report Ready.", 5},
        CheckCase{"a missing table", "1", "2", "NONE", "", "That Data Table Is Empty Or Not Found.",
                  3},
        CheckCase{"an empty table", "1", "2", "E", "", "That Data Table Is Empty Or Not Found.", 3},
        CheckCase{"a number beyond the count", "1", "3", "", "",
                  "There Are Only 2 Charts in Table T.DAT", 1},
        CheckCase{"the first number beyond the count", "9", "1", "", "",
                  "There Are Only 2 Charts in Table T.DAT", 1}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
      std::string name = info.param.what;
      // gtest accepts only letters, digits and underscores here, so "a number below 1" becomes
      // a_number_below_1. The cast is needed because isalnum is undefined for the negative values
      // a plain char can hold.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(EightSession, TheFullFileNameWithTheDataPath) {
  // The path is configured with the DOS separator, and the message must show it that way, although
  // the file is written below with a slash.
  session.write_config("T", 'N', "SUB\\");
  std::filesystem::create_directory(session.directory() / "SUB");
  session.write_file("SUB/T.DAT", table);
  fill_and_process("1", "7", "", "", "");
  run();
  EXPECT_EQ(message(), "There Are Only 2 Charts in Table SUB\\T.DAT ");
}

TEST_F(EightSession, F4OpensTheHelpOfTheField) {
  session.write_config("T", 'Y');
  // The limit has to stay below the 25 seconds after which the help closes by itself, or the
  // window would be gone when the screen is checked.
  machine().set_idle_limit(10);  // the run stops while the window waits
  machine().type("7");
  machine().type(keys::F4);
  run();
  EXPECT_EQ(session.text(10, 17, 46), "As this option takes two charts and produces a");
  EXPECT_EQ(session.text(15, 17, 22), "NOT be the same chart.");
  EXPECT_NE(session.row(8).find("HELP MODE"), std::string::npos);
  EXPECT_EQ(session.attribute(10, 17), 0x2F);  // 15 on 2
  // A single sound means that the window has opened and not yet closed.
  ASSERT_EQ(machine().sounds().size(), 1u);
  EXPECT_EQ(machine().sounds()[0].steps, oh1_steps());
}

TEST_F(EightSession, AfterHelpTheFieldStartsAfresh) {
  session.write_config("T", 'Y');
  machine().type("7");
  machine().type(keys::F4);
  machine().type("x");  // closes the window
  machine().type("3");
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(value(10), "    3");  // not 73: the 7 went with the help
  ASSERT_EQ(machine().sounds().size(), 2u);
  EXPECT_EQ(machine().sounds()[0].steps, oh1_steps());
  EXPECT_EQ(machine().sounds()[1].steps, oh2_steps());
}

TEST_F(EightSession, SpaceOpensTheHelpOfEachOtherField) {
  struct Case {
    int moves;  // Enter presses from field 1
    int first_row;
    std::string first_line;
  };
  // One, two and four moves lead to fields 2, 3 and 5. Field 4 is left out because Space is text
  // there.
  const Case cases[] = {
      {1, 10, "As this option takes two charts and produces a"},
      {2, 9, "The Default Data Table is displayed  here so it"},
      {4, 9, "If you have  a line printer  hooked up to LPT1:"},
  };
  for (const Case& c : cases) {
    Session fresh;
    fresh.write_config("T", 'N');
    fresh.backend().set_idle_limit(10);
    for (int i = 0; i < c.moves; ++i) fresh.backend().type(keys::Enter);
    fresh.backend().type(keys::Space);
    fresh.run(run_eight);
    EXPECT_EQ(fresh.text(c.first_row, 17, static_cast<int>(c.first_line.size())), c.first_line);
    // A help text that starts in row 10 must leave row 9 of the window blank.
    if (c.first_row == 10) {
      EXPECT_EQ(fresh.text(9, 17, 47), std::string(47, ' '));
    }
  }
}

TEST_F(EightSession, F4InTheLabelField) {
  machine().set_idle_limit(10);
  for (int i = 0; i < 3; ++i) machine().type(keys::Enter);
  machine().type(keys::F4);
  run();
  EXPECT_EQ(session.text(9, 17, 47), "The chart produced  here may be saved to a Data");
  EXPECT_EQ(session.text(16, 17, 47), "by adding both like placements and dividing x 2");
}

TEST_F(EightSession, SpaceIsTextInTheLabel) {
  // Up from field 1 goes round to field 5, so the second Up reaches the label.
  machine().type(keys::Up);
  machine().type(keys::Up);  // field 4
  machine().type_text("al jo");
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(session.text(16, 31, 6), "AL JO ");
  EXPECT_EQ(error_sounds(), 0);
}

TEST_F(EightSession, HelpClosesByItselfAfterTwentyFiveSeconds) {
  session.write_config("T", 'Y');
  machine().type(keys::F4);
  // This late key bounds the test: if the window did not close by itself, Enter would close it
  // near 60 seconds and the upper limit of 27 would fail.
  machine().type_at(60, keys::Enter);
  run();
  ASSERT_GE(machine().sounds().size(), 2u);
  const auto& opened = machine().sounds()[0];
  const auto& closed = machine().sounds()[1];
  EXPECT_EQ(opened.steps, oh1_steps());
  EXPECT_EQ(closed.steps, oh2_steps());
  EXPECT_GE(closed.at - opened.at, 25);
  EXPECT_LT(closed.at - opened.at, 27);
}

TEST_F(EightSession, FindShowsTheChartFound) {
  machine().type(keys::Enter);  // field 2
  machine().type(keys::F3);
  machine().type_text("TW");
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(message(), "Chart Number:  2. TWO" + std::string(22, ' '));
}

TEST_F(EightSession, FindPutsTheNumberIntoTheFieldItWasOpenedFrom) {
  machine().type(keys::Enter);  // field 2
  machine().type(keys::F3);
  machine().type_text("TW");
  machine().type(keys::Enter);
  machine().type("x");
  run();
  EXPECT_EQ(value(10), "    0");
  EXPECT_EQ(value(12), "    2");
  EXPECT_EQ(session.attribute(12, 13), kHighlightedPrompt);
}

TEST_F(EightSession, ABlankInTheFragment) {
  TestChart smith;
  smith.name = "AJ SMITH";
  session.write_file("T.DAT", table + testing::chart_bytes(smith));
  machine().type(keys::F3);
  // The fragment begins inside the name and contains a blank, so it must match anywhere in the
  // label, and Space must be text in this dialog rather than a call for help.
  machine().type_text("J SM");
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(message().substr(0, 26), "Chart Number:  3. AJ SMITH");
}

TEST_F(EightSession, FindFromTheTableFieldChangesNoField) {
  machine().type(keys::Enter);
  machine().type(keys::Enter);  // field 3
  machine().type(keys::F3);
  machine().type_text("O");  // matches ONE first
  machine().type(keys::Enter);
  machine().type("x");
  run();
  // Field 3 holds no chart number, so the chart found is not entered anywhere.
  EXPECT_EQ(value(10), "    0");
  EXPECT_EQ(value(12), "    0");
  EXPECT_EQ(session.text(14, 31, 8), "T       ");
}

TEST_F(EightSession, FindInAMissingTable) {
  machine().type(keys::Enter);
  machine().type(keys::Enter);
  machine().type_text("NONE");
  machine().type(keys::Enter);
  machine().type(keys::F3);
  run();
  // The message comes on F3 itself, before a fragment is asked for, and it concerns the table
  // typed in field 3 rather than the configured one.
  EXPECT_EQ(message().substr(0, 30), "That Data Table Doesn't Exist.");
  EXPECT_FALSE(session.has_file("NONE.DAT"));
}

TEST_F(EightSession, HelpInsideTheFragmentDialogThenTypingGoesOn) {
  machine().set_idle_limit(10);
  machine().type(keys::F3);
  machine().type("J");
  machine().type(keys::F4);
  run();
  EXPECT_EQ(session.text(9, 17, 47), "To find a chart's number using it's name, enter");
  EXPECT_EQ(session.text(16, 17, 6), "field.");
}

TEST_F(EightSession, TypingInTheDialogResumesAfterItsHelp) {
  machine().type(keys::F3);
  machine().type("T");
  machine().type(keys::F4);
  machine().type("x");  // closes the help
  // The dialog must take keys again once its help is closed, and the finished fragment then finds
  // chart 2.
  machine().type("W");
  machine().type(keys::Enter);
  run();
  EXPECT_EQ(message().substr(0, 21), "Chart Number:  2. TWO");
}

TEST_F(EightSession, AFailedSaveIsReportedAndTheTableKeptWhole) {
  fill_and_process("1", "2", "", "MIX", "");
  machine().type("Y");

  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limited = previous;
  // Only the soft limit is lowered, because an ordinary process cannot raise its hard limit again.
  limited.rlim_cur = 1000;  // room for half of the composite
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error the program can report.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  run();
  // The limit applies to the whole test process, so it is lifted before the checks and before
  // later tests write their files.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(session.text(12, 20, 33), "The Composite Could Not Be Saved.");
  // Whatever part of the record fitted under the limit must be taken off again, or the table would
  // end in half a chart.
  EXPECT_EQ(session.read_file("T.DAT"), table);
}

// The table is counted when F1 opens it; while the confirmation waits for
// its key, another program writes the table from a second terminal. The
// composite goes after whatever the table holds when it is written, into
// the file the name names then; a table kept locked is reported.
TEST_F(EightSession, WhileTheConfirmationWaitsAnotherProgramWritesTheTable) {
  TestChart saved_meanwhile;
  saved_meanwhile.name = "SAVED BY SIX";
  const std::string other = testing::chart_bytes(saved_meanwhile);
  TestChart renamed = chart_one();
  // Only the label differs from chart one, so the expected midpoints stay the same while the bytes
  // tell the new table from the old one.
  renamed.name = "RENAMED BY GRIDLY";
  const std::string replaced = testing::chart_bytes(renamed) + testing::chart_bytes(chart_two());
  const std::string composite =
      testing::chart_bytes(expected_composite(chart_one(), chart_two(), "MIX"));
  // Declared outside the cases because the lock must outlive the action that takes it and still
  // hold when the save is tried.
  RecordFile holder;

  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::string expected;
  };
  const Case cases[] = {
      {"a chart appended", [&] { session.write_file("T.DAT", table + other); },
       table + other + composite},
      {"two composites", [&] { session.write_file("T.DAT", table + composite); },
       table + composite + composite},
      {"the table replaced",
       [&] {
         // The rename puts a different file under the name. A program that still held the first
         // file open would append to one that the name no longer leads to.
         session.write_file("T.new", replaced);
         std::filesystem::rename(session.directory() / "T.new", session.directory() / "T.DAT");
       },
       replaced + composite},
      {"the table kept locked",
       [&] {
         ASSERT_EQ(holder.open("T.DAT").result, RecordFile::Opening::Result::opened);
         ASSERT_TRUE(holder.try_lock());
       },
       table},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session.write_file("T.DAT", table);
    // Releases a lock left by an earlier pass, so that the case starts with a table that can be
    // written.
    holder.close();
    fill_and_process("1", "2", "", "MIX", "");
    // Queued between F1 and the answer, so it runs after the table was counted and before the
    // composite is written.
    machine().type_action(c.meanwhile);
    machine().type("Y");
    // Only the locked case expects the old table. There the failure is reported before any results
    // are shown, so no key is queued for them; an extra one would close the message.
    const bool saved = c.expected != table;
    if (saved) machine().type("x");  // Hit Any Key
    run();
    EXPECT_EQ(session.read_file("T.DAT"), c.expected);
    // The message waits for its key.
    EXPECT_EQ(session.text(12, 20, 33), saved ? "Project Completed." + std::string(15, ' ')
                                              : "The Composite Could Not Be Saved.");
  }
}

TEST_F(EightSession, F2LeavesForTheMenu) {
  machine().type(keys::F2);
  const platform::ProgramStopped stopped = run();
  // F2 ends the program by handing over to the one named in target, not by waiting for further
  // keys.
  EXPECT_EQ(stopped.why, Why::handed_over);
  EXPECT_NE(stopped.target.find("quor5.bin"), std::string::npos);
}

}  // namespace
}  // namespace quor
