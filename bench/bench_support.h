// What the benchmarks share: a temporary directory of their own, large
// tables made of the demo charts and a configuration naming one.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/chart_record.h"

namespace quor::bench {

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
