// A data table whose file holds any bytes: opening it, its count, and
// reading its charts in order and out of order.
#include "common/data_table.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "fuzz/support.h"

namespace {

using namespace quor;

constexpr const char* kTableFile = "FUZZ.DAT";
// Charts read from each end of the table: enough to pass the read-ahead.
constexpr ChartNumber kChartsRead = 12;

// Reads one chart as bytes, as a decoded record and as a label, and holds each against the file's
// own bytes. The number must lie from 1 to the table's count: past it, the slice would be shorter
// than the memcmp reads.
void check_chart(DataTable& table, ChartNumber number, std::string_view file) {
  // Charts count from 1, so chart 3 starts at 2 * kRecordLength.
  const std::string_view expected =
      file.substr(static_cast<std::size_t>(number - 1) * kRecordLength, kRecordLength);
  const auto bytes = table.read_bytes(number);
  QUOR_FUZZ_CHECK(bytes && std::memcmp(bytes->data(), expected.data(), kRecordLength) == 0);
  const auto chart = table.read(number);
  // Decoding must lose nothing, whatever the bytes: encoding the chart gives the same record
  // again.
  QUOR_FUZZ_CHECK(chart && chart->original == *bytes && encode_chart(*chart) == *bytes);
  const auto label = table.read_label(number);
  QUOR_FUZZ_CHECK(label && *label == expected.substr(0, kNameWidth));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quor::fuzz::enter_scratch_directory();
  const std::string_view file = quor::fuzz::bytes_of(data, size);
  quor::fuzz::write_file(kTableFile, file);

  TableOpening opening = OpenTable(kTableFile);
  if (size == 0) {
    QUOR_FUZZ_CHECK(opening.result == TableOpening::Result::empty_deleted);
    QUOR_FUZZ_CHECK(!std::filesystem::exists(kTableFile));
    return 0;
  }
  // Unlike an empty file, one shorter than a record stays on disk unchanged.
  if (size < kRecordLength) {
    QUOR_FUZZ_CHECK(opening.result == TableOpening::Result::too_short);
    QUOR_FUZZ_CHECK(!opening.table.is_open() && quor::fuzz::read_file(kTableFile) == file);
    return 0;
  }
  QUOR_FUZZ_CHECK(opening.ok());
  DataTable& table = opening.table;
  const ChartNumber count = ChartCount(table);
  // The division drops a partial record at the end: two and a half records count as 2, while
  // length() still covers every byte.
  QUOR_FUZZ_CHECK(count == static_cast<ChartNumber>(size / kRecordLength));
  QUOR_FUZZ_CHECK(table.length() == size);

  // With 20 charts the loops read 1 to 12, then 20 down to 9; with 5, all of them both ways.
  const ChartNumber ahead = std::min(count, kChartsRead);
  for (ChartNumber n = 1; n <= ahead; ++n) check_chart(table, n, file);
  for (ChartNumber n = count; n > count - ahead; --n) check_chart(table, n, file);
  for (const ChartNumber outside : {ChartNumber{0}, ChartNumber{-1}, count + 1}) {
    QUOR_FUZZ_CHECK(!table.read(outside) && !table.read_bytes(outside) &&
                    !table.read_label(outside));
  }
  CloseTable(table);
  QUOR_FUZZ_CHECK(quor::fuzz::read_file(kTableFile) == file);
  return 0;
}
