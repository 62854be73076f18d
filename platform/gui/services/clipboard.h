#pragma once
// The clipboard of the headless GUI library: text kept in memory. flush()
// (what a program does before it ends, so its data outlives it) is recorded
// in the AnswerScript as "flushClipboard".

#include <string>

class Clipboard {
 public:
  static Clipboard& instance();

  void setText(const std::u16string& text) { text_ = text; }
  const std::u16string& getText() const { return text_; }
  void flush();

 private:
  Clipboard() = default;
  std::u16string text_;
};
