#pragma once
// The clipboard of the headless GUI library: text kept in memory. flush()
// (what a program does before it ends, so its data outlives it) is recorded
// in the AnswerScript as "flushClipboard".

#include <string>
#include <vector>

#include "platform/text/istream.h"

/// Turns copied data into a clipboard format.
class IClipboardExporter : public IUnknown {
 public:
  static constexpr UID iid{0xB8F8D127, 0xF618, 0x49CD, 0xB3, 0xB7, 0x2E, 0x1F, 0xEC, 0x4A, 0x7A, 0xB8};
  /// The plain text format (UTF-16 little-endian bytes).
  static constexpr UID kTextFormat{0x8C89995D, 0x5CD0, 0x47F9, 0xAA, 0x63, 0x74, 0x71, 0xF3, 0xD7, 0xE3, 0xC3};

  /// True when data (lent) can be exported in format.
  virtual bool canExport(const UID& format, IUnknown* data) = 0;
  /// A new stream (count 1, positioned at its end) holding data in format,
  /// or null.
  virtual IStream* exportData(const UID& format, IUnknown* data) = 0;

 protected:
  ~IClipboardExporter() = default;
};

class Clipboard {
 public:
  static Clipboard& instance();

  /// Text replaces whatever was on the clipboard, an object too.
  void setText(const std::u16string& text);
  const std::u16string& getText() const { return text_; }
  /// Puts object on the clipboard (retained until something else is put
  /// there; null empties it), replacing the text: what the program copies
  /// and pastes within itself.
  void setObject(IUnknown* object);
  /// The object on the clipboard (lent), or null.
  IUnknown* getObject() const { return object_; }
  void flush();

  /// Exporters are asked in registration order; each is kept (retained)
  /// until unregistered.
  void registerExporter(IClipboardExporter* exporter);
  void unregisterExporter(IClipboardExporter* exporter);
  int32_t countExporters() const { return static_cast<int32_t>(exporters_.size()); }
  /// Puts data (lent) on the clipboard as text through the first exporter
  /// that can export it; false (clipboard unchanged) when none can. At most
  /// kMaxText characters are taken.
  bool copyData(IUnknown* data);

  static constexpr int32_t kMaxText = 1 << 24;

 private:
  Clipboard() = default;
  std::u16string text_;
  IUnknown* object_ = nullptr;
  std::vector<IClipboardExporter*> exporters_;
};
