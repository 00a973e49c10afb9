// The atlas of birth places: the world's places of 15,000 people and more,
// found by the start of their name, with the coordinates and zone name a
// chart's form takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::atlas {

// The suite's atlas file, in the directory the programs run in.
inline constexpr std::string_view kAtlasFileName = "QUOR-50.ATL";
// No atlas is this long; a longer file is not read.
inline constexpr std::size_t kAtlasFileLimit = 16 * 1024 * 1024;

struct Place {
  std::string name;      // CP437, as the screen shows it ("Sao Paulo")
  std::string country;   // two capitals ("BR")
  double latitude = 0;   // decimal degrees, North positive
  double longitude = 0;  // decimal degrees, East positive
  std::int64_t population = 0;
  std::string zone;  // as the zone database spells it ("America/Sao_Paulo")
};

class Atlas {
 public:
  std::size_t size() const { return places_.size(); }
  // Places are numbered largest population first.
  const Place& place(std::size_t number) const { return places_[number]; }
  // The country's name ("United Kingdom"); empty for a code the atlas lacks.
  std::string_view country_name(std::string_view code) const;

  // The places one of whose names starts with the typed text, folded as
  // fold_name folds it (case, accents, hyphens, apostrophes, blanks),
  // largest population first, each place once. Nothing typed matches
  // every place.
  std::vector<const Place*> find(std::string_view typed) const;

 private:
  friend struct AtlasBuilder;
  struct Key {
    std::string text;  // folded
    std::uint32_t place;
  };
  std::vector<Place> places_;
  std::vector<Key> keys_;                                       // sorted by text, then place
  std::vector<std::pair<std::string, std::string>> countries_;  // sorted by code
};

// The atlas from the bytes of its file, checked as outside bytes: a file
// that is cut short, out of order or otherwise not an atlas gives the
// reason (the line it failed at), never an atlas that misleads.
struct AtlasReading {
  std::optional<Atlas> atlas;
  std::string reason;  // empty when read
};
AtlasReading read_atlas(std::string_view bytes);

// The atlas file (a DOS name, found in any case), read without waiting on
// it: only a regular file of at most kAtlasFileLimit bytes.
AtlasReading load_atlas(std::string_view dos_path = kAtlasFileName);

// A CP437 text as the atlas's keys hold names: letters as plain capitals
// (accents dropped, "ß" as "SS"), hyphens as blanks, apostrophes left out,
// blanks single and none in front. A blank at the end stays, so "NEW "
// does not find Newark.
std::string fold_name(std::string_view cp437);

// Coordinates in whole minutes, the minutes cut (not rounded) as the atlas
// lists them: "51.30 N", "0.07 W", "23.32 S", "46.38 W".
std::string latitude_text(double latitude);
std::string longitude_text(double longitude);

// A place as a chart's form takes it: longitude DDD.MM West positive
// ("0.07", "-11.34"), latitude DD.MM North positive ("51.30"), and the
// zone name in capitals as the zone field is typed ("EUROPE/LONDON").
struct FormValues {
  std::string longitude;
  std::string latitude;
  std::string zone;
};
FormValues form_values(const Place& place);

}  // namespace quor::atlas
