// The bytes of a file of the source tree ("demo/DEMO.DAT"), for tests
// built with QUOR_SOURCE_DIR; empty when it cannot be read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quor::testing {

inline std::string source_file(const std::string& name) {
  std::ifstream file(std::string(QUOR_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace quor::testing
