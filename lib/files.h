// The disk's files as the programs name them: DOS names found in any case,
// lengths, deletion, files replaced whole or not at all, and the files read
// and written in place (the data tables) with their locks.
#pragma once

#include "platform/files.h"

namespace quor {

using platform::create_empty_file;
using platform::create_file_whole;
using platform::dos_to_native;
using platform::file_exists;
using platform::file_length;
using platform::file_stamp;
using platform::FileStamp;
using platform::NewFile;
using platform::prefer_large_pages;
using platform::RecordFile;
using platform::remove_empty_file;
using platform::remove_file;
using platform::read_text_file;
using platform::ReplacingFile;
using platform::TextFile;
using platform::resolve;
using platform::write_file_atomically;

}  // namespace quor
