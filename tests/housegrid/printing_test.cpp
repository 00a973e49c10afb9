// The "Printing Attempt" window BIVEX and MARKON print from.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "housegrid/printing.h"
#include "lib/sound.h"
#include "tests/support/session.h"

namespace quor {
namespace {

namespace keys = platform::keys;
using platform::Key;
using platform::ProgramStopped;
using testing::Session;

class PrinterDialogTest : public ::testing::Test {
 protected:
  std::optional<bool> run(const std::vector<Key>& keys) {
    for (const Key& key : keys) session_.backend().type(key);
    try {
      return printing_attempt_dialog(printing_);
    } catch (const ProgramStopped&) {
      return std::nullopt;
    }
  }
  int refusals() {
    int count = 0;
    for (const auto& sound : session_.backend().sounds()) count += sound.steps == fweet_steps();
    return count;
  }

  Session session_;
  ScreenBuffer printing_{};
};

TEST_F(PrinterDialogTest, ReadyPrinterPrintsInTheAttemptWindow) {
  std::optional<bool> go_on = run({});
  ASSERT_TRUE(go_on);
  EXPECT_TRUE(*go_on);
  EXPECT_NE(session_.row(9).find("Printing Attempt 1"), std::string::npos) << session_.row(9);
  EXPECT_EQ(session_.attribute(12, 30), 0x7E);  // 14 on 7
  EXPECT_EQ(session_.text(9, 16, 1), "\xDA");   // single frame
}

TEST_F(PrinterDialogTest, NotReadyAsksAgainUntilTheUserAborts) {
  session_.backend().set_printer_status(0x80);
  const platform::DisplayMemory before = session_.backend().display();

  // Waiting for an answer after the second attempt.
  ASSERT_FALSE(run({"x", keys::Enter, "y"}));
  EXPECT_NE(session_.row(9).find("Printing Attempt 2"), std::string::npos) << session_.row(9);
  EXPECT_EQ(session_.text(11, 19, 30), "Printer Does Not Report Ready.");
  EXPECT_EQ(session_.text(13, 19, 44), "Enter Y To Continue Print, N To Abort Print.");
  EXPECT_EQ(refusals(), 2);

  session_.backend().display() = before;
  std::optional<bool> go_on = run({"Y", "n"});
  ASSERT_TRUE(go_on);
  EXPECT_FALSE(*go_on);
  EXPECT_EQ(session_.backend().display(), before);
  EXPECT_TRUE(session_.backend().printer_jobs().empty());
}

}  // namespace
}  // namespace quor
