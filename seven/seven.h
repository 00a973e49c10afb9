// SEVEN, Data Table Maint: a menu of tasks that keep, repair and fill data
// tables (copy, remove, compact, sort, import an export, import birth data
// and calculate, check), each a form with help per field and a result
// message. The tasks themselves are functions over files: table_tasks.h,
// export_import.h, birth_import.h.
#pragma once

namespace quor {

[[noreturn]] void run_seven();

}  // namespace quor
