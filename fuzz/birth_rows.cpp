// A CSV file of birth rows holding any bytes: every row either reads, its
// values within their ranges, or is named with a reason; the rows read and
// the rows refused add up to the rows.
#include "seven/birth_rows.h"

#include <cmath>

#include "fuzz/support.h"
#include "seven/birth_import.h"

using namespace quor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quor::fuzz::enter_scratch_directory();
  quor::fuzz::write_file("ROWS.CSV", quor::fuzz::bytes_of(data, size));
  seven::BirthRowReader reader;
  if (!reader.open("ROWS.CSV").empty()) return 0;
  seven::BirthRow row;
  std::string fault;
  std::int64_t rows = 0, refused = 0, last_line = 0;
  while (reader.next(row, fault)) {
    ++rows;
    QUOR_FUZZ_CHECK(row.line > last_line);
    last_line = row.line;
    if (!fault.empty()) {
      ++refused;
      continue;
    }
    QUOR_FUZZ_CHECK(!row.name.empty() && row.name.size() <= 30);
    QUOR_FUZZ_CHECK(row.year >= 1800 && row.year <= 2399);
    QUOR_FUZZ_CHECK(row.month >= 1 && row.month <= 12 && row.day >= 1 && row.day <= 31);
    QUOR_FUZZ_CHECK(row.clock >= 0 && row.clock <= 86400);
    QUOR_FUZZ_CHECK(std::fabs(row.east_longitude) <= 180 && std::fabs(row.latitude) <= 66.55);
    QUOR_FUZZ_CHECK(row.zone_name.empty() ? std::fabs(row.zone_east) <= 14 : true);
  }
  QUOR_FUZZ_CHECK(refused <= rows);
  const seven::ReadingOutcome checked = seven::check_birth_rows("ROWS.CSV", seven::RowDefaults{});
  if (checked.result == seven::TaskResult::done || checked.result == seven::TaskResult::faulty) {
    QUOR_FUZZ_CHECK(checked.lines == rows);
    QUOR_FUZZ_CHECK(checked.imported + checked.fault_count == rows);
  }
  return 0;
}
