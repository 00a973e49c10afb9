// The names a chart's listings show, written out here for the tests so that
// they do not take them from the code they check: the placements'
// abbreviations (index 1 to 32) and the signs' (index 0 Aries to 11 Pisces).
#pragma once

namespace quor::testing {

inline constexpr const char* kAbbreviations[33] = {
    "",    "Sun", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep", "Plu", "Moo",
    "Nod", "Jun", "Cer", "Pal", "Ves", "Chi", "Cup", "Had", "Zeu", "Kro", "Apo",
    "Adm", "Vul", "Pos", "Asc", "2nd", "3rd", "4th", "5th", "6th", "Vtx", "M.C"};
inline constexpr const char* kSigns[12] = {"AR", "TA", "GE", "CA", "LE", "VI",
                                           "LI", "SC", "SA", "CP", "AQ", "PI"};

}  // namespace quor::testing
