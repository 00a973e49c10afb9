// An export file holding any bytes imported into a table: either every
// line read (the table holds a chart a line, and each chart exported again
// reads back to the same record) or nothing was imported.
#include "seven/export_import.h"

#include <cstring>

#include "common/chart_record.h"
#include "fuzz/support.h"
#include "lib/files.h"
#include "nine/nine.h"

using namespace quor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quor::fuzz::bytes_of(data, size);
  RecordBytes record{};
  if (seven::read_export_line(text, record).empty()) {
    std::string line;
    append_export_line(decode_chart(record), line);
    line.resize(line.size() - 2);
    RecordBytes again{};
    QUOR_FUZZ_CHECK(seven::read_export_line(line, again).empty());
    // A zero exponent reads as 0 whatever the bytes beside it.
    QUOR_FUZZ_CHECK(std::memcmp(decode_chart(again).original.data(), again.data(), 400) == 0);
  }

  quor::fuzz::enter_scratch_directory();
  quor::fuzz::write_file("X.ASC", text);
  remove_file("T.DAT");
  const seven::ReadingOutcome outcome = seven::import_export("X.ASC", "T.DAT");
  const std::optional<std::uintmax_t> length = file_length("T.DAT");
  if (outcome.result == seven::TaskResult::done) {
    QUOR_FUZZ_CHECK(length && *length == static_cast<std::uintmax_t>(outcome.imported) * 400);
  } else {
    QUOR_FUZZ_CHECK(!length);
    QUOR_FUZZ_CHECK(outcome.result != seven::TaskResult::faulty || outcome.fault_count > 0);
  }
  return 0;
}
