#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quor::platform {

namespace {
Backend* installed = nullptr;
}

Backend::Backend() {
  for (Cell& cell : display_) cell = Cell{' ', 7};
}

CalendarDate Backend::local_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Backend::job_went_to_fallback_file() {
  if (fallback_told_) return;
  fallback_told_ = true;
  printer_notice_ = std::string(kFallbackPrinterNotice);
}

Backend& backend() {
  if (installed == nullptr) {
    std::fputs("quor: no platform backend installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void install_backend(Backend* backend) { installed = backend; }

bool backend_installed() { return installed != nullptr; }

}  // namespace quor::platform
