#pragma once
// Entry points of the text library: the process allocator, string objects and
// constants, and parsing a Variant from text.

#include <cstddef>
#include <cstdint>

#include "platform/text/istring.h"
#include "platform/text/variantvalue.h"

// --- allocator -------------------------------------------------------------
// Every heap block of the application's own buffers and tables goes through
// these (they wrap the C allocator; global new/delete stay with the C++
// runtime so the sanitizers see every allocation).

/// A block of size bytes, or null. size 0 gives a valid unique block.
void* core_malloc(size_t size);
/// Frees a block from core_malloc/core_realloc; null does nothing.
void core_free(void* block);
/// Resizes block (null: like core_malloc). Answers the new block, or null
/// with the old block left intact.
void* core_realloc(void* block, size_t size);

// --- string objects --------------------------------------------------------

/// The shared empty text object (process lifetime). Lent: callers that keep it
/// retain it. It is never edited in place (its count never reads as 1).
IString* GetEmptyString();

/// A process-lifetime constant text object for 8-bit "ASCI" text; equal texts
/// give the same object. Lent; never edited in place. Null text counts as "".
IString* GetConstantString(const char* text);

/// A new text object (count 1) holding count characters (-1: up to 0).
[[nodiscard]] IString* CreateString(const char16_t* chars = nullptr, int32_t count = -1);

/// A new text object (count 1) decoded from 8-bit text, or null when the text
/// cannot be decoded in that encoding.
[[nodiscard]] IString* CreateStringFromCString(TextEncoding encoding, const char* text, int32_t count = -1);

/// {text, buffer} of a process-lifetime 8-bit constant. Equal texts give the
/// same constant. text is never null; buffer is null for the empty text.
struct ConstantCString {
  const char* text;
  IMutableCString* buffer;
};
ConstantCString GetConstantCString(const char* text);

/// How many constants GetConstantString and GetConstantCString have made so
/// far. They live for the process, so no text from outside input may become
/// one; checks count them.
int32_t CountConstantTexts();

/// A new mutable 8-bit text object (count 1) holding a copy of text (null:
/// empty), or null when out of memory.
[[nodiscard]] IMutableCString* CreateMutableCString(const char* text);

/// Fills v from text (count characters, -1: up to 0). The whole text decides:
/// an optionally signed decimal integer that fits 64 bits gives kind kInt
/// ("12", "-7"); otherwise a decimal floating-point number (digits with a
/// point and/or an exponent, "1.5", "-2e3", ".5"; too large an integer also
/// lands here) gives kind kFloat; anything else, including white space around
/// a number, "inf", "nan" and "0x10", gives an owned text (kind kString,
/// owned) holding the text as given. v is cleared first.
void ParseVariantString(VariantValue& v, const char16_t* text, int32_t count = -1);
