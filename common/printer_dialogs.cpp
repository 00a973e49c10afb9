#include "common/printer_dialogs.h"

#include <string>

#include "common/module.h"
#include "lib/console.h"
#include "lib/open_files.h"

namespace quor {

bool printer_check_at_process(ProgramState& state) {
  const LookupProfile& lookup = state.profile.lookup;
  Form& form = state.form;
  if (form.value(lookup.printer_field) != "Y") return true;
  int status = 0;
  PCHECK(status);
  if (status == kPrinterReadyResult) return true;
  message_box(lookup.printer_not_ready_message, state.buffer);
  const int was_current = form.current;
  form.current = lookup.printer_field;
  if (lookup.printer_check_redraws_current_only) {
    close_all_files();
    unhighlight_field(form, was_current);
  } else {
    redraw_all_fields(form);
  }
  return false;
}

void show_printer_notice(ScreenBuffer& buffer) {
  const std::string notice = take_printer_notice();
  if (!notice.empty()) message_box(notice, buffer);
}

}  // namespace quor
