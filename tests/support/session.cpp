#include "tests/support/session.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "lib/open_files.h"

namespace quor::testing {

Session::Session(double start_time)
    : previous_directory_(std::filesystem::current_path()), backend_(start_time) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quor-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  std::filesystem::current_path(directory_);
  platform::install_backend(&backend_);
}

Session::~Session() {
  // A program stopped midway leaves its files open (a printer job among
  // them); they are closed here, so nothing reaches the next session.
  close_all_files();
  platform::install_backend(nullptr);
  std::error_code ignored;
  std::filesystem::current_path(previous_directory_, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

void Session::write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(directory_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Session::read_file(const std::string& name) const {
  std::ifstream in(directory_ / name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool Session::has_file(const std::string& name) const {
  return std::filesystem::exists(directory_ / name);
}

void Session::write_config(const std::string& default_table, char sound_flag,
                           const std::string& data_path) {
  std::string record(52, ' ');
  record.replace(8, std::min<std::size_t>(8, default_table.size()), default_table.substr(0, 8));
  record[16] = sound_flag;
  record.replace(17, std::min<std::size_t>(35, data_path.size()), data_path.substr(0, 35));
  write_file("QUOR-50.CFG", record);
}

void Session::use_demo_table() {
  write_config("DEMO", 'N');
  const auto demo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                    "demo" / "DEMO.DAT";
  std::filesystem::copy_file(demo, directory_ / "DEMO.DAT");
}

void Session::type_all(const std::vector<std::string>& typed) {
  for (const std::string& text : typed) {
    if (text.size() > 1 && text[0] != '\0') {
      backend_.type_text(text);
    } else {
      backend_.type(platform::Key(text));
    }
  }
}

platform::ProgramStopped Session::run(const std::function<void()>& program) {
  try {
    program();
  } catch (const platform::ProgramStopped& stopped) {
    return stopped;
  }
  ADD_FAILURE() << "the program returned instead of handing over or ending";
  return {platform::ProgramStopped::Why::ended, "", 0};
}

std::string Session::screen_dump() const {
  std::string all;
  for (int r = 1; r <= platform::kRows; ++r) {
    all += backend_.row_text(r);
    all += '\n';
  }
  return all;
}

}  // namespace quor::testing
