#pragma once
// The HTML document writer (class kHtmlDocumentWriterClassId): an HTML5
// page in UTF-8. The title goes with the style sheet into the page's head;
// headings become h1..h6, tables rows of td cells, line feeds in a cell
// "<br>". Text is escaped (&, <, >, ", ').

#include "platform/text/documentwriter.h"

class HtmlDocumentWriter final : public DocumentWriter {
 public:
  HtmlDocumentWriter() = default;

 private:
  ~HtmlDocumentWriter() override = default;

  void writeStart(const std::string& name) override;
  void writeEnd(const std::string& name) override;
  void writeTitleText(const std::u32string& title) override;
  void writeHeadingText(int32_t level, const std::u32string& text) override;
  void writeTableStart(int32_t columns) override;
  void writeTableRow(const std::vector<std::u32string>& cells) override;
  void writeTableEnd() override;

  /// Appends text escaped; a line feed becomes "<br>".
  void appendEscaped(const std::u32string& text);
};
