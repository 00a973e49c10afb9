#include "platform/printer_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/descriptors.h"
#include "platform/platform.h"

namespace quor::platform {

namespace {

constexpr std::string_view kFallbackFile = "LPT1.PRN";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool file_can_append(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    return !S_ISDIR(status.st_mode) && access(path.c_str(), W_OK) == 0;
  }
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (directory.empty()) directory = ".";
  return access(directory.c_str(), W_OK | X_OK) == 0;
}

// The destination a spooler target names, the default one for "".
std::optional<std::string> destination_of(const PrinterTarget& target, PrintService& service) {
  if (!target.where.empty()) return target.where;
  std::optional<std::string> name = service.default_destination();
  if (name && name->empty()) return std::nullopt;
  return name;
}

std::string append_job_to_file(const std::string& path, int job) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  // A job that cannot be written whole is taken back out of the file.
  struct stat before {};
  bool know_length = fstat(fd, &before) == 0;
  std::string failure = pass_on(job, [fd](std::string_view bytes) -> std::string {
    return write_all(fd, bytes) ? std::string() : std::strerror(errno);
  });
  if (!failure.empty() && know_length && ftruncate(fd, before.st_size) != 0) {
    failure += " (the job could not be taken back)";
  }
  if (close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  return failure;
}

// True when the comma-separated keywords hold `keyword` (a reason may carry
// a severity suffix: offline-report, offline-warning, ...).
bool has_reason(std::string_view reasons, std::string_view keyword) {
  while (!reasons.empty()) {
    std::size_t comma = reasons.find(',');
    std::string_view reason = reasons.substr(0, comma);
    if (starts_with(reason, keyword)) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

PrinterTarget parse_printer_setting(const char* setting) {
  if (setting == nullptr) return {};
  std::string_view value = setting;
  if (starts_with(value, "file:") && value.size() > 5) {
    return {PrinterTarget::Kind::file, std::string(value.substr(5))};
  }
  if (value == "lp") return {PrinterTarget::Kind::spooler, ""};
  if (starts_with(value, "lp:"))
    return {PrinterTarget::Kind::spooler, std::string(value.substr(3))};
  if (value == "none") return {PrinterTarget::Kind::none, ""};
  return {};
}

PrinterTarget resolve_automatic(const PrinterTarget& target,
                                const std::optional<std::string>& default_destination) {
  if (target.kind != PrinterTarget::Kind::automatic) return target;
  if (default_destination && !default_destination->empty()) {
    return {PrinterTarget::Kind::spooler, *default_destination};
  }
  return {PrinterTarget::Kind::file, std::string(kFallbackFile), true};
}

DestinationState destination_state_from(const char* printer_state, const char* accepting,
                                        const char* reasons) {
  DestinationState state;
  state.exists = true;
  state.stopped = printer_state != nullptr && std::string_view(printer_state) == "5";
  state.accepting = accepting == nullptr || std::string_view(accepting) == "true";
  state.offline = reasons != nullptr && has_reason(reasons, "offline");
  return state;
}

std::uint8_t decide_printer_status(PrinterTarget::Kind kind, bool can_append,
                                   const DestinationState& destination) {
  switch (kind) {
    case PrinterTarget::Kind::none:
      return kPrinterNotSelected;
    case PrinterTarget::Kind::file:
      return can_append ? kPrinterReady : kPrinterIoError;
    case PrinterTarget::Kind::spooler:
      if (!destination.exists) return kPrinterIoError;
      if (destination.stopped || destination.offline || !destination.accepting) {
        return kPrinterNotSelected;
      }
      return kPrinterReady;
    case PrinterTarget::Kind::automatic:
      break;
  }
  return kPrinterIoError;
}

PrinterTarget current_printer_target(PrintService& service) {
  PrinterTarget target = parse_printer_setting(std::getenv("QUOR_PRINTER"));
  if (target.kind != PrinterTarget::Kind::automatic) return target;
  return resolve_automatic(target, service.default_destination());
}

std::uint8_t probe_printer_status(const PrinterTarget& target, PrintService& service) {
  DestinationState destination;
  bool can_append = false;
  if (target.kind == PrinterTarget::Kind::file) can_append = file_can_append(target.where);
  if (target.kind == PrinterTarget::Kind::spooler) {
    if (std::optional<std::string> name = destination_of(target, service)) {
      destination = service.destination_state(*name);
    }
  }
  return decide_printer_status(target.kind, can_append, destination);
}

std::string submit_printer_job(const PrinterTarget& target, int job, PrintService& service) {
  switch (target.kind) {
    case PrinterTarget::Kind::file:
      return append_job_to_file(target.where, job);
    case PrinterTarget::Kind::spooler: {
      std::optional<std::string> name = destination_of(target, service);
      if (!name) return "no default destination";
      return service.print_raw(*name, job);
    }
    case PrinterTarget::Kind::none:
      return "no printer";
    case PrinterTarget::Kind::automatic:
      break;
  }
  return "no printer";
}

}  // namespace quor::platform
