#pragma once

#include "base/io/stream.h"
#include "simulator/core/json/jsonerrorhandler.h"

namespace Core {
namespace Portable {

class Attributes;

/** Converts between an attribute tree and a byte stream in one of two
    formats: JSON text (kJson) or binary JSON (kBinaryJson). Used for the
    settings file and for protocol message bodies.

    A transient object: it borrows the stream for its lifetime and owns
    nothing. */
class Archiver {
 public:
  enum Format { kJson = 0, kBinaryJson = 1 };
  enum Flags { kCompact = 1 << 0 };  ///< JSON text on one line (else tabs and line breaks)

  /** The error handler given to the readers: failures are reported through
      the readers' results only, so it does nothing. */
  class ErrorHandler : public Core::Text::Json::ErrorHandler {
   public:
    void onError(int64_t) override {}
  };

  /** stream: borrowed, must outlive the archiver. */
  Archiver(Core::IO::Stream& stream, int format, int flags = 0);

  /** Writes attributes as a document with no top-level name at the stream's
      position. Answers true only when the stream took every byte. */
  [[nodiscard]] bool save(const Attributes& attributes);

  /** Empties attributes and reads one document from the stream into it.
      On failure (malformed, truncated, too deep, ...) answers false and
      attributes keep what was read before the error. */
  [[nodiscard]] bool load(Attributes& attributes);

 private:
  Core::IO::Stream& stream;
  int format;
  int flags;
};

}  // namespace Portable
}  // namespace Core
