/*
 * Lays out headings and tables as plain text. Widths are counted in UTF-32 elements, one per
 * column, and the text becomes UTF-8 only when it is appended to out_. Headings are written at
 * once, but table rows wait in rows_ until writeTableEnd, because a column's width depends on
 * every row.
 */
#include "platform/text/plaindocumentwriter.h"

#include <algorithm>

namespace {

std::vector<std::u32string> linesOf(const std::u32string& text) {
  // Starts with one line, so the result is never empty: "" gives one empty line, and "a\n" gives
  // "a" and an empty one.
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n')
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  return lines;
}

}  // namespace

void PlainDocumentWriter::appendText(const std::u32string& text) {
  for (char32_t c : text) appendUtf8(out_, c);
}

void PlainDocumentWriter::writeHeadingText(int32_t level, const std::u32string& text) {
  // A heading is one line: line feeds in it become spaces.
  std::u32string line = text;
  std::replace(line.begin(), line.end(), U'\n', U' ');
  // A blank line sets a heading off from what came before, except at the start of the output.
  if (started_) out_ += "\n";
  started_ = true;
  appendText(line);
  out_ += "\n";
  // The underline is as long as the heading, and one mark long for an empty heading.
  out_.append(std::max<size_t>(line.size(), 1), level == 1 ? '=' : '-');
  out_ += "\n";
}

void PlainDocumentWriter::writeTableStart(int32_t) { rows_.clear(); }

void PlainDocumentWriter::writeTableRow(const std::vector<std::u32string>& cells) { rows_.push_back(cells); }

void PlainDocumentWriter::writeTableEnd() {
  std::vector<size_t> widths;
  for (const auto& row : rows_) {
    // Rows may differ in length; widths grows to the longest.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c)
      for (const std::u32string& line : linesOf(row[c])) widths[c] = std::max(widths[c], line.size());
  }
  for (const auto& row : rows_) {
    std::vector<std::vector<std::u32string>> cells;
    size_t height = 1;
    for (const std::u32string& cell : row) {
      cells.push_back(linesOf(cell));
      height = std::max(height, cells.back().size());
    }
    for (size_t l = 0; l < height; ++l) {
      std::u32string line;
      for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) line += U"  ";
        // A cell with fewer lines than its row adds blanks here, which keeps the columns to its
        // right aligned.
        std::u32string part = l < cells[c].size() ? cells[c][l] : std::u32string();
        line += part;
        // The last cell needs no padding. The subtraction cannot wrap, as widths[c] was measured
        // over these same lines.
        if (c + 1 < cells.size()) line.append(widths[c] - part.size(), U' ');
      }
      while (!line.empty() && line.back() == U' ') line.pop_back();
      appendText(line);
      out_ += "\n";
    }
  }
  started_ = true;
  rows_.clear();
}
