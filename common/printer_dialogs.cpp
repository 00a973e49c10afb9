#include "common/printer_dialogs.h"

#include <string>

#include "common/module.h"
#include "lib/console.h"
#include "lib/open_files.h"
#include "lib/picture.h"
#include "lib/sound.h"
#include "lib/window.h"

namespace quor {

bool retry_printer_dialog(ScreenBuffer& printing_buffer) {
  int attempt = 0;
  SAVESCRN(3, printing_buffer);
  for (;;) {
    int status = 0;
    PCHECK(status);
    ++attempt;
    MAKEWIND(10, 17, 14, 65, 1, 14, 7, 0, 1, "Printing Attempt" + number_text(attempt));
    if (status == kPrinterReadyResult) return true;
    COLOR(14, 7);
    LOCATE(11, 19, false);
    PRINT("Printer Does Not Report Ready.");
    LOCATE(13, 19, false);
    PRINT("Enter Y To Continue Print, N To Abort Print.");
    for (;;) {
      Key key;
      ONECHR(key);
      if (key == "N" || key == "n") {
        RESTSCRN(3, printing_buffer);
        return false;
      }
      if (key == "Y" || key == "y") break;
      FWEET();
    }
  }
}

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
