/*
 * Runs a modal window that turns a typed name start into form values for a place. find_place loads
 * the atlas, draws the frame and then loops: run_result_keys handles the listed keys through
 * kPlaceKeys, and an unlisted key comes back to the loop to be added to the typed name or refused.
 * The handlers share one PlaceSearch, whose found list points into the loaded atlas, so the atlas
 * must stay alive until the values are made. A change to the typed name goes through search_again,
 * a change of choice through move_by, and both redraw through draw_places.
 */
#include "atlas/place_dialog.h"

#include <algorithm>
#include <cmath>

#include "common/chart_record.h"
#include "common/form.h"
#include "common/module.h"
#include "common/result_keys.h"
#include "lib/console.h"
#include "lib/picture.h"
#include "lib/screen.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor::atlas {

namespace {

constexpr int kTop = 4, kLeft = 4, kBottom = 21, kRight = 77;
constexpr int kPromptRow = 4, kTextColumn = 5;
constexpr int kHeadingRow = 6, kFirstPlaceRow = 7;
// With 12 places from row 7 the list ends on row 18, row 19 stays empty, the detail is on 20 and
// the keys on 21, which is kBottom. A longer page would push the keys out of the window.
constexpr int kDetailRow = kFirstPlaceRow + kPlacesPerPage + 1;
constexpr int kKeyRow = kDetailRow + 1;
constexpr std::size_t kLineWidth = kRight - kTextColumn;  // up to the frame, less a margin

// The columns of a place's line.
constexpr std::size_t kNameWidth = 21, kLatitudeWidth = 8, kLongitudeWidth = 9, kZoneWidth = 30;

// What the window shows: the name typed, the places it finds and the one
// chosen, and the first of them on the page.
struct PlaceSearch {
  const Atlas* atlas = nullptr;
  const PlaceLimits* limits = nullptr;
  std::string typed;
  // Pointers into the atlas's own places, replaced by each search.
  std::vector<const Place*> found;
  // An index into found, meaningful only while found is not empty.
  std::size_t chosen = 0;
  std::size_t first_shown = 0;
  // Stays null until take_place accepts a place; find_place reads null as leaving without one.
  const Place* taken = nullptr;
  ScreenBuffer* message_buffer = nullptr;
};

std::string right_aligned(std::string_view text, std::size_t width) {
  // Text that is too long loses its end, so the columns after it keep their positions.
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

void draw_typed(const PlaceSearch& search) {
  // One column wider than the longest name, so the cursor behind 30 characters still stands within
  // the field.
  FASTPRT(fit_text(search.typed, kPlaceNameLength + 1), kPromptRow,
          kTextColumn + static_cast<int>(kPlacePrompt.size()), attribute_of(14, 1));
  LOCATE(kPromptRow, kTextColumn + static_cast<int>(kPlacePrompt.size() + search.typed.size()),
         true);
}

// The page that holds the chosen place, the chosen one in 0 on 7, and its
// detail below.
void draw_places(PlaceSearch& search) {
  if (search.chosen < search.first_shown) search.first_shown = search.chosen;
  // Scrolls just far enough to bring the choice onto the last row: from first_shown 0, choosing 12
  // gives 12 + 1 - 12 = 1, and the page shows 1 to 12.
  if (search.chosen >= search.first_shown + kPlacesPerPage) {
    search.first_shown = search.chosen + 1 - kPlacesPerPage;
  }
  const std::string blank(kLineWidth, ' ');
  for (int row = 0; row < kPlacesPerPage; ++row) {
    const std::size_t number = search.first_shown + static_cast<std::size_t>(row);
    const int screen_row = kFirstPlaceRow + row;
    // Rows past the end are still written, or lines of an earlier, longer list would remain on the
    // screen.
    if (number >= search.found.size()) {
      const bool none = search.found.empty() && row == 0;
      FASTPRT(none ? fit_text(kNoPlace, kLineWidth) : blank, screen_row, kTextColumn,
              attribute_of(none ? 14 : 15, 1));
      continue;
    }
    const bool chosen = number == search.chosen;
    FASTPRT(fit_text(place_line(*search.found[number]), kLineWidth), screen_row, kTextColumn,
            chosen ? attribute_of(0, 7) : attribute_of(15, 1));
  }
  const std::string detail = search.found.empty()
                                 ? std::string()
                                 : place_detail(*search.atlas, *search.found[search.chosen],
                                                search.chosen, search.found.size());
  FASTPRT(fit_text(detail, kLineWidth), kDetailRow, kTextColumn, attribute_of(14, 1));
  // Drawn last because it also puts the cursor back behind the typed name.
  draw_typed(search);
}

void search_again(PlaceSearch& search) {
  search.found = search.atlas->find(search.typed);
  // The new list may be shorter than the old, so an index kept from before could lie past its end.
  search.chosen = 0;
  search.first_shown = 0;
  draw_places(search);
}

// Moves the choice by a number of places, held at the first and the last;
// at either end the move is refused.
ResultNext move_by(PlaceSearch& search, long long places) {
  // Must come before the clamp: with nothing found, last would be -1, below the lower bound of 0,
  // which std::clamp does not allow.
  if (search.found.empty()) {
    FWEET();
    return ResultNext::stay;
  }
  const long long last = static_cast<long long>(search.found.size()) - 1;
  const long long now = static_cast<long long>(search.chosen);
  // Signed numbers let a step back go below zero before it is held. With 5 places and 2 chosen, a
  // page down wants 14 and gets 4.
  const long long wanted = std::clamp(now + places, 0LL, last);
  if (wanted == now) {
    FWEET();
    return ResultNext::stay;
  }
  search.chosen = static_cast<std::size_t>(wanted);
  draw_places(search);
  return ResultNext::stay;
}

ResultNext previous_place(ProgramState&, PlaceSearch& search) { return move_by(search, -1); }
ResultNext next_place(ProgramState&, PlaceSearch& search) { return move_by(search, 1); }
ResultNext previous_page(ProgramState&, PlaceSearch& search) {
  return move_by(search, -kPlacesPerPage);
}
ResultNext next_page(ProgramState&, PlaceSearch& search) { return move_by(search, kPlacesPerPage); }

ResultNext drop_character(ProgramState&, PlaceSearch& search) {
  if (search.typed.empty()) {
    FWEET();
    return ResultNext::stay;
  }
  // The text is CP437, one byte to a character, so this removes exactly one character.
  search.typed.pop_back();
  search_again(search);
  return ResultNext::stay;
}

// Enter: the chosen place, unless it lies beyond the latitude the form
// takes (the form's message, and the window stays).
ResultNext take_place(ProgramState&, PlaceSearch& search) {
  if (search.found.empty()) {
    FWEET();
    return ResultNext::stay;
  }
  const Place& place = *search.found[search.chosen];
  // The latitude as the form would be given it, in degrees and minutes.
  if (std::fabs(numeric_value(form_values(place).latitude)) > search.limits->latitude_limit) {
    message_box(search.limits->latitude_message, *search.message_buffer);
    draw_typed(search);
    return ResultNext::stay;
  }
  // The address is that of the atlas's place, not of a local copy, so it outlasts this call.
  search.taken = &place;
  return ResultNext::leave;
}

// Up and PgUp carry the bar text for their opposites too, which is why Down and PgDn have none.
constexpr ResultKey<PlaceSearch> kPlaceKeys[] = {
    {keys::Enter, {"Enter ", "- Take The Place   "}, take_place},
    {keys::Escape, {"Esc ", "- Leave   "}, leave_result},
    {keys::Up, {"\x18\x19 ", "- Move   "}, previous_place},
    {keys::Down, {}, next_place},
    {keys::PageUp, {"PgUp PgDn ", "- Page"}, previous_page},
    {keys::PageDown, {}, next_page},
    {keys::Backspace, {}, drop_character},
};
// Every other key ends the keys' turn: a character of a name is typed, the
// rest refused.
constexpr ResultScreen<PlaceSearch> kPlaceScreen{
    .keys = kPlaceKeys,
    .bar = {.row = kKeyRow, .column = kTextColumn},
    .unlisted = UnlistedKey::leave,
};

// Letters (small ones as capitals, accented ones as the keyboard gives
// them), digits, blanks and the marks names are written with.
bool name_character(const Key& key) {
  if (key.is_extended() || key.empty()) return false;
  const unsigned char code = key.code();
  // Leaves out the control codes below 32, and 127 and 255.
  return (code >= 32 && code <= 126) || (code >= 128 && code <= 254);
}

}  // namespace

std::string place_line(const Place& place) {
  std::string line = fit_text(place.name, kNameWidth) + " " + fit_text(place.country, 2) + " " +
                     right_aligned(latitude_text(place.latitude), kLatitudeWidth) + " " +
                     right_aligned(longitude_text(place.longitude), kLongitudeWidth) + " " +
                     fit_text(place.zone, kZoneWidth);
  return line;
}

std::string place_list_heading() {
  return fit_text("Place", kNameWidth) + " " + "Co" + " " +
         right_aligned("Latitude", kLatitudeWidth) + " " +
         right_aligned("Longitude", kLongitudeWidth) + " " + "Zone";
}

std::string place_detail(const Atlas& atlas, const Place& place, std::size_t number,
                         std::size_t found) {
  // The number counts from 0 and is shown from 1. number_text puts a blank in front, which is cut
  // here but kept after "Of": the first of 12 reads "1 Of 12: ".
  std::string detail = number_text(static_cast<std::int64_t>(number + 1)).substr(1) + " Of" +
                       number_text(static_cast<std::int64_t>(found)) + ": " + place.name;
  const std::string_view country = atlas.country_name(place.country);
  if (!country.empty()) detail += ", " + std::string(country);
  std::string population = print_using("###,###,###", {static_cast<double>(place.population)});
  // The mask pads short numbers on the left; without this the blanks would show inside the
  // sentence.
  population.erase(0, population.find_first_not_of(' '));
  return detail + ", Population " + population;
}

std::optional<FormValues> find_place(ProgramState& state, const PlaceLimits& limits) {
  // Loaded before the screen is saved or drawn on, so a failure leaves no window to take down.
  // This local owns the places that search points to.
  const AtlasReading reading = load_atlas();
  if (!reading.atlas) {
    message_box(std::string(kAtlasUnreadable) + reading.reason, state.buffer);
    return std::nullopt;
  }
  // Separate from state.buffer, which message_box is handed while the window is open, so the saved
  // form is kept for RESTSCRN.
  ScreenBuffer form_screen;
  SAVESCRN(3, form_screen);
  MAKEWIND(kTop, kLeft, kBottom, kRight, 2, 15, 1, 0, 1, kPlaceWindowTitle);
  FASTPRT(kPlacePrompt, kPromptRow, kTextColumn, attribute_of(15, 1));
  FASTPRT(place_list_heading(), kHeadingRow, kTextColumn, attribute_of(14, 1));
  draw_result_key_bar(kPlaceScreen, state.settings);

  PlaceSearch search;
  search.atlas = &*reading.atlas;
  search.limits = &limits;
  search.message_buffer = &state.buffer;
  search_again(search);
  for (;;) {
    const Key key = run_result_keys(kPlaceScreen, state, search);
    // Enter gets here only after take_place has accepted a place; a refused Enter stays inside
    // run_result_keys.
    if (key == keys::Enter || key == keys::Escape) break;
    if (!name_character(key) || search.typed.size() >= kPlaceNameLength) {
      FWEET();
      continue;
    }
    const unsigned char code = key.code();
    // Only a to z are changed here, "a" (97) to "A" (65); accented codes are kept as typed, and
    // the atlas's find folds them.
    search.typed += static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code);
    search_again(search);
  }
  RESTSCRN(3, form_screen);
  if (!search.taken) return std::nullopt;
  // Returns strings of its own, so the result remains valid once the atlas is gone.
  return form_values(*search.taken);
}

Next find_place_for_form(ProgramState& state, const PlaceFields& fields,
                         const PlaceLimits& limits) {
  const std::optional<FormValues> place = find_place(state, limits);
  // Without a place the form's three fields keep what they held.
  if (place) {
    Form& form = state.form;
    form.value(fields.zone) = place->zone;
    form.value(fields.longitude) = place->longitude;
    form.value(fields.latitude) = place->latitude;
    COLOR(0, 3);
    for (int field : {fields.zone, fields.longitude, fields.latitude}) show_value(form, field);
  }
  return kGoOn;
}

}  // namespace quor::atlas
