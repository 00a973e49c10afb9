// user.def holding any bytes: its seven quoted values, and the file saved
// from them read back.
#include "common/user_defaults.h"

#include "fuzz/support.h"

using namespace quor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quor::fuzz::bytes_of(data, size);
  const auto values = parse_user_defaults(text);
  if (values) {
    // A value is what stands between two quotes, so it holds none; saved
    // and read again it is the same.
    for (const std::string& value : *values) {
      QUOR_FUZZ_CHECK(value.find('"') == std::string::npos);
      QUOR_FUZZ_CHECK(text.find('"' + value + '"') != std::string_view::npos);
    }
    QUOR_FUZZ_CHECK(parse_user_defaults(user_defaults_text(*values)) == values);
  }

  quor::fuzz::enter_scratch_directory();
  quor::fuzz::write_file(std::string(kUserDefaultsFile), text);
  QUOR_FUZZ_CHECK(read_user_defaults() == values);
  return 0;
}
