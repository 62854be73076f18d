#pragma once
// What the document writers share: the checks of every call, the elements
// and table open, the conversion of texts to code points and the output
// buffer. A writer of one form of document adds only how each part looks.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/idocumentwriter.h"
#include "platform/text/unknownimplementation.h"
#include "platform/text/utf8append.h"

class DocumentWriter : public UnknownImplementation<IDocumentWriter> {
 public:
  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  [[nodiscard]] tresult beginDocument(IStream* stream, TextEncoding encoding) override;
  tresult setStyleSheet(const char16_t* css) override;
  tresult startElement(const char* name) override;
  tresult endElement(const char* name) override;
  tresult writeTitle(const char16_t* title) override;
  tresult writeHeading(int32_t level, const char16_t* text) override;
  tresult beginTable(int32_t columns) override;
  tresult writeRow(const char16_t* const* cells, int32_t count) override;
  tresult endTable() override;
  [[nodiscard]] tresult finish() override;

  static constexpr int32_t kMaxColumns = 64;

 protected:
  DocumentWriter() = default;
  ~DocumentWriter() override;

  /// text (0-terminated, null: empty) as code points, with U+FFFD for what
  /// a document cannot carry.
  static std::u32string decode(const char16_t* text);

  // How the parts look; each appends to out_.
  virtual void writeStart(const std::string& name) = 0;
  virtual void writeEnd(const std::string& name) = 0;
  virtual void writeTitleText(const std::u32string& title) = 0;
  virtual void writeHeadingText(int32_t level, const std::u32string& text) = 0;
  virtual void writeTableStart(int32_t columns) = 0;
  virtual void writeTableRow(const std::vector<std::u32string>& cells) = 0;
  virtual void writeTableEnd() = 0;

  std::string out_;
  std::u32string styleSheet_;

 private:
  /// Hands out_ to the stream when it has grown (all: whatever it holds).
  void flush(bool all);

  IStream* stream_ = nullptr;  // held
  std::vector<std::string> open_;
  int32_t columns_ = 0;  // 0: no table open
  bool failed_ = false;
};
