#include "platform/printer_target.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lib/printer.h"
#include "platform/platform.h"

namespace quor::platform {
namespace {

using Kind = PrinterTarget::Kind;

// A job as the library hands it over: a file read from its start.
class JobFile {
 public:
  explicit JobFile(std::string_view bytes) : fd_(memfd_create("job", MFD_CLOEXEC)) {
    EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd_, 0, SEEK_SET);
  }
  ~JobFile() { close(fd_); }
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;
  operator int() const { return fd_; }

 private:
  int fd_;
};

std::string read_to_end(int fd) {
  std::string all;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    all.append(buffer, static_cast<std::size_t>(got));
  }
  return all;
}

// Sets an environment variable (nullptr: unsets it) for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// A print server in memory: its destinations, its default, and the jobs
// it was given.
class FakePrintService final : public PrintService {
 public:
  std::optional<std::string> default_name;
  std::map<std::string, DestinationState> destinations;
  std::vector<std::pair<std::string, std::string>> jobs;  // destination, bytes
  int questions = 0;

  std::optional<std::string> default_destination() override {
    ++questions;
    return default_name;
  }
  DestinationState destination_state(const std::string& name) override {
    ++questions;
    auto found = destinations.find(name);
    return found == destinations.end() ? DestinationState{} : found->second;
  }
  std::string print_raw(const std::string& destination, int job) override {
    if (!destinations.contains(destination)) return "The printer or class does not exist.";
    jobs.emplace_back(destination, read_to_end(job));
    return {};
  }
};

constexpr DestinationState kIdle{.exists = true, .accepting = true};
constexpr DestinationState kStopped{.exists = true, .stopped = true, .accepting = true};
constexpr DestinationState kRejecting{.exists = true};
constexpr DestinationState kOffline{.exists = true, .accepting = true, .offline = true};

TEST(PrinterTarget, SettingsNameTheirTargets) {
  struct Case {
    const char* setting;
    PrinterTarget expected;
  };
  const Case cases[] = {
      {nullptr, {Kind::automatic, ""}},
      {"file:/tmp/out.prn", {Kind::file, "/tmp/out.prn"}},
      {"file:LIST.TXT", {Kind::file, "LIST.TXT"}},
      {"lp", {Kind::spooler, ""}},
      {"lp:office", {Kind::spooler, "office"}},
      {"none", {Kind::none, ""}},
      {"", {Kind::automatic, ""}},
      {"file:", {Kind::automatic, ""}},
      {"printer", {Kind::automatic, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_printer_setting(c.setting), c.expected) << (c.setting ? c.setting : "unset");
  }
}

TEST(PrinterTarget, UnsetMeansTheDefaultDestinationElseLpt1File) {
  PrinterTarget automatic;
  EXPECT_EQ(resolve_automatic(automatic, std::string("office")),
            (PrinterTarget{Kind::spooler, "office"}));
  EXPECT_EQ(resolve_automatic(automatic, std::nullopt),
            (PrinterTarget{Kind::file, "LPT1.PRN", true}));
  PrinterTarget chosen{Kind::none, ""};
  EXPECT_EQ(resolve_automatic(chosen, std::string("office")), chosen);
  // A file the user named is never the fallback, even when it is LPT1.PRN.
  EXPECT_FALSE(parse_printer_setting("file:LPT1.PRN").fallback);
}

TEST(PrinterTarget, DestinationStateFromTheOptionsCupsLists) {
  struct Case {
    const char* state;
    const char* accepting;
    const char* reasons;
    DestinationState expected;
  };
  const Case cases[] = {
      {"3", "true", "none", kIdle},
      {"4", "true", "none", kIdle},  // printing another job
      {"5", "true", "paused", kStopped},
      {"3", "false", "none", kRejecting},
      {"3", "true", "offline-report", kOffline},
      {"3", "true", "media-low-warning,offline-report", kOffline},
      {"3", "true", "toner-low-report", kIdle},
      {nullptr, nullptr, nullptr, kIdle},  // a server that lists none of them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(destination_state_from(c.state, c.accepting, c.reasons), c.expected)
        << (c.state ? c.state : "-") << " " << (c.accepting ? c.accepting : "-") << " "
        << (c.reasons ? c.reasons : "-");
  }
}

// The byte each target reports, and what PCHECK makes of it: 0 ready, 16
// not selected, 8 I/O error.
TEST(PrinterTarget, ReadinessMapsToPcheckResults) {
  FakePrintService service;
  service.default_name = "office";
  service.destinations = {
      {"office", kIdle}, {"paused", kStopped}, {"rejecting", kRejecting}, {"offline", kOffline}};
  struct Case {
    PrinterTarget target;
    std::uint8_t status;
    int pcheck;
  };
  const Case cases[] = {
      {{Kind::spooler, "office"}, kPrinterReady, 0},
      {{Kind::spooler, ""}, kPrinterReady, 0},  // the default destination
      {{Kind::spooler, "paused"}, kPrinterNotSelected, 16},
      {{Kind::spooler, "rejecting"}, kPrinterNotSelected, 16},
      {{Kind::spooler, "offline"}, kPrinterNotSelected, 16},
      {{Kind::spooler, "nowhere"}, kPrinterIoError, 8},
      {{Kind::none, ""}, kPrinterNotSelected, 16},
      {{Kind::file, "/nonexistent/directory/out.prn"}, kPrinterIoError, 8},
  };
  for (const Case& c : cases) {
    const std::uint8_t status = probe_printer_status(c.target, service);
    EXPECT_EQ(status, c.status) << static_cast<int>(c.target.kind) << " " << c.target.where;
    EXPECT_EQ(printer_status_result(status), c.pcheck) << c.target.where;
  }

  // "lp" with no default destination: nothing to print to.
  service.default_name.reset();
  EXPECT_EQ(probe_printer_status({Kind::spooler, ""}, service), kPrinterIoError);
  JobFile job("X");
  EXPECT_NE(submit_printer_job({Kind::spooler, ""}, job, service), "");
}

TEST(PrinterTarget, TargetChosenByTheSettingAndTheDefaultDestination) {
  FakePrintService service;
  service.default_name = "office";
  {
    ScopedEnvironment unset("QUOR_PRINTER", nullptr);
    EXPECT_EQ(current_printer_target(service), (PrinterTarget{Kind::spooler, "office"}));
    service.default_name.reset();
    EXPECT_EQ(current_printer_target(service), (PrinterTarget{Kind::file, "LPT1.PRN", true}));
  }
  // A setting is taken as it stands; the server is not asked.
  service.questions = 0;
  ScopedEnvironment set("QUOR_PRINTER", "lp:office");
  EXPECT_EQ(current_printer_target(service), (PrinterTarget{Kind::spooler, "office"}));
  EXPECT_EQ(service.questions, 0);
}

TEST(PrinterTarget, EachJobGoesWholeToItsDestination) {
  FakePrintService service;
  service.default_name = "office";
  service.destinations = {{"office", kIdle}, {"lab", kIdle}};
  std::string big(200'000, 'x');
  big += "\r\n\f";
  JobFile first("LINE 1\r\n\f"), second(big);
  EXPECT_EQ(submit_printer_job({Kind::spooler, "lab"}, first, service), "");
  EXPECT_EQ(submit_printer_job({Kind::spooler, ""}, second, service), "");
  ASSERT_EQ(service.jobs.size(), 2u);
  EXPECT_EQ(service.jobs[0], (std::pair<std::string, std::string>{"lab", "LINE 1\r\n\f"}));
  EXPECT_EQ(service.jobs[1].first, "office");
  EXPECT_EQ(service.jobs[1].second, big);
  JobFile third("X");
  EXPECT_NE(submit_printer_job({Kind::spooler, "nowhere"}, third, service), "");
}

class FileTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quor-lpt-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::filesystem::path directory_;
};

TEST_F(FileTarget, EachJobIsAppended) {
  PrinterTarget target{Kind::file, (directory_ / "out.prn").string()};
  EXPECT_EQ(probe_printer_status(target), kPrinterReady);
  JobFile first("first\r\n\f"), second("second\r\n");
  EXPECT_EQ(submit_printer_job(target, first), "");
  EXPECT_EQ(submit_printer_job(target, second), "");
  EXPECT_EQ(contents(directory_ / "out.prn"), "first\r\n\fsecond\r\n");
}

TEST_F(FileTarget, FileThatCannotBeWrittenIsAnIoError) {
  PrinterTarget in_missing_directory{Kind::file, (directory_ / "absent" / "out.prn").string()};
  EXPECT_EQ(probe_printer_status(in_missing_directory), kPrinterIoError);
  JobFile job("job");
  EXPECT_NE(submit_printer_job(in_missing_directory, job), "");
  PrinterTarget a_directory{Kind::file, directory_.string()};
  EXPECT_EQ(probe_printer_status(a_directory), kPrinterIoError);
}

TEST(PrinterTarget, NoneIsNeverReady) {
  EXPECT_EQ(probe_printer_status({Kind::none, ""}), kPrinterNotSelected);
  JobFile job("job");
  EXPECT_NE(submit_printer_job({Kind::none, ""}, job), "");
}

// The CUPS library itself, with no print server to reach (a socket path
// that does not exist, no lpoptions file) and spooler commands on the
// search path that must never run: there is no destination, so an unset
// setting prints to LPT1.PRN, and a named destination is an I/O error.
class NoPrintServer : public FileTarget {
 protected:
  void SetUp() override {
    FileTarget::SetUp();
    for (const char* name : {"lpstat", "lp"}) {
      std::filesystem::path path = directory_ / name;
      std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> \"" << (directory_ / "ran").string()
                          << "\"\necho 'system default destination: office'\n";
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    path_.emplace("PATH", (directory_.string() + ":" + (path ? path : "")).c_str());
  }
  void TearDown() override {
    EXPECT_FALSE(std::filesystem::exists(directory_ / "ran")) << contents(directory_ / "ran");
    path_.reset();
    FileTarget::TearDown();
  }

  ScopedEnvironment server_{"CUPS_SERVER", "/nonexistent/quor-test/cups.sock"};
  ScopedEnvironment home_{"HOME", "/nonexistent/quor-test"};
  ScopedEnvironment lpdest_{"LPDEST", nullptr};
  ScopedEnvironment printer_{"PRINTER", nullptr};
  ScopedEnvironment setting_{"QUOR_PRINTER", nullptr};
  std::optional<ScopedEnvironment> path_;
};

TEST_F(NoPrintServer, UnsetSettingFallsBackToLpt1PrnWithoutRunningAnything) {
  EXPECT_EQ(current_printer_target(), (PrinterTarget{Kind::file, "LPT1.PRN", true}));
}

TEST_F(NoPrintServer, DestinationsDoNotExistAndTakeNoJob) {
  EXPECT_EQ(probe_printer_status({Kind::spooler, ""}), kPrinterIoError);
  EXPECT_EQ(probe_printer_status({Kind::spooler, "office"}), kPrinterIoError);
  JobFile job("job");
  EXPECT_NE(submit_printer_job({Kind::spooler, "office"}, job), "");
  EXPECT_NE(submit_printer_job({Kind::spooler, ""}, job), "");
}

}  // namespace
}  // namespace quor::platform
