/*
 * Draws a list of found aspects page by page in a text window and reports how many entries were
 * written. The pager supplies the slot for the next entry, tells when the list has been ended and
 * holds the callback that draws a further page; the code here turns slots into screen positions.
 * The first page is drawn directly, before any entry is written.
 */
#include "angles/angle_list.h"

#include "common/pager.h"
#include "common/profile.h"
#include "lib/console.h"
#include "lib/window.h"

namespace quor {

namespace {

// The list's window (interior rows 2-24, columns 2-79, 15 on 1): entries in
// 14 on 1, the count in 15 on 1, "[ Hit Any Key ]" between pages.
constexpr Box kListWindow{.top = 2, .left = 2, .bottom = 24, .right = 79};
constexpr ColourPair kListColours{.foreground = 15, .background = 1};
constexpr int kEntryForeground = 14, kCountForeground = 15;
constexpr PagerLook kListPager{.prompt = "[ Hit Any Key ]",
                               .row = 25,
                               .column = 32,
                               .colours = {.foreground = 31, .background = 4}};

// A fresh page: the window with the heading as its title, no cursor.
void draw_list_page(std::string_view heading) {
  show_cursor(false);
  MAKEWIND(kListWindow.top, kListWindow.left, kListWindow.bottom, kListWindow.right, 2,
           kListColours.foreground, kListColours.background, 0, 0,
           heading.substr(0, kListTitleWidth));
}

void write_in_slot(std::string_view text, int slot, int foreground) {
  // Slots run down the left column first: with 23 rows, slot 22 is row 24 at column 10, and slot
  // 23 starts again at row 2, column 45.
  const int column = kListColumns[slot / (kListLastRow - kListFirstRow + 1)];
  const int row = kListFirstRow + slot % (kListLastRow - kListFirstRow + 1);
  FASTPRT(text, row, column, attribute_of(foreground, kListColours.background));
}

}  // namespace

std::size_t show_aspect_list(std::string_view heading, const std::vector<AspectFound>& aspects) {
  Pager pager(kListPager, kEntriesPerPage, [heading] { draw_list_page(heading); });
  draw_list_page(heading);
  std::size_t listed = 0;
  for (const AspectFound& found : aspects) {
    write_in_slot(aspect_entry(found), pager.slot(), kEntryForeground);
    // Counted before the pager is asked, so the entry after which the list is ended still belongs
    // to the result.
    ++listed;
    if (!pager.entry_written()) break;
  }
  // The count covers all aspects found, even when the list was ended before showing them.
  write_in_slot(aspects_count_line(static_cast<int>(aspects.size())), pager.slot(),
                kCountForeground);
  pager.last_pause();
  return listed;
}

}  // namespace quor
