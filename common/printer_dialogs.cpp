#include "common/printer_dialogs.h"

#include "common/form.h"
#include "lib/open_files.h"

namespace quor {

bool printer_ready(std::string_view not_ready_message, ScreenBuffer& buffer) {
  int status = 0;
  PCHECK(status);
  if (status == kPrinterReadyResult) return true;
  message_box(not_ready_message, buffer);
  return false;
}

bool printer_check_at_process(ProgramState& state) {
  const PrinterCheck& printer = state.profile.lookup.printer;
  Form& form = state.form;
  if (form.value(printer.field) != "Y") return true;
  if (printer_ready(printer.not_ready_message, state.buffer)) return true;
  // A table opened before the check is closed with it.
  close_all_files();
  form.current = printer.field;
  redraw_all_fields(form);
  return false;
}

}  // namespace quor
