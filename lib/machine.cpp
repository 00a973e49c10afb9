#include "lib/machine.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "lib/sound.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace quor {

using platform::backend;

// Without a backend (a conversion run on its own, a benchmark) the waits
// are the machine's own.
double steady_now() {
  if (!platform::backend_installed()) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  return backend().steady_seconds();
}

Key key_by(double deadline) {
  for (;;) {
    const double remaining = deadline - steady_now();
    if (remaining <= 0) return {};
    Key key = backend().read_key(remaining);
    if (!key.empty()) return key;
  }
}

Date today() {
  const platform::CalendarDate date = backend().local_date();
  return {date.year, date.month, date.day};
}

Key key_before(double seconds) { return key_by(steady_now() + seconds); }

void wait_elapsed(double seconds) {
  const double deadline = steady_now() + seconds;
  for (;;) {
    const double remaining = deadline - steady_now();
    if (remaining <= 0) return;
    if (!platform::backend_installed()) {
      std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
      continue;
    }
    backend().sleep(remaining);
  }
}

void BEEP() { play_signal({{800, kTicksPerSecond / 4}}); }

bool run_shell(std::string_view announcement) {
  return backend().run_shell(std::string(announcement));
}

std::string hand_over(std::string_view file_name) {
  return backend().hand_over(platform::resolve(file_name));
}

// Without a backend (a conversion run on its own) no signal is caught, so
// none can be pending.
bool stop_pending() { return platform::backend_installed() && backend().pending_stop() != 0; }

void stop_if_pending() {
  if (platform::backend_installed()) backend().stop_if_pending();
}

void end_program(int status) {
  backend().end_program(status);
  std::abort();  // the backend does not come back
}

}  // namespace quor
