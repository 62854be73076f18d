/*
 * Renders the parts of a document as HTML by appending to out_, which the base class hands to the
 * stream. Titles, headings and cells pass through appendEscaped, while element names and the style
 * sheet go out as they are and rely on the checks in startElement and setStyleSheet.
 */
#include "platform/text/htmldocumentwriter.h"

// One pass over the source, so the "&" of an inserted entity is not escaped again: "<&" gives
// "&lt;&amp;".
void HtmlDocumentWriter::appendEscaped(const std::u32string& text) {
  for (char32_t c : text) {
    switch (c) {
      case U'&':
        out_ += "&amp;";
        break;
      case U'<':
        out_ += "&lt;";
        break;
      case U'>':
        out_ += "&gt;";
        break;
      case U'"':
        out_ += "&quot;";
        break;
      case U'\'':
        out_ += "&#39;";
        break;
      case U'\n':
        out_ += "<br>";
        break;
      default:
        appendUtf8(out_, c);
    }
  }
}

void HtmlDocumentWriter::writeStart(const std::string& name) {
  if (name == "html") out_ += "<!DOCTYPE html>\n";
  out_ += "<" + name + ">\n";
}

void HtmlDocumentWriter::writeEnd(const std::string& name) { out_ += "</" + name + ">\n"; }

void HtmlDocumentWriter::writeTitleText(const std::u32string& title) {
  out_ += "<head>\n<meta charset=\"utf-8\">\n<title>";
  appendEscaped(title);
  out_ += "</title>\n";
  // The sheet is written only here, so one set after the title does not reach this head.
  if (!styleSheet_.empty()) {
    // Checked when set: the sheet holds no "<", so it cannot end the element.
    out_ += "<style>";
    // Not escaped, because entities are not decoded inside a style element: "ul > li" would stop
    // working as a selector.
    for (char32_t c : styleSheet_) appendUtf8(out_, c);
    out_ += "</style>\n";
  }
  out_ += "</head>\n";
}

void HtmlDocumentWriter::writeHeadingText(int32_t level, const std::u32string& text) {
  std::string tag = "h" + std::to_string(level);
  out_ += "<" + tag + ">";
  appendEscaped(text);
  out_ += "</" + tag + ">\n";
}

void HtmlDocumentWriter::writeTableStart(int32_t) { out_ += "<table>\n"; }

void HtmlDocumentWriter::writeTableRow(const std::vector<std::u32string>& cells) {
  out_ += "<tr>";
  for (const std::u32string& cell : cells) {
    out_ += "<td>";
    appendEscaped(cell);
    out_ += "</td>";
  }
  out_ += "</tr>\n";
}

void HtmlDocumentWriter::writeTableEnd() { out_ += "</table>\n"; }
