/*
 * Loads a text atlas of countries, time zones, places and search keys, finds places by the
 * beginning of a name, and formats their coordinates. AtlasBuilder reads the sections in a fixed
 * order, because places refer to countries and zones, and keys refer to places. It refuses the
 * whole file at the first bad line, and the lookups depend on the order and ranges it has checked.
 * Keys are stored already folded by fold_name, and find folds what was typed the same way before
 * comparing.
 */
#include "atlas/atlas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "lib/characters.h"
#include "lib/files.h"

namespace quor::atlas {

namespace {

constexpr std::string_view kHeading = "QUOR-50 ATLAS 1";
// More than any atlas holds; a count beyond it is a corrupt file.
constexpr std::size_t kMostLines = 1'000'000;
constexpr std::int64_t kLargestPopulation = 100'000'000'000;

// The plain capitals of the CP437 codes from 0x80 on: the accented letters
// as their base letter, "ß" as "SS"; the other codes (box drawing, Greek,
// symbols) are no letters of a place name and fold to nothing.
// clang-format off
constexpr std::array<std::string_view, 128> kHighLetters = {
    "C", "U", "E", "A", "A", "A", "A", "C", "E", "E", "E", "I", "I", "I", "A", "A",
    "E", "AE", "AE", "O", "O", "O", "U", "U", "Y", "O", "U", "", "", "", "", "",
    "A", "I", "O", "U", "N", "N", "A", "O", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "SS", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", " ",
};
// clang-format on

// --- Reading -----------------------------------------------------------------

// The lines of the file one by one, each without its LF; the last line
// must end in one too, so a file cut short is seen.
class Lines {
 public:
  // Holds a view, as do the lines handed out, so the bytes must outlive both the reader and the
  // fields split from its lines.
  explicit Lines(std::string_view bytes) : bytes_(bytes) {}
  // The line's number counts up even when there is none, so a reason
  // names the line that is missing.
  bool next(std::string_view& line) {
    ++number_;
    if (at_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    line = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  bool at_end() const { return at_ == bytes_.size(); }
  std::size_t number() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::size_t number_ = 0;
};

// Empty fields are kept: a line with n tabs gives n + 1 fields, and an empty line gives one empty
// field. Callers can therefore check a line's shape by the count alone.
std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// The whole text must be the number: from_chars takes no leading blank or plus sign, reports
// overflow as an error, and the check on where it stopped refuses anything left over. For an
// unsigned type a minus sign fails too.
template <typename Number>
bool parse_number(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stopped, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stopped == end;
}

bool printable_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool country_code(std::string_view text) {
  return text.size() == 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A name of the file: well-formed UTF-8 without control characters.
bool name_text(std::string_view text) {
  std::u32string characters;
  if (text.empty() || !utf8_characters(text, characters)) return false;
  return std::none_of(characters.begin(), characters.end(),
                      [](char32_t c) { return c < 0x20 || c == 0x7F; });
}

// "PLACES 23377": the count of the section's lines.
bool section_count(std::string_view line, std::string_view name, std::size_t& count) {
  // The length test demands at least one character after the blank and also keeps the index of the
  // blank within the line.
  if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name ||
      line[name.size()] != ' ') {
    return false;
  }
  const std::string_view digits = line.substr(name.size() + 1);
  // A count has one spelling only: "0" passes, "007" does not.
  if (digits.size() > 1 && digits[0] == '0') return false;
  return parse_number(digits, count) && count <= kMostLines;
}

}  // namespace

// Builds the atlas from the file's sections, checking each line.
struct AtlasBuilder {
  Lines lines;
  Atlas atlas;
  // Needed only while building: a place's line gives an index into this list, and the place
  // receives its own copy of the name.
  std::vector<std::string> zones;
  std::string reason;

  // Returns false so that a check can set the reason and leave in one statement. The number is
  // that of the line last asked for, so fail must be called before another line is read.
  bool fail(std::string_view what) {
    reason = "line " + std::to_string(lines.number()) + " of the atlas: " + std::string(what);
    return false;
  }

  // The section's heading with its count, then that many lines, each
  // handed to read_line (false when the line is refused, the reason set).
  using ReadLine = bool (AtlasBuilder::*)(std::string_view);
  // The count alone decides where a section ends. If it is too small, the next section's heading
  // meets an entry instead and is refused; if too large, the next heading is handed to read_line
  // as an entry.
  bool read_section(std::string_view name, std::string_view among, ReadLine read_line) {
    std::string_view line;
    std::size_t count = 0;
    if (!lines.next(line)) return fail("the file ends before its " + std::string(name));
    if (!section_count(line, name, count)) return fail("no " + std::string(name) + " count");
    for (std::size_t i = 0; i < count; ++i) {
      if (!lines.next(line)) return fail("the file ends among the " + std::string(among));
      if (!(this->*read_line)(line)) return false;
    }
    return true;
  }

  bool read_country(std::string_view line) {
    const auto fields = split_tabs(line);
    if (fields.size() != 2 || !country_code(fields[0]) || !name_text(fields[1])) {
      return fail("not a country");
    }
    // Strictly rising codes rule out duplicates and let country_name search by halves.
    if (!atlas.countries_.empty() && atlas.countries_.back().first >= fields[0]) {
      return fail("the countries are out of order");
    }
    atlas.countries_.emplace_back(std::string(fields[0]), cp437_of_utf8(fields[1]));
    return true;
  }

  bool read_zone(std::string_view line) {
    if (line.empty() || !printable_ascii(line) || line.find(' ') != std::string_view::npos) {
      return fail("not a zone name");
    }
    zones.emplace_back(line);
    return true;
  }

  bool read_place(std::string_view line) {
    const auto fields = split_tabs(line);
    if (fields.size() != 6) return fail("a place needs six fields");
    Place place;
    std::size_t zone = 0;
    if (!name_text(fields[0])) return fail("not a place name");
    // Looks in the atlas being built, which works because the countries were read before the
    // places.
    if (atlas.country_name(fields[1]).empty()) return fail("a country the atlas lacks");
    // The comparison is negated so that "nan", which from_chars accepts as a number, is refused as
    // well; a plain test for more than 90 would let it through.
    if (!parse_number(fields[2], place.latitude) || !(std::fabs(place.latitude) <= 90)) {
      return fail("not a latitude");
    }
    if (!parse_number(fields[3], place.longitude) || !(std::fabs(place.longitude) <= 180)) {
      return fail("not a longitude");
    }
    if (!parse_number(fields[4], place.population) || place.population < 0 ||
        place.population > kLargestPopulation) {
      return fail("not a population");
    }
    if (!parse_number(fields[5], zone) || zone >= zones.size()) return fail("not a zone");
    // Equal populations may follow each other. The order matters beyond this check: find returns
    // places by index and promises the largest first on the strength of it.
    if (!atlas.places_.empty() && atlas.places_.back().population < place.population) {
      return fail("the places are not largest first");
    }
    place.name = cp437_of_utf8(fields[0]);
    place.country = std::string(fields[1]);
    place.zone = zones[zone];
    atlas.places_.push_back(std::move(place));
    return true;
  }

  bool read_key(std::string_view line) {
    const auto fields = split_tabs(line);
    std::uint32_t place = 0;
    // A key must be its own folded form. One with a small letter or a hyphen could never match,
    // since find compares it with folded text.
    if (fields.size() != 2 || fields[0].empty() || !printable_ascii(fields[0]) ||
        fold_name(fields[0]) != fields[0]) {
      return fail("not a key");
    }
    // The range is settled here once, so that find and the check in read_all can use a key's place
    // as an index without testing it.
    if (!parse_number(fields[1], place) || place >= atlas.places_.size()) {
      return fail("a key of no place");
    }
    if (!atlas.keys_.empty()) {
      const Atlas::Key& last = atlas.keys_.back();
      // Keys rise by text, then by place. Several places may share a text, but the same pair twice
      // is refused.
      if (last.text > fields[0] || (last.text == fields[0] && last.place >= place)) {
        return fail("the keys are out of order");
      }
    }
    atlas.keys_.push_back({std::string(fields[0]), place});
    return true;
  }

  bool read_all() {
    std::string_view line;
    if (!lines.next(line) || line != kHeading) return fail("not an atlas file");
    // The sections stop at the first that fails, which leaves its reason standing. Their order is
    // fixed by the references between them: changing it would make valid places or keys fail their
    // checks.
    if (!read_section("COUNTRIES", "countries", &AtlasBuilder::read_country) ||
        !read_section("ZONES", "zones", &AtlasBuilder::read_zone) ||
        !read_section("PLACES", "places", &AtlasBuilder::read_place) ||
        !read_section("KEYS", "keys", &AtlasBuilder::read_key)) {
      return false;
    }
    // A place no key names could never be found.
    std::vector<bool> named(atlas.places_.size(), false);
    for (const Atlas::Key& key : atlas.keys_) named[key.place] = true;
    if (std::find(named.begin(), named.end(), false) != named.end()) {
      return fail("a place without a key");
    }
    // Together with the test after it, this makes sure that nothing was lost from the end of the
    // file and nothing was added to it.
    if (!lines.next(line) || line != "END") return fail("no END after the keys");
    if (!lines.at_end()) return fail("more after the END");
    return true;
  }
};

AtlasReading read_atlas(std::string_view bytes) {
  AtlasBuilder builder{Lines(bytes), {}, {}, {}};
  AtlasReading reading;
  if (builder.read_all()) {
    // The atlas is handed over only after every check has passed; on failure the half-built one
    // goes away with the builder and only the reason is returned.
    reading.atlas = std::move(builder.atlas);
  } else {
    reading.reason = std::move(builder.reason);
  }
  return reading;
}

AtlasReading load_atlas(std::string_view dos_path) {
  const TextFile file = read_text_file(dos_path, kAtlasFileLimit);
  const std::string name(dos_path);
  switch (file.result) {
    case TextFile::Result::read:
      break;
    // Unlike an orb table, an atlas that exceeds the limit is refused outright, since its later
    // sections and the END would be cut off.
    case TextFile::Result::too_long:
      return {std::nullopt, name + " is too long for an atlas"};
    case TextFile::Result::missing:
      return {std::nullopt, name + " was not found"};
    case TextFile::Result::not_regular:
      return {std::nullopt, name + " is not a file"};
    case TextFile::Result::unreadable:
      return {std::nullopt, name + " could not be read"};
  }
  AtlasReading reading = read_atlas(file.text);
  if (!reading.atlas) reading.reason = name + ", " + reading.reason;
  return reading;
}

// --- Lookup --------------------------------------------------------------------

std::string_view Atlas::country_name(std::string_view code) const {
  // Finds the first code not less than the one asked for, which may be a different code or the
  // end; both give an empty view. A name found is a view into the atlas and lasts no longer than
  // it does.
  const auto found =
      std::lower_bound(countries_.begin(), countries_.end(), code,
                       [](const auto& entry, std::string_view c) { return entry.first < c; });
  return found != countries_.end() && found->first == code ? std::string_view(found->second)
                                                           : std::string_view();
}

std::vector<const Place*> Atlas::find(std::string_view typed) const {
  // Text that folds to nothing, such as a lone hyphen, is a prefix of every key and so finds every
  // place. The pointers returned lead into the atlas's own list, so the atlas must outlive them.
  const std::string prefix = fold_name(typed);
  const auto first =
      std::lower_bound(keys_.begin(), keys_.end(), prefix,
                       [](const Key& key, const std::string& text) { return key.text < text; });
  // A place may match under several of its names: each is marked once, and
  // the marks read in place order are the places largest first.
  std::vector<std::uint64_t> marks((places_.size() + 63) / 64);
  // In sorted order the keys that share a prefix stand together, starting at the lower bound, so
  // the loop can stop at the first that does not match.
  for (auto key = first; key != keys_.end() && key->text.starts_with(prefix); ++key) {
    marks[key->place / 64] |= std::uint64_t{1} << (key->place % 64);
  }
  std::vector<const Place*> found;
  for (std::size_t word = 0; word < marks.size(); ++word) {
    // Takes the set bits from the lowest up: countr_zero gives the position and bits & (bits - 1)
    // clears it. Place 70 is bit 6 of word 1 and comes back as 1 * 64 + 6.
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      found.push_back(&places_[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
    }
  }
  return found;
}

// Control codes and 0x7F match no branch and are dropped. The same function must serve the stored
// keys and the typed text, so a change to the folding also calls for an atlas with keys folded the
// new way.
std::string fold_name(std::string_view cp437) {
  std::string folded;
  folded.reserve(cp437.size());
  const auto add = [&folded](std::string_view letters) {
    for (const char letter : letters) {
      // Leading blanks and all but the first of a run are dropped, but one trailing blank stays.
      // It keeps a typed "new " from matching NEWARK while it still matches NEW YORK.
      if (letter == ' ' && (folded.empty() || folded.back() == ' ')) continue;
      folded += letter;
    }
  };
  for (const char byte : cp437) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 'a' && code <= 'z') {
      folded += static_cast<char>(code - 'a' + 'A');
    } else if (code == '-') {
      add(" ");
    } else if (code == '\'' || code == '`') {
      // Apostrophes vanish without leaving a blank, so "L'Aquila" becomes LAQUILA, whereas a
      // hyphen separates words like a blank.
      continue;
    } else if (code >= 0x20 && code < 0x7F) {
      add(std::string_view(&byte, 1));
    } else if (code >= 0x80) {
      add(kHighLetters[code - 0x80]);
    }
  }
  return folded;
}

// --- Coordinates ---------------------------------------------------------------

namespace {

// Whole minutes of an angle, cut: the atlas's five decimals times 60 give
// at most three decimals, so the small allowance only undoes the binary
// error of values such as 33.85 (33 degrees 51 minutes, not 50).
long long whole_minutes(double degrees) {
  return static_cast<long long>(std::floor(std::fabs(degrees) * 60 + 1e-7));
}

// The point separates degrees from two-digit minutes and is no decimal point: 33.85 becomes
// "33.51". The sign is left off when the minutes come to 0, so no "-0.00" appears.
std::string degrees_minutes(double degrees, bool negative) {
  const long long minutes = whole_minutes(degrees);
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", negative && minutes > 0 ? "-" : "",
                minutes / 60, minutes % 60);
  return text;
}

}  // namespace

std::string latitude_text(double latitude) {
  // The letter carries the side, so no sign is asked for; a latitude of 0 counts as N.
  return degrees_minutes(latitude, false) + (latitude < 0 ? " S" : " N");
}

std::string longitude_text(double longitude) {
  // A longitude of 0 counts as W, the opposite choice to an east-positive reading of 0.
  return degrees_minutes(longitude, false) + (longitude > 0 ? " E" : " W");
}

FormValues form_values(const Place& place) {
  FormValues values;
  // The form's sign for longitude is the reverse of the atlas's: east is positive in Place but
  // gets the minus here, so 10.5 becomes "-10.30". Latitude keeps its sign, with south negative.
  values.longitude = degrees_minutes(place.longitude, place.longitude > 0);
  values.latitude = degrees_minutes(place.latitude, place.latitude < 0);
  for (const char c : place.zone) {
    // Only the letters a to z change; digits, slashes and underscores of a zone name pass through
    // as they are.
    values.zone += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return values;
}

}  // namespace quor::atlas
