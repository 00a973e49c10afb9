// Whole sessions of the house-grid programs on the headless backend: a
// table of test charts, a scripted keyboard, and the program run to the end
// of its script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/open_files.h"
#include "lib/sound.h"
#include "tests/support/session.h"
#include "tests/two/table_bytes.h"

namespace quor::testing {

struct GridSessionSetup {
  std::uint8_t printer_status = platform::kPrinterReady;
  int video_mode = 3;
  char sound = 'N';
  double idle_limit = 0;          // 0: the backend's own
  bool empty_table_too = false;   // write TABLE.DAT even without charts
};

// A session of its own that ran the whole script: the configuration names
// `table` as the default, whose file holds the charts (none: no file).
inline std::unique_ptr<Session> grid_session(const std::function<void()>& program,
                                             const std::string& table,
                                             const std::vector<TestChart>& charts,
                                             const std::vector<platform::Key>& typed,
                                             const GridSessionSetup& setup = {}) {
  auto session = std::make_unique<Session>();
  session->write_config(table, setup.sound);
  std::string bytes;
  for (const TestChart& chart : charts) bytes += chart_bytes(chart);
  if (!charts.empty() || setup.empty_table_too) session->write_file(table + ".DAT", bytes);
  session->backend().set_printer_status(setup.printer_status);
  session->backend().set_video_mode(setup.video_mode);
  if (setup.idle_limit > 0) session->backend().set_idle_limit(setup.idle_limit);
  for (const platform::Key& key : typed) session->backend().type(key);
  session->run(program);
  // A script that stops midway leaves the program's files open: close them
  // (handing over any printer job) while this session's backend is in place.
  close_all_files();
  return session;
}

// The refusal sounds the session made.
inline int refusals_in(Session& session) {
  int count = 0;
  for (const auto& sound : session.backend().sounds()) count += sound.steps == fweet_steps();
  return count;
}

// Scripts joined one after another.
inline std::vector<platform::Key> operator+(std::vector<platform::Key> a,
                                            const std::vector<platform::Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace quor::testing
