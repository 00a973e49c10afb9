// The atlas file holding any bytes: it is read as an atlas or refused with a
// reason, never both; a read atlas finds places by any prefix, each found
// place once and largest population first, with coordinates the form takes.
#include "atlas/atlas.h"

#include <set>
#include <string>

#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = quor::fuzz::bytes_of(data, size);
  const quor::atlas::AtlasReading reading = quor::atlas::read_atlas(bytes);
  QUOR_FUZZ_CHECK(reading.atlas.has_value() == reading.reason.empty());
  if (!reading.atlas) return 0;
  const quor::atlas::Atlas& atlas = *reading.atlas;

  // Prefixes taken from the bytes themselves, and nothing typed.
  for (std::size_t cut : {std::size_t{0}, size % 7, size % 13}) {
    const std::string typed(bytes.substr(0, cut));
    const auto found = atlas.find(typed);
    std::set<const quor::atlas::Place*> seen;
    for (std::size_t i = 0; i < found.size(); ++i) {
      QUOR_FUZZ_CHECK(seen.insert(found[i]).second);
      if (i > 0) QUOR_FUZZ_CHECK(found[i - 1]->population >= found[i]->population);
      const quor::atlas::FormValues values = quor::atlas::form_values(*found[i]);
      QUOR_FUZZ_CHECK(!values.longitude.empty() && !values.latitude.empty());
      quor::atlas::latitude_text(found[i]->latitude);
      quor::atlas::longitude_text(found[i]->longitude);
      atlas.country_name(found[i]->country);
    }
    if (cut == 0) QUOR_FUZZ_CHECK(found.size() == atlas.size());
  }
  return 0;
}
