/*
 * Holds either text or an object, each displacing the other, and turns copied data into text
 * through exporters. copyData ends in setText, which itself goes through setObject, so the old
 * object is released in one place.
 */
#include "platform/gui/services/clipboard.h"

#include <algorithm>

#include "platform/gui/services/answerscript.h"

Clipboard& Clipboard::instance() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

void Clipboard::setText(const std::u16string& text) {
  setObject(nullptr);
  text_ = text;
}

void Clipboard::setObject(IUnknown* object) {
  // Retained before the old one is released, so putting the same object there again cannot drop
  // its last reference.
  if (object) object->retain();
  IUnknown* old = object_;
  object_ = object;
  text_.clear();
  if (old) old->release();
}

void Clipboard::flush() { AnswerScript::instance().ask("flushClipboard", "", 0); }

void Clipboard::registerExporter(IClipboardExporter* exporter) {
  if (!exporter || std::find(exporters_.begin(), exporters_.end(), exporter) != exporters_.end()) return;
  exporter->retain();
  exporters_.push_back(exporter);
}

void Clipboard::unregisterExporter(IClipboardExporter* exporter) {
  auto it = std::find(exporters_.begin(), exporters_.end(), exporter);
  if (it == exporters_.end()) return;
  exporters_.erase(it);
  exporter->release();
}

bool Clipboard::copyData(IUnknown* data) {
  for (IClipboardExporter* exporter : exporters_) {
    if (!exporter->canExport(IClipboardExporter::kTextFormat, data)) continue;
    IStream* stream = exporter->exportData(IClipboardExporter::kTextFormat, data);
    if (!stream) continue;
    std::u16string text;
    // The exporter hands the stream over positioned at its end, so without this nothing would be
    // read.
    stream->seek(0, 0);
    uint8_t bytes[2];
    // A short read ends the text, so an odd last byte is dropped. Bytes 0x41 0x00 give U+0041.
    while (static_cast<int32_t>(text.size()) < kMaxText && stream->read(bytes, 2) == 2)
      text.push_back(static_cast<char16_t>(bytes[0] | bytes[1] << 8));
    stream->release();
    setText(text);
    return true;
  }
  return false;
}
