// A backend that keeps a picture of the display at every pause, to follow an
// animation (window opening, dissolve) frame by frame.
#pragma once

#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace quor::testing {

class ProbeBackend final : public platform::Backend {
 public:
  struct Frame {
    platform::DisplayMemory display;
    double seconds;  // the pause that followed
  };

  ProbeBackend() { platform::install_backend(this); }
  ~ProbeBackend() override { platform::install_backend(nullptr); }

  const std::vector<Frame>& frames() const { return frames_; }
  double slept() const {
    double total = 0;
    for (const Frame& frame : frames_) total += frame.seconds;
    return total;
  }

  int video_mode() const override { return 3; }
  platform::Key read_key(double) override { return {}; }
  double seconds_since_midnight() override { return 0; }
  double steady_seconds() override { return 0; }
  void sleep(double seconds) override { frames_.push_back({display(), seconds}); }
  void play(const std::vector<platform::ToneStep>&, platform::SoundKind) override {}
  std::uint8_t printer_status() override { return platform::kPrinterReady; }
  void printer_submit(int) override {}
  std::optional<platform::DiskFigures> disk_space() override { return std::nullopt; }
  bool run_shell(const std::string&) override { return true; }
  std::string hand_over(const std::string&) override { return "not here"; }
  [[noreturn]] void end_program(int) override { std::abort(); }
  void flush() override {}

 private:
  std::vector<Frame> frames_;
};

}  // namespace quor::testing
