#include "lib/open_files.h"

#include <utility>
#include <vector>

namespace quor {

namespace {
struct OpenFile {
  const void* owner;
  std::function<void()> close;
};
std::vector<OpenFile>& open_files() {
  static std::vector<OpenFile> files;
  return files;
}
}  // namespace

void register_open_file(const void* owner, std::function<void()> close) {
  unregister_open_file(owner);
  open_files().push_back({owner, std::move(close)});
}

void unregister_open_file(const void* owner) {
  auto& files = open_files();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it->owner == owner) {
      files.erase(it);
      return;
    }
  }
}

void close_all_files() {
  // A closer unregisters its own entry; take them out first so that works.
  std::vector<OpenFile> closing = std::move(open_files());
  open_files().clear();
  for (OpenFile& file : closing) file.close();
}

}  // namespace quor
