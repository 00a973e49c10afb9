// The temporary files of whole-file saves, known beyond their owners: a
// fixed registry the signal handlers can empty when the program has to end
// at once, and names that tell a later run of the same program which
// leftovers (of a run killed outright) are its own to remove.
#pragma once

#include <string>

namespace quor::platform {

// The mkstemp pattern (it ends in "XXXXXX") of a temporary file for
// `name` in `directory` (empty or ending in '/'): a hidden name that
// carries the target's name, this program's name and its process number,
// e.g. ".DEMO.ASC.NINE_EXE-4711-XXXXXX".
std::string temporary_pattern(const std::string& directory, const std::string& name);

// Registers an existing temporary file for removal by the signal handlers.
// Returns the slot to give back, or -1 when every slot is taken (the file
// then still goes with its owner, and a later run removes it if the
// program is killed).
int register_temporary(const std::string& path);
// Gives the slot back (after the file was renamed or removed).
void unregister_temporary(int slot);
// Removes every registered file. Async-signal-safe: only unlink, on
// paths stored in advance; the registry stays as it is.
void remove_registered_temporaries() noexcept;

// Removes the temporary files of earlier runs of this program left in
// `directory` (empty: the current one): those whose name carries this
// program's name and the number of a process that no longer exists. Files
// of other programs, and of runs still going, are left alone. Returns how
// many were removed.
int remove_stale_temporaries(const std::string& directory);

}  // namespace quor::platform
