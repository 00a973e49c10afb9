// Kill trials in a real terminal: NINE exporting a large table is ended by
// SIGTERM, SIGHUP, two SIGTERMs at once, or a file-size limit. Whenever the
// signal comes (before the export, during it or after it), the earlier
// export or the complete new one is left, never a part of one, no
// temporary file stays, and the line settings are as they were. Where in
// the export a stop takes effect is shown headless, at chosen charts
// (tests/nine). Then PERSET under a file-size limit of 0 from its start.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"

namespace quor::e2e {
namespace {

// 40,000 charts make an export of about 30 MB that a signal may meet at
// any point; what the trials assert holds wherever it meets it.
constexpr int kCopiesOfTheDemoTable = 2500;
constexpr int kTrials = 8;
constexpr const char* kEarlier = "EARLIER\r\n";
// A sparse table of 2^31 empty records: its export runs for hours, so it is
// surely under way when it is killed.
constexpr std::uintmax_t kEndlessTableBytes = (std::uintmax_t{1} << 31) * 400;

// The pane runs one trial after another: it waits for the test to ask for
// trial N, notes the line settings, runs NINE (its process number in
// pid.N), notes its exit status and the line settings again. `limit`
// (blocks) is the file-size limit the trials run under.
std::string trial_script(const std::string& limit) {
  std::string script = "n=0\n";
  if (!limit.empty()) script += "ulimit -f " + limit + "\n";
  script +=
      "while :; do\n"
      "  n=$((n+1))\n"
      "  while [ ! -e go.$n ]; do sleep 0.01; done\n"
      "  stty -a > before.$n\n"
      "  sh -c 'echo $$ > pid.tmp; mv pid.tmp pid.'$n'; exec ./NINE.EXE'\n"
      "  echo $? > status.tmp\n"
      "  stty -a > after.$n\n"
      // Back to the normal screen, cleared: a hang-up leaves the program's
      // screen up, and the next one must be told from it.
      "  printf '\\033[?1049l'; clear\n"
      "  mv status.tmp status.$n\n"
      "done\n";
  return script;
}

enum class Kill { sigterm, sighup, two_sigterms };

class ExportKillTrials : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite_has("NINE.EXE")) GTEST_SKIP() << "NINE is not staged in " << suite_directory();
    ASSERT_TRUE(dir_.add_program("NINE.EXE"));
    dir_.write_config("BIG", 'N');
    dir_.add_source_file("demo/DEMO.DAT", "DEMO.DAT");
    const std::string demo = dir_.read_file("DEMO.DAT");
    std::string big;
    big.reserve(demo.size() * kCopiesOfTheDemoTable);
    for (int copy = 0; copy < kCopiesOfTheDemoTable; ++copy) big += demo;
    dir_.write_file("BIG.DAT", big);
    charts_ = static_cast<int>(big.size() / 400);
  }

  std::filesystem::path at(const std::string& name) const { return dir_.path() / name; }

  bool temporary_file_exists() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().rfind(".X.ASC", 0) == 0) return true;
    }
    return false;
  }

  // Starts trial n and types the export of BIG to X.ASC; returns NINE's
  // process number once NINE has read the keys (a key left unread would be
  // typed into the next trial's NINE).
  pid_t start_export(int n) {
    dir_.write_file("go." + std::to_string(n), "");
    const std::string pid_file = "pid." + std::to_string(n);
    EXPECT_TRUE(tmux_->wait_for([&] { return dir_.has_file(pid_file); })) << tmux_->screen();
    EXPECT_TRUE(tmux_->wait_for_text("File To Save It As:")) << tmux_->screen();
    const pid_t pid = std::stoi(dir_.read_file(pid_file));
    tmux_->send_key("Enter");
    tmux_->send_text("X");
    tmux_->send_key("Enter");
    tmux_->send_key("F1");
    EXPECT_TRUE(tmux_->wait_until_keys_read()) << tmux_->screen();
    return pid;
  }

  // Waits for the end of trial n; its exit status.
  std::string finish(int n) {
    const std::string status_file = "status." + std::to_string(n);
    EXPECT_TRUE(tmux_->wait_for([&] { return dir_.has_file(status_file); })) << tmux_->screen();
    if (!dir_.has_file(status_file)) return "";
    std::string status = dir_.read_file(status_file);
    while (!status.empty() && status.back() == '\n') status.pop_back();
    EXPECT_TRUE(tmux_->wait_for([&] {
      return tmux_->screen().find("File To Save It As:") == std::string::npos;
    })) << tmux_->screen();
    return status;
  }

  void expect_clean_end(int n, const std::string& reference) {
    const std::string number = std::to_string(n);
    EXPECT_EQ(dir_.read_file("after." + number), dir_.read_file("before." + number))
        << "line settings changed";
    EXPECT_FALSE(temporary_file_exists()) << "a temporary file stayed";
    const std::string left = dir_.read_file("X.ASC");
    if (left != kEarlier) {
      EXPECT_EQ(left.size(), reference.size()) << "neither the earlier file nor the new one";
      EXPECT_TRUE(left == reference) << "neither the earlier file nor the new one";
    }
  }

  // Signals sent at assorted moments after F1 was read: at once, or a few
  // milliseconds on. Only what holds at any speed is asserted.
  void run_trials(Kill kill) {
    dir_.write_file("trials.sh", trial_script(""));
    tmux_ = std::make_unique<TmuxSession>(dir_.path(), "sh trials.sh");

    // Trial 1: the whole export, for the new file to compare with.
    start_export(1);
    ASSERT_TRUE(tmux_->wait_for_text("Written Were " + std::to_string(charts_) + " Charts."))
        << tmux_->screen();
    const std::string reference = dir_.read_file("X.ASC");
    kill_at(1, SIGTERM);
    EXPECT_EQ(finish(1), "143");

    std::mt19937 random(20261220);
    for (int n = 2; n < 2 + kTrials; ++n) {
      SCOPED_TRACE("trial " + std::to_string(n));
      dir_.write_file("X.ASC", kEarlier);
      const pid_t pid = start_export(n);
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 100));
      std::string expected_status = "143";
      switch (kill) {
        case Kill::sigterm:
          ::kill(pid, SIGTERM);
          break;
        case Kill::sighup:
          ::kill(pid, SIGHUP);
          expected_status = "129";
          break;
        case Kill::two_sigterms:
          ::kill(pid, SIGTERM);
          ::kill(pid, SIGTERM);
          break;
      }
      EXPECT_EQ(finish(n), expected_status);
      expect_clean_end(n, reference);
    }
  }

  // Under a file-size limit every export fails on its first large write:
  // the message, the earlier file, no temporary file.
  void run_size_limit_trials() {
    dir_.write_file("trials.sh", trial_script("2000"));
    tmux_ = std::make_unique<TmuxSession>(dir_.path(), "sh trials.sh");
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("trial " + std::to_string(n));
      dir_.write_file("X.ASC", kEarlier);
      start_export(n);
      ASSERT_TRUE(tmux_->wait_for_text("The Output File Could Not Be Written.")) << tmux_->screen();
      EXPECT_EQ(dir_.read_file("X.ASC"), kEarlier);
      kill_at(n, SIGTERM);
      EXPECT_EQ(finish(n), "143");
      expect_clean_end(n, "");
    }
  }

  void kill_at(int n, int signal_number) {
    ::kill(std::stoi(dir_.read_file("pid." + std::to_string(n))), signal_number);
  }

  WorkDirectory dir_;
  std::unique_ptr<TmuxSession> tmux_;
  int charts_ = 0;
};

TEST_F(ExportKillTrials, Sigterm) { run_trials(Kill::sigterm); }
TEST_F(ExportKillTrials, Sighup) { run_trials(Kill::sighup); }
TEST_F(ExportKillTrials, TwoQuickSigterms) { run_trials(Kill::two_sigterms); }
TEST_F(ExportKillTrials, FileSizeLimit) { run_size_limit_trials(); }

// Every signal whose default ends a process ends NINE as SIGTERM does, the
// line settings restored (before, such as SIGUSR1 left the terminal raw);
// SIGXFSZ and SIGPIPE sent from outside are ignored: keys typed after them
// still reach the form.
TEST_F(ExportKillTrials, EverySignalThatEndsAProgramRestoresTheTerminal) {
  dir_.write_file("trials.sh", trial_script(""));
  tmux_ = std::make_unique<TmuxSession>(dir_.path(), "sh trials.sh");
  int n = 1;
  for (const int signal_number : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
                                  SIGPWR, SIGRTMIN, SIGRTMAX, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    dir_.write_file("go." + std::to_string(n), "");
    ASSERT_TRUE(tmux_->wait_for([&] { return dir_.has_file("pid." + std::to_string(n)); }));
    ASSERT_TRUE(tmux_->wait_for_text("File To Save It As:")) << tmux_->screen();
    kill_at(n, signal_number);
    EXPECT_EQ(finish(n), std::to_string(128 + signal_number));
    expect_clean_end(n, "");
    ++n;
  }
  dir_.write_file("go." + std::to_string(n), "");
  ASSERT_TRUE(tmux_->wait_for([&] { return dir_.has_file("pid." + std::to_string(n)); }));
  ASSERT_TRUE(tmux_->wait_for_text("File To Save It As:")) << tmux_->screen();
  kill_at(n, SIGXFSZ);
  kill_at(n, SIGPIPE);
  tmux_->send_key("Enter");
  tmux_->send_text("Q");
  ASSERT_TRUE(tmux_->wait_for_text("File To Save It As: Q")) << tmux_->screen();
  EXPECT_FALSE(dir_.has_file("status." + std::to_string(n)));
  EXPECT_EQ(::kill(std::stoi(dir_.read_file("pid." + std::to_string(n))), 0), 0);
  kill_at(n, SIGTERM);
  EXPECT_EQ(finish(n), "143");
  expect_clean_end(n, "");
}

// SIGKILL cannot be caught: it leaves the temporary file of the export under
// way (an export that cannot end before the kill). The next start of NINE
// removes it (it carries NINE's name and a process that has gone), while
// another program's file stays.
TEST_F(ExportKillTrials, TheNextStartRemovesWhatSigkillLeft) {
  std::filesystem::resize_file(at("BIG.DAT"), kEndlessTableBytes);
  dir_.write_file("trials.sh", trial_script(""));
  tmux_ = std::make_unique<TmuxSession>(dir_.path(), "sh trials.sh");
  dir_.write_file("X.ASC", kEarlier);
  const pid_t pid = start_export(1);
  ASSERT_TRUE(tmux_->wait_for([&] { return temporary_file_exists(); }));
  ::kill(pid, SIGKILL);
  EXPECT_EQ(finish(1), "137");
  ASSERT_TRUE(temporary_file_exists());
  const std::string others = ".X.ASC.GRIDLY_EXE-" + std::to_string(pid) + "-a1B2c3";
  dir_.write_file(others, "not NINE's");

  dir_.write_file("go.2", "");
  ASSERT_TRUE(tmux_->wait_for([&] { return dir_.has_file("pid.2"); }));
  ASSERT_TRUE(tmux_->wait_for_text("File To Save It As:")) << tmux_->screen();
  EXPECT_TRUE(dir_.has_file(others));
  std::filesystem::remove(at(others));
  EXPECT_FALSE(temporary_file_exists());
  EXPECT_EQ(dir_.read_file("X.ASC"), kEarlier);
  kill_at(2, SIGTERM);
  EXPECT_EQ(finish(2), "143");
}

// PERSET makes user.def at its start when there is none; under a file-size
// limit of 0 that fails, the form comes up all the same, and saving says
// it could not. F2 leaves with the line settings as they were. (Under the
// limit the program cannot report its key waits: the test waits for what
// the screen shows.)
TEST(PersetUnderAFileSizeLimit, StartsAndReportsTheFailedSave) {
  if (!suite_has("PERSET.EXE")) GTEST_SKIP() << "PERSET is not staged in " << suite_directory();
  WorkDirectory dir;
  ASSERT_TRUE(dir.add_program("PERSET.EXE"));
  dir.write_config("DEMO", 'N');
  TmuxSession tmux(dir.path(),
                   "stty -a > before.txt; "
                   "sh -c 'echo $$ > pid; ulimit -f 0; exec ./PERSET.EXE'; echo \"EXIT $?\"; "
                   "stty -a > after.txt; echo DONE; exec sleep 600");
  ASSERT_TRUE(tmux.wait_for_text("Default Uranians YN:")) << tmux.screen();
  tmux.send_key("F1");
  ASSERT_TRUE(tmux.wait_for_text("The Defaults Could Not Be Saved In user.def.")) << tmux.screen();
  EXPECT_FALSE(dir.has_file("user.def"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  tmux.send_key("x");  // closes the message; the form goes on
  ASSERT_TRUE(tmux.wait_for([&] {
    return tmux.screen().find("Could Not Be Saved") == std::string::npos;
  })) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Default Uranians YN:"), std::string::npos) << tmux.screen();
  ::kill(std::stoi(dir.read_file("pid")), SIGTERM);
  ASSERT_TRUE(tmux.wait_for_text("DONE")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("EXIT 143"), std::string::npos) << tmux.screen();
  EXPECT_EQ(dir.read_file("after.txt"), dir.read_file("before.txt"));
}

}  // namespace
}  // namespace quor::e2e
