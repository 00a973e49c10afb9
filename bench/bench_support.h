// What the benchmarks share: how they state their targets, a temporary
// directory of their own, large tables made of the demo charts and a
// configuration naming one.
//
// A target of `make bench` is one `report` call, printed as the line
// tools/bench collects into its table (the format and the goals it
// understands are described at the top of tools/bench). A figure compared
// with a reference is timed the same way as that reference, in the same
// run, the fastest of several runs each, the two taking turns so that the
// machine's load weighs on both alike:
//
//   const Fastest times = fastest_pair(5, [&] { load(file); }, [&] { cat_to_null(file); });
//   report("gridly-load", "GRIDLY: load 100,000 charts", times.figure * 1e3, "ms",
//          "cat", times.reference * 1e3, "x<=2");
//
// A benchmark program that reports rows ends with QUOR_BENCH_MAIN(rows):
// its rows first, then its Google Benchmark figures (for the log).
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/chart_record.h"

extern char** environ;

namespace quor::bench {

// One target: KEY unique (for overriding its goal), TARGET what the table
// calls it, the figure in UNIT, the reference it is compared with (its name
// and value in UNIT), and the goal ("x<=2", "<=24", "<1", ">=85", "85..86",
// "+<=2").
inline void report(const std::string& key, const std::string& target, double figure,
                   const std::string& unit, const std::string& reference_name, double reference,
                   const std::string& goal) {
  std::string compared = "-\t-";
  if (!reference_name.empty()) {
    char value[32];
    std::snprintf(value, sizeof value, "%.6g", reference);
    compared = reference_name + "\t" + value;
  }
  std::printf("bench-row\t%s\t%s\t%.6g\t%s\t%s\t%s\n", key.c_str(), target.c_str(), figure,
              unit.c_str(), compared.c_str(), goal.c_str());
  std::fflush(stdout);
}

// A target whose goal is a plain bound on the figure.
inline void report(const std::string& key, const std::string& target, double figure,
                   const std::string& unit, const std::string& goal) {
  report(key, target, figure, unit, "", 0, goal);
}

template <typename Action>
double seconds_of(Action&& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of `runs` runs, in seconds.
template <typename Action>
double fastest_seconds(int runs, Action&& action) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) best = std::min(best, seconds_of(action));
  return best;
}

struct Fastest {
  double figure;
  double reference;
};

// The fastest of `runs` runs of each, in seconds, the two taking turns.
template <typename Figure, typename Reference>
Fastest fastest_pair(int runs, Figure&& figure, Reference&& reference) {
  Fastest best{1e300, 1e300};
  for (int run = 0; run < runs; ++run) {
    best.figure = std::min(best.figure, seconds_of(figure));
    best.reference = std::min(best.reference, seconds_of(reference));
  }
  return best;
}

// Runs a command found through PATH (cat, cp) with its output thrown away;
// a command that fails ends the benchmark, whose figures would mean nothing.
inline void run_command(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  int status = -1;
  const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (started) waitpid(child, &status, 0);
  if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", arguments.front().c_str());
    std::exit(1);
  }
}

// `cat FILE > /dev/null`: the reference of every read of a whole file.
inline void cat_to_null(const std::string& file) { run_command({"cat", file}); }

// `cp FROM TO` and the copy flushed to the disk: the reference of a save.
inline void copy_and_flush(const std::string& from, const std::string& to) {
  run_command({"cp", from, to});
  const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    std::perror(to.c_str());
    std::exit(1);
  }
  ::close(fd);
}

// An empty directory under the temporary directory, removed with all it
// holds when the object goes.
class BenchDirectory {
 public:
  BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~BenchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The bytes of the project's demo table (16 real charts).
inline std::string demo_table_bytes() {
  const auto demo =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "demo" / "DEMO.DAT";
  std::ifstream in(demo, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  std::string bytes = all.str();
  if (bytes.size() < static_cast<std::size_t>(kRecordLength)) {
    std::fprintf(stderr, "demo table not found at %s\n", demo.string().c_str());
    std::abort();
  }
  return bytes;
}

// A QUOR-50.CFG naming `table` as the default table, sound off, no data
// path.
inline void write_config(const std::string& file, const std::string& table) {
  std::string config(52, ' ');
  config.replace(8, table.size(), table);
  config[16] = 'N';
  std::ofstream(file, std::ios::binary) << config;
}

// A table of `charts` charts: the demo charts over and over.
inline void write_demo_charts(const std::string& file, int charts) {
  const std::string demo = demo_table_bytes();
  const int demo_charts = static_cast<int>(demo.size() / kRecordLength);
  std::ofstream out(file, std::ios::binary);
  for (int written = 0; written < charts; written += demo_charts) {
    const int count = std::min(demo_charts, charts - written);
    out.write(demo.data(), static_cast<std::streamsize>(count) * kRecordLength);
  }
}

// A figure of /proc/self/status in bytes ("VmRSS" now, "VmHWM" the peak);
// 0 when it is not there.
inline double process_status_bytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// Starts the kernel's peak resident size afresh from the present one.
inline void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace quor::bench

// The program's rows, then its Google Benchmark figures.
#define QUOR_BENCH_MAIN(rows)                                         \
  int main(int argc, char** argv) {                                   \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    rows();                                                           \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
