#include "common/chart_saving.h"

#include "common/data_table.h"
#include "common/module.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"

namespace quor {

Next save_and_go_back(ProgramState& state, const std::string& file_name, const ChartRecord& chart,
                      std::string_view not_saved, const ScreenBuffer& form_screen, int field) {
  if (ask_yes_no("Save In " + file_name + "? [Y/n]", state.buffer)) {
    const Appending appending = AppendChart(file_name, chart);
    close_all_files();
    message_box(appending.ok() ? std::string(kSavedAs) + number_text(appending.number) + "."
                               : std::string(not_saved),
                state.buffer);
  }
  close_all_files();
  RESTSCRN(2, form_screen);
  show_printer_notice(state.buffer);
  COLOR(0, 3);
  state.form.current = field;
  return kGoOn;
}

}  // namespace quor
