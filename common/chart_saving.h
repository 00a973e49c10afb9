// The end of a result screen of a chart a program calculated from its
// form: the question that saves it into the table, and the way back to
// the form.
//
//   ScreenBuffer form_screen;
//   SAVESCRN(2, form_screen);
//   ...the result screen and its keys...
//   return save_and_go_back(state, file_name, chart, kNotSaved, form_screen, field);
#pragma once

#include <string>
#include <string_view>

#include "common/chart_record.h"
#include "common/runner.h"
#include "lib/screen.h"

namespace quor {

// What a chart that could not be saved is said with: a table another
// program kept locked beyond the wait (in_use; empty: as any other
// failure), and any other failure.
struct NotSavedMessages {
  std::string_view failed;
  std::string_view in_use = {};
};

// "Save In <file>? [Y/n]" over the result screen; Y (Enter too) appends
// the chart at the table's end as it is then (the locked append), closes
// every file and says "Saved As Chart Number 17." (common/texts.h), or why
// it could not; N leaves the table as it was.
void offer_to_save(ProgramState& state, const std::string& file_name, const ChartRecord& chart,
                   const NotSavedMessages& not_saved);

// The question above (a failure said with not_saved); then every file is
// closed, the form's screen comes back as it was saved, the printer's
// notice is told and the form goes on at `field` with its values.
Next save_and_go_back(ProgramState& state, const std::string& file_name, const ChartRecord& chart,
                      std::string_view not_saved, const ScreenBuffer& form_screen, int field);

}  // namespace quor
