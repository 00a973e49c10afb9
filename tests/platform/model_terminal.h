// A terminal of the ANSI family in a few lines, for reading back what the
// terminal backend sent: each cell's character, colours and attributes and
// where the cursor stands, after the bytes of xterm-256color, xterm (8
// colours) or either in monochrome. It follows ECMA-48 and xterm's
// documentation for the controls it knows (cursor movement, repetition,
// erasing in the background colour, select graphic rendition, UTF-8
// characters, the right margin's pending wrap) and takes the modes,
// cursor shapes and window requests as changing no cell. Anything else is
// noted in errors(): a test that expects none sees each sequence it does
// not understand instead of a wrong picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/rendition.h"

namespace quor::testing {

// A cell: its character in its colours and attributes.
struct ModelCell : Rendition {
  char32_t character = U' ';
};

class ModelTerminal {
 public:
  ModelTerminal(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

  // Takes the next bytes the terminal receives (a sequence may be split
  // between two calls).
  void take(std::string_view bytes) {
    for (char byte : bytes) take_byte(static_cast<unsigned char>(byte));
  }

  const ModelCell& cell(int row, int column) const {  // 0-based
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  int cursor_row() const { return row_; }  // 0-based
  int cursor_column() const { return std::min(column_, columns_ - 1); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  enum class State { ground, escape, escape_intermediate, control, string, string_escape };

  void take_byte(unsigned char byte) {
    switch (state_) {
      case State::ground:
        ground(byte);
        return;
      case State::escape:
        escape(byte);
        return;
      case State::escape_intermediate:
        // ESC ( B and the like: the character set chosen, ASCII kept.
        if (sequence_ != "(" || byte != 'B') note("ESC " + sequence_ + static_cast<char>(byte));
        state_ = State::ground;
        return;
      case State::control:
        if (byte >= 0x40 && byte <= 0x7E) {
          control(static_cast<char>(byte));
          state_ = State::ground;
        } else {
          sequence_ += static_cast<char>(byte);
        }
        return;
      case State::string:
        if (byte == 0x1B) state_ = State::string_escape;
        return;
      case State::string_escape:
        state_ = byte == '\\' ? State::ground : State::string;
        return;
    }
  }

  void ground(unsigned char byte) {
    if (pending_utf8_ > 0) {
      if ((byte & 0xC0) != 0x80) {
        note("broken UTF-8");
        pending_utf8_ = 0;
      } else {
        utf8_ = (utf8_ << 6) | (byte & 0x3F);
        if (--pending_utf8_ == 0) print(utf8_);
        return;
      }
    }
    if (byte >= 0x20 && byte < 0x7F) {
      print(byte);
      return;
    }
    // Anything but a character or a sequence's start breaks a repetition.
    if (byte < 0x80 && byte != 0x1B) last_printed_ = false;
    if (byte == 0x1B) {
      state_ = State::escape;
      sequence_.clear();
    } else if (byte == '\r') {
      column_ = 0;
    } else if (byte == '\b') {
      column_ = std::max(0, std::min(column_, columns_ - 1) - 1);
    } else if (byte == '\a' || byte == 0x0F) {
      // The bell; shift in (the first character set, already in use).
    } else if (byte == '\n') {
      if (row_ + 1 >= rows_)
        note("scrolled");
      else
        ++row_;
    } else if (byte < 0x80) {
      note("control " + std::to_string(byte));
    } else if ((byte & 0xE0) == 0xC0) {
      utf8_ = byte & 0x1F;
      pending_utf8_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      utf8_ = byte & 0x0F;
      pending_utf8_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
      utf8_ = byte & 0x07;
      pending_utf8_ = 3;
    } else {
      note("broken UTF-8");
    }
  }

  void escape(unsigned char byte) {
    state_ = State::ground;
    if (byte != '[') last_printed_ = false;
    switch (byte) {
      case '[':
        state_ = State::control;
        sequence_.clear();
        return;
      case '(':
        state_ = State::escape_intermediate;
        sequence_ = "(";
        return;
      case '_':
      case 'P':
      case ']':
        state_ = State::string;
        return;
      case '=':
      case '>':
        return;  // keypad modes
      case '7':
        saved_row_ = row_;
        saved_column_ = column_;
        return;
      case '8':
        row_ = saved_row_;
        column_ = saved_column_;
        return;
      default:
        note(std::string("ESC ") + static_cast<char>(byte));
    }
  }

  // The parameters of the control sequence; `fallback` where one is empty.
  std::vector<int> parameters(int fallback) const {
    std::vector<int> values;
    std::string each;
    for (std::size_t at = 0; at <= sequence_.size(); ++at) {
      if (at == sequence_.size() || sequence_[at] == ';') {
        values.push_back(each.empty() ? fallback : std::stoi(each));
        each.clear();
      } else {
        each += sequence_[at];
      }
    }
    return values;
  }

  void control(char final) {
    const bool repeatable = last_printed_;
    last_printed_ = false;
    const std::string whole = "CSI " + sequence_ + final;
    const bool plain = sequence_.find_first_not_of("0123456789;") == std::string::npos;
    if (!plain) {
      // Private modes (?), cursor shapes (SP q) and the like.
      const bool harmless = (!sequence_.empty() && (sequence_[0] == '?' || sequence_[0] == '>') &&
                             (final == 'h' || final == 'l' || final == 'm' || final == 'c')) ||
                            (sequence_.back() == ' ' && final == 'q') ||
                            (sequence_ == "!" && final == 'p');
      if (!harmless) note(whole);
      return;
    }
    const std::vector<int> values =
        parameters(final == 'm' || final == 'J' || final == 'K' ? 0 : 1);
    const int first = values[0];
    switch (final) {
      case 'H':
      case 'f':
        row_ = std::clamp(first, 1, rows_) - 1;
        column_ = std::clamp(values.size() > 1 ? values[1] : 1, 1, columns_) - 1;
        return;
      case 'G':
        column_ = std::clamp(first, 1, columns_) - 1;
        return;
      case 'd':
        row_ = std::clamp(first, 1, rows_) - 1;
        return;
      case 'A':
        row_ = std::max(0, row_ - first);
        return;
      case 'B':
        row_ = std::min(rows_ - 1, row_ + first);
        return;
      case 'C':
        column_ = std::min(columns_ - 1, std::min(column_, columns_ - 1) + first);
        return;
      case 'D':
        column_ = std::max(0, std::min(column_, columns_ - 1) - first);
        return;
      case 'b':
        // Repeats the character written just before it, and nothing else.
        if (!repeatable) {
          note(whole + " with no character just before it");
          return;
        }
        for (int count = 0; count < first; ++count) print(last_character_);
        return;
      case 'X':
        erase(row_, std::min(column_, columns_ - 1), first);
        return;
      case 'K':
        if (first == 0) {
          erase(row_, std::min(column_, columns_ - 1), columns_);
        } else {
          note(whole);
        }
        return;
      case 'J':
        if (first == 2) {
          for (int row = 0; row < rows_; ++row) erase(row, 0, columns_);
        } else if (first == 0) {
          erase(row_, std::min(column_, columns_ - 1), columns_);
          for (int row = row_ + 1; row < rows_; ++row) erase(row, 0, columns_);
        } else {
          note(whole);
        }
        return;
      case 'm':
        if (!apply_rendition(pen_, sequence_)) note(whole);
        return;
      case 'r':
        row_ = 0;  // the scrolling region set: the cursor home
        column_ = 0;
        return;
      case 't':
        return;  // window requests
      case 'l':
        if (first == 4) return;  // insertion off: replacing, as before
        note(whole);
        return;
      default:
        note(whole);
    }
  }

  // Erased cells are blanks in the background in force, with the default
  // foreground and no attributes (as tmux keeps them).
  void erase(int row, int column, int count) {
    for (int at = column; at < std::min(columns_, column + count); ++at) {
      ModelCell& each = cells_[static_cast<std::size_t>(row * columns_ + at)];
      each = ModelCell{};
      each.background = pen_.background;
    }
  }

  void print(char32_t character) {
    if (column_ >= columns_) {  // the pending wrap of the right margin
      column_ = 0;
      if (row_ + 1 >= rows_)
        note("scrolled");
      else
        ++row_;
    }
    ModelCell& each = cells_[static_cast<std::size_t>(row_ * columns_ + column_)];
    static_cast<Rendition&>(each) = pen_;
    each.character = character;
    ++column_;
    last_printed_ = true;
    last_character_ = character;
  }

  void note(const std::string& what) {
    if (errors_.size() < 20) errors_.push_back(what);
  }

  int columns_;
  int rows_;
  std::vector<ModelCell> cells_;
  int row_ = 0;
  int column_ = 0;  // columns_ while a wrap is pending
  int saved_row_ = 0;
  int saved_column_ = 0;
  Rendition pen_{};
  bool last_printed_ = false;
  char32_t last_character_ = U' ';
  State state_ = State::ground;
  std::string sequence_;
  char32_t utf8_ = 0;
  int pending_utf8_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace quor::testing
