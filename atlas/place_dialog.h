// The atlas on a form: F3 in a place field opens a window where the start
// of a place's name lists the places it begins, largest first, and Enter
// takes the one chosen: its longitude, latitude and zone name go into the
// form's three fields. Every chart form with a birth place uses it alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/atlas.h"
#include "common/runner.h"

namespace quor::atlas {

// The form fields a place fills, by their numbers on the form.
struct PlaceFields {
  int zone = 0, longitude = 0, latitude = 0;
};

// What the form takes: a place beyond the latitude limit (DD.MM as the
// form writes it, either side) is listed but refused with the form's own
// latitude message.
struct PlaceLimits {
  double latitude_limit = 90;
  std::string_view latitude_message = {};
};

// --- The window ---------------------------------------------------------------

// Interior rows 4 to 21, columns 4 to 77, in 15 on 1, titled; the name
// typed on its first row, the column headings below it, a page of places,
// the chosen place in full and the keys.
inline constexpr std::string_view kPlaceWindowTitle = "Find Place";
inline constexpr std::string_view kPlacePrompt = "Place Name: ";
inline constexpr std::size_t kPlaceNameLength = 30;
inline constexpr int kPlacesPerPage = 12;
inline constexpr std::string_view kNoPlace = "No Place Name Begins So.";
inline constexpr std::string_view kAtlasUnreadable = "The Atlas Could Not Be Read: ";  // + reason

// One place as the list shows it: its name, country code, latitude and
// longitude in degrees and minutes with N/S and E/W, and zone name, in the
// columns of place_list_heading(). 74 characters.
std::string place_line(const Place& place);
std::string place_list_heading();
// The place chosen in full: its number among the places found, its name,
// its country's name and its population.
std::string place_detail(const Atlas& atlas, const Place& place, std::size_t number,
                         std::size_t found);

// The dialog over the form, on the atlas file beside the programs: the form
// values of the place taken; nothing when the user left with Esc or the
// atlas could not be read (said in the message box).
std::optional<FormValues> find_place(ProgramState& state, const PlaceLimits& limits);

// F3 in a place field: the dialog, then the place taken written into the
// three fields and shown; the field F3 was pressed in starts afresh.
Next find_place_for_form(ProgramState& state, const PlaceFields& fields, const PlaceLimits& limits);

}  // namespace quor::atlas
