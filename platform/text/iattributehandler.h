#pragma once
// The event interface between attribute trees and their JSON and UBJSON
// forms: the text library's writers turn events into text or bytes, its
// parsers turn text or bytes into events for a handler (an archive's reader).
//
// Names are the member names of the enclosing object; inside an array they
// are empty. Every operation answers true to continue; false stops the
// writer or parser, which then fails.

#include "platform/text/istring.h"
#include "platform/text/iunknown.h"
#include "platform/text/variantvalue.h"

class IAttributeHandler : public IUnknown {
 public:
  static constexpr UID iid{0x742FEA4B, 0xA666, 0x47CF, 0xA6, 0x93, 0x1C, 0xAA, 0x59, 0x5A, 0x8D, 0xBC};

  /// Opens an object named name (lent for the call).
  virtual bool beginObject(const IString& name) = 0;
  /// Closes the innermost open object.
  virtual bool endObject(const IString& name) = 0;
  /// Opens an array named name.
  virtual bool beginArray(const IString& name) = 0;
  /// Closes the innermost open array.
  virtual bool endArray(const IString& name) = 0;
  /// One value under a name given as 8-bit "ASCI" text (bytes 0x80-0xFF are
  /// the characters U+0080-U+00FF); null counts as "". The value is lent:
  /// a handler that keeps an owned text or object retains it.
  virtual bool setValue(const char* name, const VariantValue& value) = 0;
  /// The same with the name as a text object.
  virtual bool setValue(const IString& name, const VariantValue& value) = 0;

 protected:
  ~IAttributeHandler() = default;
};
