// The pager of lists shown page by page: when a page is full, a prompt
// ("[ Hit Any Key ]") waits for a key, the next page is drawn and the list
// goes on; Esc at the prompt stops it where the list takes Esc.
//
//   Pager pager(kListPager, kEntriesPerPage, [&] { draw_list_page(heading); });
//   draw_list_page(heading);
//   for (const Entry& entry : entries) {
//     write_in_slot(entry_text(entry), pager.slot());
//     if (!pager.entry_written()) break;  // Esc
//   }
//   pager.last_pause();
//
// A list that places its entries itself calls pause() when its page is
// full. Keys of the pause beyond "any key goes on" (F2, F10) are a result
// screen's table (common/result_keys.h) with UnlistedKey::leave, handed to
// the pager as the wait.
#pragma once

#include <functional>
#include <string_view>

#include "common/profile.h"
#include "lib/console.h"
#include "lib/machine.h"

namespace quor {

// The prompt between pages: text, place and colours, and whether Esc there
// stops the list.
struct PagerLook {
  std::string_view prompt = {};
  int row = 25, column = 1;
  ColourPair colours = {};
  bool escape_stops = true;
};

class Pager {
 public:
  // per_page: entries a page holds (0: the list places its entries itself
  // and calls pause() when its page is full); next_page: draws the empty
  // page that follows a pause; wait: reads the key that ends a pause (by default the
  // next key, whatever it is).
  Pager(const PagerLook& look, int per_page, std::function<void()> next_page,
        std::function<Key()> wait = wait_key);

  // Entries on the page so far: the slot of the next one.
  int slot() const { return slot_; }
  // One entry more; when it filled the page, the pause and the next page.
  // False when the list was stopped there.
  bool entry_written();
  // The prompt, the key and the next page; false when the key stopped the
  // list.
  bool pause();
  // The prompt and a key at the end of the list, the page left as it is;
  // the key is returned.
  Key last_pause();

 private:
  Key prompt_and_wait();

  PagerLook look_;
  int per_page_;
  std::function<void()> next_page_;
  std::function<Key()> wait_;
  int slot_ = 0;
};

}  // namespace quor
