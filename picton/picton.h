// PICTON: one chart searched for planetary pictures. For every pair of
// placements A and B the sum A + B and the midpoint A / B are formed, and
// every placement C standing within the orb of either is reported on the
// screen, on the printer and in an optional pictures file (".SYM").
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace quor {

void run_picton();

// The 32 placements of a chart, index 1 to 32 (index 0 unused), as stored.
using Placements = std::array<float, 33>;

// A + B, less 360 while above 359.99.
double picture_sum(double a, double b);
// The midpoint of A and B on the shorter arc, in 0 up to below 360; exactly
// opposed points give their plain average.
double picture_midpoint(double a, double b);

struct Picture {
  int a = 0, b = 0, c = 0;  // placement numbers, a < b; c may be a or b
  bool sum = true;          // A + B = C, else A / B = C
  double point = 0;         // the sum or the midpoint
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The search over the pairs A < B in order, every C (A and B included) for
// each. Placements not above 0 are absent and take no part. For one C the
// sum picture comes before the midpoint picture; the distance to C is the
// plain difference, without wrapping at 360.
//
// on_pair(a, b) runs before each pair is tested (absent ones included);
// false ends the search at once. on_picture runs for each picture found;
// false ends the search after the remaining C of the current pair. Returns
// true when every pair was searched.
bool search_pictures(const Placements& placement, double orb,
                     const std::function<bool(int a, int b)>& on_pair,
                     const std::function<bool(const Picture&)>& on_picture);

// "Sun + Moo = Mar  00TA00" / "Sun / Mar = Moo  20AR00".
std::string picture_text(const Picture& picture);
// "Sun","+","Moo","Mar","00TA00" and CR LF.
std::string pictures_file_line(const Picture& picture);
// The pair shown while it is searched: "[Sun  And  Mer]".
std::string pair_text(int a, int b);

// The label without trailing blanks, in double quotes, followed by ". ".
std::string chart_title(std::string_view label);
// The printer's page header: its four lines, CR LF ended.
std::string page_header(std::string_view title, double orb, std::string_view table_file);

// The printed report's layout: two pictures a line, each followed by four
// blanks; a new page (form feed and header) once more than 55 lines are
// complete. Each call returns the bytes to send.
class PicturePrinter {
 public:
  explicit PicturePrinter(std::string header) : header_(std::move(header)) {}
  std::string start() const { return header_; }
  std::string add(std::string_view text);
  std::string finish() const { return "\f"; }

 private:
  std::string header_;
  int entries_on_line_ = 0;
  int completed_lines_ = 0;
};

// Where the next picture goes on the screen: rows 2 to 24 of column 10,
// then of column 45.
struct ScreenPlace {
  int row = 2, column = 10;
  // Moves on by one picture; true when the page is full (the place is back
  // at row 2 of column 10 for the next page).
  bool advance();
};

// The orb a search accepts: above 0 and at most 10.
bool orb_is_valid(double orb);

// A name the pictures file can take in the current directory: a file name,
// perhaps behind a drive ("C:PICS"), with no further drive or directory
// ("A:" alone names no file, and DOS refuses a ":" inside a name).
bool pictures_file_name_valid(std::string_view name);

}  // namespace quor
