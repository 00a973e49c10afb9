// QUOR-50.CFG holding any bytes, read with each way of stripping blanks.
#include "common/config.h"

#include <string>

#include "fuzz/support.h"

namespace {

using namespace quor;

// The record's fields: spare name, default table, sound flag, data path.
struct FieldPlace {
  std::size_t at, width;
};
constexpr FieldPlace kSpareName{0, 8}, kDefaultTable{8, 8}, kSoundFlag{16, 1}, kDataPath{17, 35};

std::string field_bytes(std::string_view record, FieldPlace place) {
  return std::string(record.substr(place.at, place.width));
}

std::string without_blanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = quor::fuzz::bytes_of(data, size);
  // Record 1 is the first 52 bytes; what a short file lacks reads as zeros.
  std::string record(bytes.substr(0, kConfigLength));
  record.resize(kConfigLength, '\0');

  const ConfigRecord kept = parse_config(bytes, ConfigStrip::none);
  QUOR_FUZZ_CHECK(kept.SpareName == field_bytes(record, kSpareName));
  QUOR_FUZZ_CHECK(kept.DefaultTable == field_bytes(record, kDefaultTable));
  QUOR_FUZZ_CHECK(kept.SoundFlag == field_bytes(record, kSoundFlag));
  QUOR_FUZZ_CHECK(kept.DataPath == field_bytes(record, kDataPath));

  const ConfigRecord stripped = parse_config(bytes, ConfigStrip::all);
  QUOR_FUZZ_CHECK(stripped.SpareName == without_blanks(kept.SpareName));
  QUOR_FUZZ_CHECK(stripped.DefaultTable == without_blanks(kept.DefaultTable));
  QUOR_FUZZ_CHECK(stripped.SoundFlag == kept.SoundFlag);
  QUOR_FUZZ_CHECK(stripped.DataPath == without_blanks(kept.DataPath));
  const ConfigRecord listed = parse_config(bytes, ConfigStrip::table_and_path);
  QUOR_FUZZ_CHECK(listed.SpareName == kept.SpareName && listed.DataPath == stripped.DataPath &&
                  listed.DefaultTable == stripped.DefaultTable);

  // The file itself reads as its bytes do, and is left as it was.
  quor::fuzz::enter_scratch_directory();
  quor::fuzz::write_file(std::string(kConfigFileName), bytes);
  const ConfigRecord read = read_config(ConfigStrip::none);
  QUOR_FUZZ_CHECK(read.SpareName == kept.SpareName && read.DefaultTable == kept.DefaultTable &&
                  read.SoundFlag == kept.SoundFlag && read.DataPath == kept.DataPath);
  QUOR_FUZZ_CHECK(quor::fuzz::read_file(std::string(kConfigFileName)) == bytes);
  return 0;
}
