#include "seven/export_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "lib/files.h"
#include "lib/machine.h"
#include "lib/picture.h"
#include "seven/record_fields.h"
#include "seven/table_writer.h"

namespace quor::seven {

namespace {

// The largest magnitude an MBF real holds: (2 - 2^-23) * 2^126.
constexpr double kLargestSingle = 1.7014117331926443e38;
constexpr double kLargestDouble = 1.7014118346046923e38;

// A line of an export is a few thousand bytes at most; one that has not
// ended by then is no line of an export.
constexpr std::size_t kLongestLine = 1 << 16;
constexpr std::size_t kReadPiece = 8 << 20;
// Below this many bytes the lines are read one after another.
constexpr std::size_t kParallelLeast = 1 << 20;
constexpr std::int64_t kLinesBetweenProgress = 2048;

std::string field_text(int field) {
  return "Field" + number_text(field) + " (" + field_name(field) + ")";
}

bool line_end(const char* p, const char* end) {
  return p == end || *p == '\r' || *p == '\n';
}

// After a field: a comma, or for the last one the end of the line.
bool field_end(const char* p, const char* end, int field) {
  if (field < kExportFields) return p != end && *p == ',';
  return line_end(p, end);
}

// A plain decimal of few digits ("280.5", "-12", "0") read the fast way:
// its digits as a whole number m and k decimals, m / 10^k with both exact
// in the type, so the one division rounds correctly and gives what
// from_chars gives (Clinger's fast path). Anything else: nothing.
template <typename Real>
bool read_plain_decimal(const char* p, const char* end, Real& value) {
  constexpr std::uint64_t kExactWhole = sizeof(Real) == 4 ? (1u << 24) : (std::uint64_t{1} << 53);
  constexpr int kExactPowers = sizeof(Real) == 4 ? 10 : 22;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  if (p == end) return false;
  std::uint64_t whole = 0;
  int decimals = -1;
  for (; p != end; ++p) {
    if (*p == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (*p < '0' || *p > '9') return false;
    whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
    if (whole >= kExactWhole) return false;
    if (decimals >= 0) ++decimals;
  }
  if (decimals == 0) return false;  // "12." is no text the export writes
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int k = decimals < 0 ? 0 : decimals;
  if (k > kExactPowers) return false;
  value = static_cast<Real>(whole) / static_cast<Real>(kPowers[k]);
  if (negative) value = -value;
  return true;
}

void put_single(std::uint8_t* at, float value) { float_to_mbf_single(value, at); }
void put_double(std::uint8_t* at, double value) { double_to_mbf_double(value, at); }

// Reads one record from p, which is left after its last field; the empty
// text, or what is wrong.
std::string parse_record(const char*& p, const char* end, RecordBytes& record) {
  std::memset(record.data() + kReservedOffset, ' ', kReservedWidth);
  const auto& fields = export_fields();
  for (int field = 1; field <= kExportFields; ++field) {
    const RecordField& f = fields[static_cast<std::size_t>(field - 1)];
    std::uint8_t* at = record.data() + f.offset;
    if (line_end(p, end) && field > 1) {
      return "Only" + number_text(field - 1) + " Fields, Not 93.";
    }
    if (f.kind == FieldKind::text) {
      const auto width = static_cast<std::size_t>(f.width);
      if (p == end || *p != '"') return field_text(field) + " Is Not A Quoted Text.";
      // As the export writes it: every character as stored between the
      // quotes, a quote or a comma among them too.
      if (static_cast<std::size_t>(end - p) >= width + 2 && p[width + 1] == '"' &&
          field_end(p + width + 2, end, field)) {
        std::memcpy(at, p + 1, width);
        p += width + 2;
      } else {
        // A text another program shortened: up to the quote before the
        // next comma, padded with blanks.
        const char* q = p + 1;
        while (q != end && *q != '\r' && *q != '\n' && !(*q == '"' && field_end(q + 1, end, field))) {
          ++q;
        }
        if (q == end || *q != '"') return field_text(field) + " Is Not A Quoted Text.";
        const auto length = static_cast<std::size_t>(q - p - 1);
        if (length > width) {
          return field_text(field) + " Is Longer Than" + number_text(f.width) + " Characters.";
        }
        std::memcpy(at, p + 1, length);
        std::memset(at + length, ' ', width - length);
        p = q + 1;
      }
    } else {
      const char* q = p;
      while (q != end && *q != ',' && *q != '\r' && *q != '\n') ++q;
      bool read = q != p;
      if (f.kind == FieldKind::integer) {
        int value = 0;
        const auto [stop, error] = std::from_chars(p, q, value);
        read = read && error == std::errc() && stop == q && value >= -32768 && value <= 32767;
        if (!read) return field_text(field) + " Is Not A Whole Number From -32768 To 32767.";
        at[0] = static_cast<std::uint8_t>(value & 0xff);
        at[1] = static_cast<std::uint8_t>((value >> 8) & 0xff);
      } else if (f.kind == FieldKind::single) {
        float value = 0;
        if (!read_plain_decimal(p, q, value)) {
          const auto [stop, error] = std::from_chars(p, q, value);
          read = read && error == std::errc() && stop == q && std::isfinite(value) &&
                 std::fabs(value) <= kLargestSingle;
        }
        if (!read) return field_text(field) + " Is Not A 4-Byte Real.";
        put_single(at, value);
      } else {
        double value = 0;
        if (!read_plain_decimal(p, q, value)) {
          const auto [stop, error] = std::from_chars(p, q, value);
          read = read && error == std::errc() && stop == q && std::isfinite(value) &&
                 std::fabs(value) <= kLargestDouble;
        }
        if (!read) return field_text(field) + " Is Not An 8-Byte Real.";
        put_double(at, value);
      }
      p = q;
    }
    if (field < kExportFields) {
      if (p == end || *p != ',') {
        if (line_end(p, end)) return "Only" + number_text(field) + " Fields, Not 93.";
        return field_text(field) + " Is Followed By Something Else Than A Comma.";
      }
      ++p;
    } else if (!line_end(p, end)) {
      return "More Than 93 Fields.";
    }
  }
  return {};
}

// Past the line end at p (CR LF, or LF alone); false when p is not at one.
bool skip_line_end(const char*& p, const char* end) {
  if (p != end && *p == '\r' && p + 1 != end && p[1] == '\n') {
    p += 2;
    return true;
  }
  if (p != end && *p == '\n') {
    ++p;
    return true;
  }
  return false;
}

std::string file_stem(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\:");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    return std::string(name.substr(0, dot));
  }
  return std::string(name);
}

// Whole lines of [begin, end) read on `workers` threads, each a part that
// starts after a line end; the records in parts[0], parts[1], ... in order.
// The bytes taken, or 0 when a part did not read cleanly (a fault, or a text
// holding a line end that split a record): the caller then reads the lines
// one after another, which names the line and the fault.
std::size_t read_lines_in_parallel(const char* begin, const char* end, bool file_ends_here,
                                   unsigned workers, std::vector<std::vector<RecordBytes>>& parts) {
  if (static_cast<std::size_t>(end - begin) < kParallelLeast) return 0;
  const char* region_end = end;
  if (!file_ends_here) {
    while (region_end != begin && region_end[-1] != '\n') --region_end;
    if (region_end == begin) return 0;
  }
  std::vector<const char*> starts{begin};
  for (unsigned w = 1; w < workers; ++w) {
    const char* nominal = begin + (region_end - begin) * w / workers;
    const void* newline = std::memchr(nominal, '\n', static_cast<std::size_t>(region_end - nominal));
    const char* start = newline ? static_cast<const char*>(newline) + 1 : region_end;
    if (start > starts.back()) starts.push_back(start);
  }
  starts.push_back(region_end);
  const std::size_t count = starts.size() - 1;
  parts.resize(count);
  std::vector<char> clean(count, 0);
  auto read_part = [&](std::size_t k) {
    std::vector<RecordBytes>& records = parts[k];
    records.clear();
    RecordBytes record{};
    const char* p = starts[k];
    const char* part_end = starts[k + 1];
    while (p != part_end) {
      if (!parse_record(p, part_end, record).empty()) return;
      if (!skip_line_end(p, part_end) && p != part_end) return;
      records.push_back(record);
    }
    clean[k] = 1;
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 1; k < count; ++k) threads.emplace_back(read_part, k);
  read_part(0);
  for (std::thread& thread : threads) thread.join();
  for (char ok : clean) {
    if (!ok) return 0;
  }
  return static_cast<std::size_t>(region_end - begin);
}

}  // namespace

std::string read_export_line(std::string_view line, RecordBytes& record) {
  const char* p = line.data();
  const char* end = line.data() + line.size();
  std::string fault = parse_record(p, end, record);
  if (fault.empty() && p != end) fault = "More Than 93 Fields.";
  return fault;
}

std::string report_name(std::string_view input_file) { return file_stem(input_file) + ".ERR"; }

std::string report_text(const std::vector<LineFault>& faults, std::int64_t fault_count) {
  std::string text;
  for (const LineFault& fault : faults) {
    text += "Line" + number_text(fault.line) + ": " + fault.what + "\r\n";
  }
  const std::int64_t more = fault_count - static_cast<std::int64_t>(faults.size());
  if (more > 0) text += "And" + number_text(more) + " More Lines That Do Not Read.\r\n";
  return text;
}

ReadingOutcome import_export(const std::string& export_file, const std::string& table,
                             const std::string& report_file, const TaskProgress& progress) {
  ReadingOutcome outcome;
  RecordFile input;
  const RecordFile::Opening opened = input.open(resolve(export_file));
  if (opened.result == RecordFile::Opening::Result::missing) {
    outcome.result = TaskResult::no_file;
    return outcome;
  }
  if (opened.result != RecordFile::Opening::Result::opened) {
    outcome.result = TaskResult::failed;
    outcome.reason = opened.reason;
    return outcome;
  }
  const std::uintmax_t size = input.stamp() ? input.stamp()->length : 0;
  if (size == 0) {
    outcome.result = TaskResult::empty_file;
    return outcome;
  }

  TableRewrite rewrite;
  const TaskOutcome begun = rewrite.begin_appending(table);
  if (!begun.ok()) {
    static_cast<TaskOutcome&>(outcome) = begun;
    return outcome;
  }
  const ChartNumber count = rewrite.old_count();
  std::string reason;

  std::string buffer;
  buffer.reserve(kReadPiece + kLongestLine);
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::vector<RecordBytes>> parts;
  std::uintmax_t read_alone_until = 0;
  std::uintmax_t read_to = 0;  // the file's bytes read into the buffer so far
  std::size_t at = 0;          // the buffer's first unparsed byte
  std::int64_t line = 1;
  RecordBytes record{};
  auto refill = [&]() -> bool {
    buffer.erase(0, at);
    at = 0;
    const std::size_t before = buffer.size();
    const auto wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(kReadPiece, size - read_to));
    buffer.resize(before + wanted);
    const std::size_t got = input.read_at(read_to, reinterpret_cast<std::uint8_t*>(buffer.data() + before), wanted);
    buffer.resize(before + got);
    read_to += got;
    return got == wanted;
  };
  auto add_fault = [&](std::int64_t number, std::string what) {
    ++outcome.fault_count;
    if (outcome.faults.size() < kMostFaultsListed) outcome.faults.push_back({number, std::move(what)});
  };

  for (;;) {
    if (buffer.size() - at < kLongestLine && read_to < size) {
      if (!refill()) {
        outcome.result = TaskResult::failed;
        outcome.reason = export_file + ": the file could not be read";
        return outcome;
      }
    }
    if (at == buffer.size()) break;
    if (outcome.lines % kLinesBetweenProgress == 0) {
      stop_if_pending();
      const double part = static_cast<double>(read_to - (buffer.size() - at)) / static_cast<double>(size);
      if (progress && !progress(outcome.lines, part)) {
        outcome.result = TaskResult::stopped;
        return outcome;
      }
    }
    const std::uintmax_t consumed = read_to - (buffer.size() - at);
    if (outcome.fault_count == 0 && consumed >= read_alone_until) {
      const std::size_t taken =
          read_lines_in_parallel(buffer.data() + at, buffer.data() + buffer.size(), read_to >= size,
                                 workers, parts);
      if (taken > 0) {
        for (const std::vector<RecordBytes>& records : parts) {
          for (const RecordBytes& one : records) {
            reason = rewrite.write(one.data(), kRecordLength);
            if (!reason.empty()) {
              outcome.result = TaskResult::failed;
              outcome.reason = reason;
              return outcome;
            }
            ++outcome.lines;
          }
        }
        line += std::count(buffer.data() + at, buffer.data() + at + taken, '\n');
        at += taken;
        stop_if_pending();
        const double part = static_cast<double>(read_to - (buffer.size() - at)) / static_cast<double>(size);
        if (progress && !progress(outcome.lines, part)) {
          outcome.result = TaskResult::stopped;
          return outcome;
        }
        continue;
      }
      // What did not read in parts is read line by line, up to where this
      // piece ends.
      read_alone_until = read_to;
    }
    const char* start = buffer.data() + at;
    const char* end = buffer.data() + buffer.size();
    const char* limit = start + std::min<std::size_t>(kLongestLine, static_cast<std::size_t>(end - start));
    const char* p = start;
    std::string fault = parse_record(p, limit, record);
    ++outcome.lines;
    if (fault.empty() && !skip_line_end(p, end) && p != end) fault = "The Line Is Too Long.";
    if (fault.empty()) {
      if (outcome.fault_count == 0) {
        reason = rewrite.write(record.data(), kRecordLength);
        if (!reason.empty()) {
          outcome.result = TaskResult::failed;
          outcome.reason = reason;
          return outcome;
        }
      }
    } else {
      add_fault(line, std::move(fault));
      // On to the next line, however far it is.
      for (;;) {
        const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (newline != nullptr) {
          p = static_cast<const char*>(newline) + 1;
          break;
        }
        at = buffer.size();
        if (read_to >= size || !refill()) {
          p = buffer.data() + buffer.size();
          start = p;
          break;
        }
        start = p = buffer.data();
        end = buffer.data() + buffer.size();
      }
    }
    line += std::count(start, p, '\n');
    at = static_cast<std::size_t>(p - buffer.data());
  }

  if (outcome.fault_count > 0) {
    if (!report_file.empty()) {
      outcome.reason = write_file_atomically(report_file, report_text(outcome.faults, outcome.fault_count));
    }
    outcome.result = TaskResult::faulty;
    return outcome;
  }
  reason = rewrite.commit();
  if (!reason.empty()) {
    outcome.result = TaskResult::failed;
    outcome.reason = reason;
    return outcome;
  }
  outcome.result = TaskResult::done;
  outcome.imported = outcome.lines;
  outcome.first_number = count + 1;
  if (progress) progress(outcome.lines, 1.0);
  return outcome;
}

}  // namespace quor::seven
