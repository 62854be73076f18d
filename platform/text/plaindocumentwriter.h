#pragma once
// The plain document writer (class kPlainDocumentWriterClassId): UTF-8 text.
// A heading of level 1 is underlined with "=", others with "-"; a table's
// rows are written when it ends, each column padded to its widest line and
// columns two spaces apart; a cell's further lines continue below it.
// Structural elements, the title and the style sheet write nothing.

#include "platform/text/documentwriter.h"

class PlainDocumentWriter final : public DocumentWriter {
 public:
  PlainDocumentWriter() = default;

 private:
  ~PlainDocumentWriter() override = default;

  void writeStart(const std::string&) override {}
  void writeEnd(const std::string&) override {}
  void writeTitleText(const std::u32string&) override {}
  void writeHeadingText(int32_t level, const std::u32string& text) override;
  void writeTableStart(int32_t columns) override;
  void writeTableRow(const std::vector<std::u32string>& cells) override;
  void writeTableEnd() override;

  void appendText(const std::u32string& text);

  std::vector<std::vector<std::u32string>> rows_;  // of the open table
  bool started_ = false;                           // something was written
};
