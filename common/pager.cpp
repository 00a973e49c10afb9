#include "common/pager.h"

#include <utility>

#include "lib/console.h"
#include "lib/window.h"

namespace quor {

Pager::Pager(const PagerLook& look, int per_page, std::function<void()> next_page,
             std::function<Key()> wait)
    : look_(look), per_page_(per_page), next_page_(std::move(next_page)), wait_(std::move(wait)) {}

Key Pager::prompt_and_wait() {
  show_cursor(false);
  FASTPRT(look_.prompt, look_.row, look_.column,
          attribute_of(look_.colours.foreground, look_.colours.background));
  return wait_();
}

bool Pager::pause() {
  const Key key = prompt_and_wait();
  slot_ = 0;
  next_page_();
  return !(look_.escape_stops && key == keys::Escape);
}

bool Pager::entry_written() {
  if (per_page_ == 0 || ++slot_ < per_page_) return true;
  return pause();
}

Key Pager::last_pause() { return prompt_and_wait(); }

}  // namespace quor
