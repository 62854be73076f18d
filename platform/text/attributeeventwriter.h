#pragma once
// The common part of the text library's JSON and UBJSON writers: counting,
// the check of the event sequence, the open containers and the buffered
// output to the stream. Made through JsonStringify and UBJsonWrite; the class
// is visible to the library only.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/iattributehandler.h"
#include "platform/text/istream.h"

class AttributeEventWriter : public IAttributeHandler {
 public:
  // IUnknown
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override;
  /// At zero hands what is still buffered to the stream (unless a write
  /// already failed), releases the stream and destroys the writer.
  int32_t release() override;

  // IAttributeHandler
  bool beginObject(const IString& name) override;
  bool endObject(const IString& name) override;
  bool beginArray(const IString& name) override;
  bool endArray(const IString& name) override;
  bool setValue(const char* name, const VariantValue& value) override;
  bool setValue(const IString& name, const VariantValue& value) override;

 protected:
  /// A member name as the event gave it: UTF-16 characters, or 8-bit "ASCI"
  /// text (each byte one character U+0000-U+00FF) when wide is null.
  struct Name {
    const char16_t* wide = nullptr;
    int32_t length = 0;
    const char* narrow = "";
  };

  /// Retains stream (not null).
  explicit AttributeEventWriter(IStream* stream);
  virtual ~AttributeEventWriter();

  // Formatting, into out_. depth counts the containers open around the entry.
  /// Before an entry of an open container: separators and, in an object, the
  /// member name.
  virtual void writeEntryStart(const Name& name, bool inObject, bool first, int32_t depth) = 0;
  virtual void writeOpen(bool isArray) = 0;
  /// empty: the container got no entry; depth: containers still open.
  virtual void writeClose(bool isArray, bool empty, int32_t depth) = 0;
  virtual void writeValue(const VariantValue& value) = 0;
  /// After the outermost value.
  virtual void writeDocumentEnd() {}

  /// Appends the UTF-8 form of a name (unpaired surrogates become U+FFFD).
  static void appendUtf8(std::string& out, const Name& name);
  /// Appends the UTF-8 form of count UTF-16 characters.
  static void appendUtf8(std::string& out, const char16_t* chars, int32_t count);

  std::string out_;

 private:
  struct Frame {
    bool isArray;
    bool empty;
  };
  static Name nameOf(const IString& name);
  bool entry(const Name& name);
  [[nodiscard]] bool open(bool isArray, const Name& name);
  bool close(bool isArray);
  bool value(const Name& name, const VariantValue& value);
  bool afterEntry();
  [[nodiscard]] bool flush();

  std::atomic<int32_t> count_{1};
  IStream* stream_;
  std::vector<Frame> frames_;
  bool started_ = false;
  bool closed_ = false;
  bool failed_ = false;
};
