#pragma once
// JSON text output of the simulator's trees.

#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/json/containerkinds.h"
#include "simulator/core/json/textwriter.h"

namespace Core::Text::Json {

/// A `Core::AttributeHandler` that writes the events as JSON text: laid out
/// for people (tabs, "\r\n") or compact on one line (a space after each
/// colon, none after commas). Feed it one document (normally through
/// `Core::Portable::Attributes::emit`), then call `flush` and trust the
/// output only when that answers true.
///
/// The dialect: 8-bit text written as it is (bytes from 127 up unchanged, so
/// UTF-8 stays UTF-8; the slash not escaped), except the quote, the backslash
/// and the control bytes 1 to 31, which are escaped (\b \t \n \f \r, the
/// others as \u0001 and so on) since strict readers refuse them raw;
/// integral doubles below 1e60 in magnitude as "%.1f" (440.0), other doubles
/// as "%.50g"; integers in decimal. Names are escaped like string values.
///
/// Sound output beyond the old dialect:
/// - NaN and infinities are written as 0.0 (with one warning per writer on
///   stderr), since no JSON reader accepts them;
/// - a member prefix ("name": ) is written exactly when the event lies inside
///   an object, so an attribute with an empty name is written with the empty
///   quoted name "" and reads back; names of array items and of the
///   top-level container are not written.
///
/// Flags of the events are ignored. Every event answers false once a write
/// to the stream has failed.
class Writer : public Core::AttributeHandler, public Core::Text::TextWriter {
 public:
  /// Writes to `stream` (borrowed, must outlive the writer).
  Writer(Core::IO::Stream& stream, bool compact) noexcept;

  bool beginObject(const char* name, int flags) override;
  bool endObject(const char* name, int flags) override;
  bool beginArray(const char* name, int flags) override;
  bool endArray(const char* name, int flags) override;
  bool stringValue(const char* name, const char* text, int flags) override;
  bool boolValue(const char* name, bool value, int flags) override;
  bool doubleValue(const char* name, double value, int flags) override;
  bool intValue(const char* name, int64_t value, int flags) override;
  bool nullValue(const char* name, int flags) override;

  /// The text of a double as this writer writes it (at most 63 characters
  /// and a NUL into `out`); answers the length. Non-finite values give 0.0.
  static int formatDouble(double value, char (&out)[64]) noexcept;

 private:
  bool beginValue(const char* name, bool container);
  bool beginContainer(const char* name, char brace, bool isObject);
  bool endContainer(char brace);
  bool writeEscaped(const char* text);
  bool pushKind(bool isObject);

  bool first = true;
  bool warnedNonFinite = false;
  // Decides whether an empty name still needs a member prefix.
  ContainerKinds containers;
};

}  // namespace Core::Text::Json
