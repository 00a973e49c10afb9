#include "common/printer_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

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

TEST(PrinterStatus, OnlyExactly90hIsReady) {
  struct Case {
    std::uint8_t status;
    int result;
  };
  const Case cases[] = {
      {0x90, 0},               // not busy, selected
      {0xD0, 1},               // acknowledge as well
      {0x91, 1},               // time-out as well
      {0x10, 1},               // busy
      {0x80, 16},              // not selected
      {0x00, 16}, {0x98, 8},   // I/O error
      {0x18, 8},  {0xB0, 32},  // out of paper
      {0xB8, 32},              // out of paper wins over the I/O error
      {0x28, 16},              // not selected wins over both
      {0xFF, 32},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printer_status_result(c.status), c.result) << std::hex << int(c.status);
  }
}

TEST(PrinterStatus, PcheckAsksTheFirstPort) {
  Session session;
  for (std::uint8_t byte : {std::uint8_t{0x90}, std::uint8_t{0xD0}, std::uint8_t{0x98}}) {
    session.backend().set_printer_status(byte);
    for (int port : {0, 1}) {
      int status = port;
      PCHECK(status);
      EXPECT_EQ(status, printer_status_result(byte));
    }
  }
}

class PrinterJobTest : public ::testing::Test {
 protected:
  ~PrinterJobTest() override { close_all_files(); }
  Session session_;
};

TEST_F(PrinterJobTest, JobIsSubmittedOnceWhenFilesAreClosed) {
  EXPECT_FALSE(printer_job_open());
  LPRINT("Chart ");
  LPRINT_LINE("Listing");
  LPRINT_LINE("");
  LPRINT_FORM_FEED();
  EXPECT_TRUE(printer_job_open());
  EXPECT_TRUE(session_.backend().printer_jobs().empty());  // nothing before the close

  close_all_files();
  EXPECT_EQ(session_.backend().printer_jobs(), std::vector<std::string>{"Chart Listing\r\n\r\n\f"});
  EXPECT_FALSE(printer_job_open());
  close_all_files();
  EXPECT_EQ(session_.backend().printer_jobs().size(), 1u);

  // The next bytes are a new job.
  LPRINT_LINE("Two");
  close_all_files();
  EXPECT_EQ(session_.backend().printer_jobs(),
            (std::vector<std::string>{"Chart Listing\r\n\r\n\f", "Two\r\n"}));
}

TEST_F(PrinterJobTest, JobLeftMidwayIsSubmittedWhenTheModuleLeaves) {
  LPRINT_LINE("Half a listing");
  ProgramStopped stopped = session_.run([] { exit_sequence(); });
  EXPECT_EQ(stopped.why, ProgramStopped::Why::handed_over);
  EXPECT_EQ(session_.backend().printed(), "Half a listing\r\n");
}

TEST_F(PrinterJobTest, EmptyJobIsNotSubmitted) {
  LPRINT("");
  close_all_files();
  EXPECT_TRUE(session_.backend().printer_jobs().empty());
}

// Resident memory of this process, in bytes.
long resident_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  }
  return -1;
}

// The open files of this process that lie in `directory` (a file with no
// name shows as its directory's path with the mark "(deleted)").
int open_files_in(const std::filesystem::path& directory) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(directory.string() + "/", 0) == 0) ++count;
  }
  return count;
}

// A long job waits in a file, not in memory: 32 MB printed cost a few
// hundred kilobytes at most, and every byte still reaches the printer.
TEST_F(PrinterJobTest, LongJobIsSpooledNotHeldInMemory) {
  constexpr long kLines = 400'000;
  const std::string line(78, 'L');
  session_.backend().keep_printer_jobs(false);
  const long before = resident_bytes();
  for (long n = 0; n < kLines; ++n) LPRINT_LINE(line);
  const long growth = resident_bytes() - before;
  EXPECT_LT(growth, 4L * 1024 * 1024) << "resident memory grew by " << growth << " bytes";
  close_all_files();
  EXPECT_EQ(session_.backend().printed_bytes(), static_cast<std::uint64_t>(kLines * 80));
}

// The spool has no name from the start, so no way out (SIGKILL included)
// can leave it behind; closing the job closes it.
TEST_F(PrinterJobTest, SpoolIsANamelessFileInTheTemporaryDirectory) {
  const std::filesystem::path spool_directory = session_.directory() / "tmp";
  std::filesystem::create_directory(spool_directory);
  const char* old = std::getenv("TMPDIR");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TMPDIR", spool_directory.c_str(), 1);

  const std::string line(1000, 'x');
  for (int n = 0; n < 200; ++n) LPRINT_LINE(line);
  EXPECT_EQ(open_files_in(spool_directory), 1);
  EXPECT_TRUE(std::filesystem::is_empty(spool_directory));
  close_all_files();
  EXPECT_EQ(open_files_in(spool_directory), 0);
  EXPECT_TRUE(std::filesystem::is_empty(spool_directory));
  ASSERT_EQ(session_.backend().printer_jobs().size(), 1u);
  EXPECT_EQ(session_.backend().printed().size(), 200u * 1002);

  if (saved) {
    setenv("TMPDIR", saved->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// Jobs that went to LPT1.PRN for want of a printer: the first of the run
// says so, once; printing to a printer says nothing.
TEST_F(PrinterJobTest, FallbackFileIsNamedOnceInARun) {
  LPRINT_LINE("to the printer");
  close_all_files();
  EXPECT_EQ(take_printer_notice(), "");

  session_.backend().print_to_fallback_file(true);
  EXPECT_EQ(take_printer_notice(), "");  // nothing printed there yet
  LPRINT_LINE("first");
  close_all_files();
  EXPECT_EQ(take_printer_notice(), "Printed To LPT1.PRN In This Directory.");
  EXPECT_EQ(take_printer_notice(), "");
  LPRINT_LINE("second");
  close_all_files();
  EXPECT_EQ(take_printer_notice(), "");
  EXPECT_EQ(session_.backend().printer_jobs().size(), 3u);
}

// The notice in the module's message box; nothing drawn when there is none.
TEST_F(PrinterJobTest, NoticeIsShownInTheMessageBox) {
  ScreenBuffer buffer{};
  const platform::DisplayMemory before = session_.backend().display();
  show_printer_notice(buffer);
  EXPECT_EQ(session_.backend().display(), before);

  session_.backend().print_to_fallback_file(true);
  LPRINT_LINE("job");
  close_all_files();
  try {
    show_printer_notice(buffer);  // waits for a key the script does not hold
  } catch (const ProgramStopped&) {
  }
  const std::string notice = "Printed To LPT1.PRN In This Directory.";
  EXPECT_NE(session_.row(12).find(notice), std::string::npos) << session_.screen_dump();
}

class PrinterCheckTest : public ::testing::Test {
 protected:
  std::optional<bool> check(Module module, const std::string& answer) {
    state_.emplace(ProgramState{testing::profile_of(module), {}, {}});
    form_ = make_form(testing::fields_of(module), true);
    draw_form(form_);
    form_.value(5) = answer;
    form_.current = 2;
    highlight_field(form_, 2);
    state_->form = form_;
    try {
      const bool ready = printer_check_at_process(*state_);
      form_ = state_->form;
      return ready;
    } catch (const ProgramStopped&) {
      return std::nullopt;
    }
  }

  Session session_;
  std::optional<ProgramState> state_;
  Form form_;
};

TEST_F(PrinterCheckTest, NotReadyPrinterStopsProcessingAtThePrinterField) {
  session_.backend().set_printer_status(0xD0);
  for (Module module : {Module::eight, Module::picton}) {
    const std::string message = module == Module::eight ? "Printer Does Not Report Ready."
                                                        : "The Printer Does Not Report Ready.";
    ASSERT_FALSE(check(module, "Y"));  // the message box waits
    EXPECT_EQ(session_.text(12, 20, static_cast<int>(message.size())), message);

    session_.backend().type("k");
    std::optional<bool> go_on = check(module, "Y");
    ASSERT_TRUE(go_on);
    EXPECT_FALSE(*go_on);
    EXPECT_EQ(form_.current, 5);
    EXPECT_EQ(session_.attribute(12, form_.fields[1].column), 0x30);  // field 2 redrawn
  }
}

TEST_F(PrinterCheckTest, ReadyOrNotAskedGoesAhead) {
  session_.backend().set_printer_status(0x90);
  EXPECT_EQ(check(Module::eight, "Y"), std::optional<bool>(true));
  session_.backend().set_printer_status(0x80);
  EXPECT_EQ(check(Module::picton, "N"), std::optional<bool>(true));
  EXPECT_EQ(form_.current, 2);
}

}  // namespace
}  // namespace quor
