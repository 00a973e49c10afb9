// SEVEN's tasks on data tables, as functions over files: copy, remove,
// compact, sort and check. A task that changes a table writes the new table
// whole beside the old one and renames it over the old one only when it is
// complete, with the table's lock held from reading what it keeps to the
// rename: a stop, a kill or a full disk leaves the old table as it was, and
// a chart another program appends waits for the lock and lands in the new
// table. A table reached through a link is replaced where the link points,
// with its mode kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/data_table.h"
#include "seven/task_outcome.h"

namespace quor::seven {

// Charts first to last of `from` appended in order, byte for byte, to `to`
// (made when missing). `from` and `to` may be one table.
struct CopyOutcome : TaskOutcome {
  ChartNumber copied = 0;
  ChartNumber first_number = 0;  // the first copy's number in `to`
};
CopyOutcome copy_charts(const std::string& from, ChartNumber first, ChartNumber last,
                        const std::string& to, const TaskProgress& progress = {});

// Charts first to last made empty slots: their 32 placements 0, every other
// byte kept, so that no other chart's number changes.
TaskOutcome remove_charts(const std::string& table, ChartNumber first, ChartNumber last,
                          const TaskProgress& progress = {});

// The table without its empty slots and without a partial record at its
// end. A table with neither is left as it is.
struct CompactOutcome : TaskOutcome {
  ChartNumber kept = 0;          // charts in the new table
  ChartNumber moved = 0;         // charts whose number changed
  ChartNumber slots_removed = 0;  // empty slots left out
  std::uintmax_t trailing_bytes = 0;  // bytes of a partial record left out
  bool rewritten = false;
};
CompactOutcome compact_table(const std::string& table, const TaskProgress& progress = {});

// Every record of `from` in the new table `to`, ordered by label (bytes as
// stored) or by birth date and local time; records with equal keys keep
// their order. `from` is only read. An existing `to` is replaced only when
// `replace` is true.
enum class SortKey { label, date };
struct SortOutcome : TaskOutcome {
  ChartNumber sorted = 0;
};
SortOutcome sort_table(const std::string& from, SortKey key, const std::string& to, bool replace,
                       const TaskProgress& progress = {});

// What the check finds in a table: its charts, empty slots, the bytes of a
// partial record at its end, and every value no writer makes.
struct Fault {
  ChartNumber chart = 0;
  std::string field;  // as field_name gives it
  std::string what;
};
struct CheckOutcome : TaskOutcome {
  ChartNumber records = 0;
  ChartNumber charts = 0;
  ChartNumber empty_slots = 0;
  std::uintmax_t trailing_bytes = 0;
  std::vector<Fault> faults;      // the first kMostFaultsListed
  std::int64_t fault_count = 0;   // all of them
};
inline constexpr std::size_t kMostFaultsListed = 10000;
CheckOutcome check_table(const std::string& table, const TaskProgress& progress = {});

// The faults of one record (for the check and its tests).
void record_faults(const std::uint8_t* record, ChartNumber number, std::vector<Fault>& faults);

}  // namespace quor::seven
