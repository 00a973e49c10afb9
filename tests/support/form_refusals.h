// The refusals of a form that calculates from a chart of the table, tried
// one after another in a session: the entries typed from the first field
// on, F1, the message in the message box, then the row of the field the
// form goes on at; the table as it was after each.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "common/chart_record.h"
#include "tests/support/session.h"

namespace quor::testing {

struct FormRefusal {
  const char* what;
  std::vector<std::string> entries;  // each followed by Enter
  std::string message;
  int row;  // of the field made current
};

inline void expect_refusals(Session& session, void (*program)(), const std::string& table_file,
                            std::span<const FormRefusal> cases) {
  const std::string table = session.read_file(table_file);
  auto type_case = [&](const FormRefusal& refusal) {
    for (const std::string& entry : refusal.entries) {
      session.backend().type_text(entry);
      session.backend().type(platform::keys::Enter);
    }
    session.backend().type(platform::keys::F1);
  };
  for (const FormRefusal& refusal : cases) {
    SCOPED_TRACE(refusal.what);
    type_case(refusal);
    session.run(program);
    // A message wider than the box's 44 columns widens it.
    const int column = refusal.message.size() > 44 ? 8 : 20;
    EXPECT_EQ(session.text(12, column, static_cast<int>(refusal.message.size())), refusal.message)
        << session.screen_dump();
    type_case(refusal);
    session.backend().type(platform::Key(' '));  // the message's key
    session.run(program);
    EXPECT_EQ(session.backend().cursor_row(), refusal.row) << session.screen_dump();
    EXPECT_EQ(session.read_file(table_file), table);
  }
}

// A table with a chart after the others whose Sun is missing (its Moon
// stands at 100 degrees): 1 January 1950 at noon, Greenwich.
inline std::string with_chart_without_sun(const std::string& table) {
  ChartRecord chart = blank_chart();
  chart.Name = fit_text("NO SUN", kNameWidth);
  chart.Year = 1950;
  chart.Month = 1;
  chart.Day = 1;
  chart.Time = 12;
  chart.Placement[10] = 100;
  const RecordBytes bytes = encode_chart(chart);
  return table + std::string(bytes.begin(), bytes.end());
}

}  // namespace quor::testing
