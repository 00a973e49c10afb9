// orbs.def holding any bytes: the nine orbs, each from 0 to 15, and the
// table saved from them read back.
#include "angles/orb_table.h"

#include "fuzz/support.h"

using namespace quor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quor::fuzz::bytes_of(data, size);
  const auto orbs = parse_orb_table(text);
  if (orbs) {
    for (const double orb : orb_values(*orbs)) QUOR_FUZZ_CHECK(orb >= 0 && orb <= kLargestOrb);
    // Both sides are optionals, so a saved text that no longer parses fails here as well.
    QUOR_FUZZ_CHECK(parse_orb_table(orb_table_text(*orbs)) == orbs);
  }

  quor::fuzz::enter_scratch_directory();
  quor::fuzz::write_file(std::string(kOrbFileName), text);
  const OrbFileReading reading = read_orb_file();
  // Up to the limit, the file must give what its text gave, with the default texts standing in
  // when parsing failed. Beyond it, only the range check on load_orbs below applies.
  if (size <= kOrbFileLimit) {
    QUOR_FUZZ_CHECK(reading.result ==
                    (orbs ? OrbFileReading::Result::read : OrbFileReading::Result::invalid));
    QUOR_FUZZ_CHECK(reading.orbs == (orbs ? *orbs : default_orb_texts()));
  }
  for (const double orb : load_orbs()) QUOR_FUZZ_CHECK(orb >= 0 && orb <= kLargestOrb);
  return 0;
}
