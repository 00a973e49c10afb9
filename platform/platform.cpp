#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace quor::platform {

namespace {
Backend* installed = nullptr;
}

Backend::Backend() {
  for (Cell& cell : display_) cell = Cell{' ', 7};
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
