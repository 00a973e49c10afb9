// How SEVEN's tasks end, and how they tell their progress.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/data_table.h"

namespace quor::seven {

// Called every few thousand records with the records (or lines, rows) done
// and the part of the task done, 0 to 1; false stops the task (nothing
// changes).
using TaskProgress = std::function<bool(std::int64_t done, double part)>;

// How a task ended.
enum class TaskResult {
  done,
  stopped,       // the progress said stop: every table as it was
  no_table,      // the table holds no complete chart (or there is no file)
  beyond_count,  // a chart asked for lies beyond the table's count
  in_use,        // another program held the table's lock too long
  exists,        // the new table exists and was not to be replaced
  same_table,    // the new table is the one being read
  no_file,       // the file to read does not exist
  empty_file,    // the file to read holds nothing
  faulty,        // lines or rows of the file do not read: nothing imported
  failed,        // a read or write error, a full disk: `reason`
};

struct TaskOutcome {
  TaskResult result = TaskResult::failed;
  std::string reason;  // for failed and in_use
  ChartNumber count = 0;  // the table's count, for beyond_count
  bool ok() const { return result == TaskResult::done; }
};

}  // namespace quor::seven
