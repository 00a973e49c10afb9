// A module session on the headless backend: a fresh working directory, a
// scripted keyboard, a virtual clock, and the captures to assert on.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace quor::testing {

class Session {
 public:
  // Creates an empty temporary directory, makes it current and installs a
  // headless backend whose clock starts at `start_time` seconds since
  // midnight.
  explicit Session(double start_time = 12 * 3600.0);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::HeadlessBackend& backend() { return backend_; }
  const std::filesystem::path& directory() const { return directory_; }

  // Files of the working directory.
  void write_file(const std::string& name, const std::string& bytes);
  std::string read_file(const std::string& name) const;
  bool has_file(const std::string& name) const;
  // "QUOR-50.CFG" with the default table, sound flag and data path.
  void write_config(const std::string& default_table, char sound_flag,
                    const std::string& data_path = "");

  // The source tree's demo table as DEMO.DAT, and QUOR-50.CFG naming it
  // (sound off).
  void use_demo_table();
  // Keys given as texts: a text of more than one character that does not
  // start with a zero byte is typed character by character, anything else
  // is one key in its DOS form (keys::F1.text()).
  void type_all(const std::vector<std::string>& typed);

  // Runs the program until it hands over, ends or its script runs out, and
  // returns how it stopped. Any other exception fails the test.
  platform::ProgramStopped run(const std::function<void()>& program);

  // Screen as text: one row, or rows first..last joined with '\n' (CP437
  // bytes; frames show as their codes).
  std::string row(int row) const { return backend_.row_text(row); }
  std::string text(int row, int column, int length) const {
    return backend_.text(row, column, length);
  }
  std::uint8_t attribute(int row, int column) const { return backend_.cell(row, column).attribute; }
  std::string screen_dump() const;  // all 25 rows, for failure messages

 private:
  std::filesystem::path previous_directory_;
  std::filesystem::path directory_;
  platform::HeadlessBackend backend_;
};

}  // namespace quor::testing
