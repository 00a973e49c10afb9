#include "lib/printer.h"

#include <string>

#include "lib/open_files.h"
#include "lib/sound.h"
#include "platform/platform.h"
#include "platform/spool_file.h"

namespace quor {

namespace {

constexpr int kNotReady = 1, kIoError = 8, kNotSelected = 16, kOutOfPaper = 32;

// The bytes between opening and closing the printer, spooled to a file so
// that a long listing costs no memory. It is one of the program's open
// files, so that closing all files hands it over, once.
struct PrinterJob {
  platform::SpoolFile spool;
  bool open = false;
};

PrinterJob& printer_job() {
  static PrinterJob job;
  return job;
}

void submit_job() {
  PrinterJob& job = printer_job();
  job.open = false;
  const int bytes = job.spool.size() > 0 ? job.spool.finish() : -1;
  if (bytes >= 0) {
    platform::backend().printer_submit(bytes);
  } else if (!job.spool.complete()) {
    // Neither the disk nor the memory could hold the whole job: a part of
    // it is not printed as if it were the listing.
    FWEET();
  }
  job.spool.discard();
}

void print_bytes(std::string_view bytes) {
  PrinterJob& job = printer_job();
  if (!job.open) {
    register_open_file(&job, submit_job);
    job.open = true;
  }
  job.spool.append(bytes);
}

}  // namespace

int printer_status_result(std::uint8_t status_byte) {
  int result = status_byte == 0x90 ? kPrinterReadyResult : kNotReady;
  if (status_byte & 0x08) result = kIoError;
  if (status_byte & 0x20) result = kOutOfPaper;
  if (!(status_byte & 0x10)) result = kNotSelected;
  return result;
}

void PCHECK(int& status) {
  if (status == 0) status = 1;
  const int port = status - 1;
  // There is one printer, LPT1:; no other port has one attached.
  status = port == 0 ? printer_status_result(platform::backend().printer_status()) : kNotSelected;
}

void LPRINT(std::string_view text) { print_bytes(text); }

void LPRINT_LINE(std::string_view text) {
  print_bytes(text);
  print_bytes("\r\n");
}

void LPRINT_FORM_FEED() { print_bytes("\f"); }

bool printer_job_open() { return printer_job().open; }

void end_print_job() {
  PrinterJob& job = printer_job();
  if (!job.open) return;
  unregister_open_file(&job);
  submit_job();
}

std::string take_printer_notice() { return platform::backend().take_printer_notice(); }

}  // namespace quor
