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

inline constexpr std::string_view kSavedAs = "Saved As Chart Number";  // + number + "."

// "Save In <file>? [Y/n]" over the result screen; Y (Enter too) appends
// the chart at the table's end as it is then (the locked append) and says
// "Saved As Chart Number 17.", or not_saved when it could not be; N leaves
// the table as it was. Then every file is closed, the form's screen comes
// back as it was saved, the printer's notice is told and the form goes on
// at `field` with its values.
Next save_and_go_back(ProgramState& state, const std::string& file_name, const ChartRecord& chart,
                      std::string_view not_saved, const ScreenBuffer& form_screen, int field);

}  // namespace quor
