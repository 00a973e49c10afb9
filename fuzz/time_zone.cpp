// A time-zone database file holding any bytes: the zone it describes, its
// rule after the last change, and local times of charts resolved in it.
#include "calculation/time_zone.h"

#include <algorithm>

#include "fuzz/support.h"

using namespace quor::calculation;

namespace {

// Charts are calculated for 1800 to 2399: local times from the start of
// 1800 to the end of 2399, and the changes within them.
const std::int64_t kFirstChartTime = civil_seconds(1800, 1, 1, 0);
const std::int64_t kLastChartTime = civil_seconds(2400, 1, 1, 0) - 1;
constexpr std::size_t kChangesResolved = 16;
constexpr std::int64_t kHour = 3600;
// Offsets of the database are within a day of Greenwich.
constexpr std::int64_t kDay = 86400;

void check_resolved(const TimeZone& zone, std::int64_t local) {
  const LocalTime time = resolve_local_time(zone, local);
  if (time.kind == LocalTime::Kind::unique) {
    QUOR_FUZZ_CHECK(zone.offset_at(local - time.offset) == time.offset);
  } else {
    QUOR_FUZZ_CHECK(time.offset == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = quor::fuzz::bytes_of(data, size);
  // The rule of a zone is a line of text: any text is tried as one too.
  if (const auto rule = parse_zone_rule(bytes)) {
    QUOR_FUZZ_CHECK(std::abs(rule->standard_offset) <= 25 * kHour);
  }

  const auto zone = parse_zone_file(bytes, "Fuzz/Zone");
  if (!zone) return 0;
  QUOR_FUZZ_CHECK(zone->name == "Fuzz/Zone" && !zone->types.empty());
  QUOR_FUZZ_CHECK(std::is_sorted(zone->changes.begin(), zone->changes.end()));
  QUOR_FUZZ_CHECK(zone->type_after.size() == zone->changes.size());
  for (const std::uint8_t type : zone->type_after) QUOR_FUZZ_CHECK(type < zone->types.size());

  for (const std::int64_t local : {kFirstChartTime, civil_seconds(1970, 1, 1, 0),
                                   civil_seconds(2000, 3, 26, 2 * kHour + 1800), kLastChartTime}) {
    check_resolved(*zone, local);
  }
  // Around the changes of the charts' years, where the clocks jump.
  std::size_t resolved = 0;
  for (const std::int64_t change : zone->changes) {
    if (change < kFirstChartTime + kDay || change > kLastChartTime - kDay) continue;
    if (++resolved > kChangesResolved) break;
    for (const std::int64_t step : {-kHour, std::int64_t{0}, kHour})
      check_resolved(*zone, change + step);
  }
  return 0;
}
