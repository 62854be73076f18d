#pragma once
// JSON and UBJSON reading and writing of the text library.
//
// The parsers turn a document into IAttributeHandler events; the writers are
// IAttributeHandlers that turn events into a document. Texts travel as UTF-8:
// the JSON writer emits every character as raw UTF-8 (never a "\u" escape,
// except for control characters, which JSON cannot carry raw). UBJSON is the
// standard big-endian form without optimised containers.
//
// What the parsers hand on: integers as int64 values (a non-negative integer
// beyond the int64 range as a double), other numbers as doubles, texts as
// owned text objects, true and false as the integers 1 and 0, null as an
// empty value. UBJSON's float32 ('d'), char ('C') and no-op ('N') markers are
// accepted on input.

#include <cstddef>
#include <cstdint>

#include "platform/text/iattributehandler.h"
#include "platform/text/istream.h"

/// Bounds of every parse. A document beyond them fails.
constexpr int32_t kJsonMaxDepth = 256;                      ///< nested objects and arrays
constexpr int32_t kJsonMaxDocumentSize = 64 * 1024 * 1024;  ///< bytes of one document
constexpr int32_t kJsonMaxTextLength = 16 * 1024 * 1024;    ///< bytes of one text or name
/// Values and containers of one document: a few bytes of input must not
/// become an unbounded number of objects in memory (a speaker's whole state
/// is about 2,000 values).
constexpr int32_t kJsonMaxValues = 4 * 1024 * 1024;

/// JsonStringify option: compact text without white space (the default is
/// indented text, one member per line).
constexpr int32_t kJsonOptionCompact = 1;

/// Reads one JSON document from the stream's position to its end and hands
/// it to handler as events (both lent). Answers kResultOk when the document
/// was well formed and every event answered true; kInvalidArgument for a
/// null argument; kOutOfMemory when memory ran out; kResultFalse for
/// malformed, truncated, too deep or too large input (beyond any bound
/// above), a refused event or an unreadable stream. On failure the
/// events sent before stay with the handler; open containers get no end
/// events.
[[nodiscard]] tresult JsonParse(IStream* stream, IAttributeHandler* handler);

/// The same for one JSON document held in memory: the size bytes at data
/// (lent; read in place, no copy). A document over kJsonMaxDocumentSize is
/// refused with kResultFalse.
[[nodiscard]] tresult JsonParseBytes(const char* data, size_t size, IAttributeHandler* handler);

/// The same for one UBJSON document. Optimised containers ('$', '#') are
/// refused, as are texts that are not valid UTF-8.
[[nodiscard]] tresult UBJsonParse(IStream* stream, IAttributeHandler* handler);

/// A new JSON text writer (count 1) over stream, which it retains until it
/// dies. options: kJsonOptionCompact or 0. Never null for a stream; null for
/// a null stream. The writer emits one document: the first event opens it
/// (or, for a value, is it), and the output is handed to the stream when the
/// outermost container closes, so that endObject/endArray report a failed
/// write; what is left over is handed on when the writer is released.
/// Events after the document closed, mismatched ends and writes the stream
/// refuses answer false.
[[nodiscard]] IAttributeHandler* JsonStringify(IStream* stream, int32_t options);

/// A new UBJSON writer, as JsonStringify. No options are defined; the
/// argument is accepted and ignored. Integers take the smallest marker that
/// holds them ('i', 'U', 'I', 'l', 'L'), doubles 'D', texts 'S'.
[[nodiscard]] IAttributeHandler* UBJsonWrite(IStream* stream, int32_t options);
