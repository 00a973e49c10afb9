/*
 * Asks whether a calculated chart is to be saved, appends it to the table and reports the outcome.
 * save_and_go_back wraps that question in the return to the form, which happens whatever the
 * answer or outcome.
 */
#include "common/chart_saving.h"

#include "common/data_table.h"
#include "common/module.h"
#include "common/texts.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"

namespace quor {

void offer_to_save(ProgramState& state, const std::string& file_name, const ChartRecord& chart,
                   const NotSavedMessages& not_saved) {
  if (!ask_yes_no("Save In " + file_name + "? [Y/n]", state.buffer)) return;
  const Appending appending = AppendChart(file_name, chart);
  close_all_files();
  switch (appending.result) {
    case Appending::Result::appended:
      message_box(std::string(kSavedAs) + number_text(appending.number) + ".", state.buffer);
      break;
    case Appending::Result::in_use:
      // save_and_go_back gives no in_use text, so there a locked table is reported with the failed
      // one.
      message_box(not_saved.in_use.empty() ? not_saved.failed : not_saved.in_use, state.buffer);
      break;
    case Appending::Result::failed:
      message_box(not_saved.failed, state.buffer);
      break;
  }
}

Next save_and_go_back(ProgramState& state, const std::string& file_name, const ChartRecord& chart,
                      std::string_view not_saved, const ScreenBuffer& form_screen, int field) {
  offer_to_save(state, file_name, chart, {.failed = not_saved});
  // An answer of N leaves offer_to_save before its own close, so the files are closed here.
  close_all_files();
  RESTSCRN(2, form_screen);
  show_printer_notice(state.buffer);
  COLOR(0, 3);
  state.form.current = field;
  return kGoOn;
}

}  // namespace quor
