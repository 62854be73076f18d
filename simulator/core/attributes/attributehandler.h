#pragma once
// The event interface through which the simulator writes and reads trees.

#include <cstdint>

namespace Core {

/// Receives a tree as a stream of events: the JSON text writer, the binary
/// JSON writer and `Core::Portable::AttributesBuilder` implement it; the
/// readers and `Core::Portable::Attributes::emit` produce its events.
///
/// Every operation gets the member name (null or empty for array items and
/// for the top-level container) and a flags word. The handler only borrows
/// names and texts for the duration of the call unless a flag says they are
/// constants. Every operation answers false when the handler could not take
/// the event (a failed write, memory short); producers stop at the first false.
class AttributeHandler {
 public:
  enum Flags {
    kConstantName = 1 << 0,  ///< the name outlives the tree: it need not be copied
    kConstantText = 1 << 1,  ///< the same of a string value's text
  };

  virtual bool beginObject(const char* name, int flags) = 0;
  virtual bool endObject(const char* name, int flags) = 0;
  virtual bool beginArray(const char* name, int flags) = 0;
  virtual bool endArray(const char* name, int flags) = 0;
  /// `text` is NUL-terminated 8-bit text; null stands for the empty text.
  virtual bool stringValue(const char* name, const char* text, int flags) = 0;
  virtual bool boolValue(const char* name, bool value, int flags) = 0;
  virtual bool doubleValue(const char* name, double value, int flags) = 0;
  virtual bool intValue(const char* name, int64_t value, int flags) = 0;
  virtual bool nullValue(const char* name, int flags) = 0;

 protected:
  // Handlers are owned and deleted through their own class, never through
  // this interface.
  ~AttributeHandler() = default;
};

}  // namespace Core
