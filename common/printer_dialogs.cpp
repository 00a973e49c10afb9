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

void print_report(std::span<const std::string> lines) {
  for (const std::string& line : lines) LPRINT_LINE(line);
  LPRINT_FORM_FEED();
  end_print_job();
}

void print_report_if_ready(std::span<const std::string> lines, std::string_view not_ready_message,
                           ScreenBuffer& buffer) {
  if (!printer_ready(not_ready_message, buffer)) return;
  print_report(lines);
  show_printer_notice(buffer);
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
