// The program's open files, so that "close all files" closes every one of
// them: tables, output files and the printer job.
#pragma once

#include <functional>

namespace quor {

// Registers a closer under a key (the owner's address); closing it removes it.
void register_open_file(const void* owner, std::function<void()> close);
void unregister_open_file(const void* owner);

// Closes every registered file, in the order they were opened.
void close_all_files();

}  // namespace quor
