// The print service of the CUPS library: destinations and their state asked
// of the print server, and jobs sent to it over its own connection.
#include <cups/cups.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptors.h"
#include "platform/printer_target.h"

namespace quor::platform {

namespace {

// "queue/instance" as the CUPS tools write it; the job goes to the queue.
struct DestinationName {
  std::string queue;
  std::string instance;
};

DestinationName split_name(const std::string& name) {
  std::size_t slash = name.find('/');
  if (slash == std::string::npos) return {name, ""};
  return {name.substr(0, slash), name.substr(slash + 1)};
}

std::string last_error() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : "the print server refused the job";
}

// A print server that drops the connection must not end the suite through
// SIGPIPE: the failed write is reported like any other.
class IgnoringBrokenPipe {
 public:
  IgnoringBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoringBrokenPipe() { sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoringBrokenPipe(const IgnoringBrokenPipe&) = delete;
  IgnoringBrokenPipe& operator=(const IgnoringBrokenPipe&) = delete;

 private:
  struct sigaction previous_ {};
};

class CupsPrintService final : public PrintService {
 public:
  std::optional<std::string> default_destination() override {
    IgnoringBrokenPipe guard;
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (destination == nullptr) return std::nullopt;
    std::string name = destination->name != nullptr ? destination->name : "";
    if (!name.empty() && destination->instance != nullptr && *destination->instance != '\0') {
      name = name + "/" + destination->instance;
    }
    cupsFreeDests(1, destination);
    if (name.empty()) return std::nullopt;
    return name;
  }

  DestinationState destination_state(const std::string& name) override {
    IgnoringBrokenPipe guard;
    const DestinationName parts = split_name(name);
    cups_dest_t* destination =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, parts.queue.c_str(),
                         parts.instance.empty() ? nullptr : parts.instance.c_str());
    if (destination == nullptr) return {};
    auto option = [destination](const char* key) {
      return cupsGetOption(key, destination->num_options, destination->options);
    };
    DestinationState state =
        destination_state_from(option("printer-state"), option("printer-is-accepting-jobs"),
                               option("printer-state-reasons"));
    cupsFreeDests(1, destination);
    return state;
  }

  std::string print_raw(const std::string& name, int job) override {
    IgnoringBrokenPipe guard;
    const std::string queue = split_name(name).queue;
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), "Quor-5.0", 0, nullptr);
    if (id <= 0) return last_error();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), id, "LPT1", CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      std::string why = last_error();
      cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 0);
      return why;
    }
    std::string failure = pass_on(job, [](std::string_view bytes) -> std::string {
      const bool taken = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) ==
                         HTTP_STATUS_CONTINUE;
      return taken ? std::string() : last_error();
    });
    // The document is ended either way; a job that did not arrive whole is
    // cancelled rather than printed in part.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
    if (failure.empty() && finished > IPP_STATUS_OK_CONFLICTING) failure = last_error();
    if (!failure.empty()) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), id, 0);
    return failure;
  }
};

}  // namespace

PrintService& cups_print_service() {
  static CupsPrintService service;
  return service;
}

}  // namespace quor::platform
