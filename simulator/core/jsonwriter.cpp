/*
 * Writes a JSON document to a stream piece by piece, putting in commas, line breaks, indentation
 * and escapes as it goes. Scalars and containers both pass through beginValue, which uses `first`
 * to decide on a comma and the top of the `kinds` stack to decide whether a quoted member name is
 * due. beginContainer pushes a kind and endContainer pops it, so begins and ends must be paired in
 * nested order. The unnamed int parameters and the names given to the end calls are ignored.
 */
#include "simulator/core/jsonwriter.h"

#include "simulator/core/alignedmemory.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Core::Text::Json {

Writer::Writer(Core::IO::Stream& stream, bool compact) noexcept : TextWriter(stream, compact)
{
}

Writer::~Writer()
{
    // The stack starts out in storage inside the object, which must not be released; only a grown
    // block came from AlignedMemory.
    if (kinds != inlineKinds)
        Core::Portable::AlignedMemory::release(kinds);
}

bool Writer::pushKind(bool isObject)
{
    if (depth == kindsCapacity) {
        const int grown = kindsCapacity * 2;
        void* fresh = Core::Portable::AlignedMemory::allocate(std::size_t(grown));
        if (!fresh) {
            failed = true; // the document can no longer be written correctly
            return false;
        }
        // depth equals the old capacity here, so this copies the whole stack, and it must happen
        // before the old block is released.
        std::memcpy(fresh, kinds, std::size_t(depth));
        if (kinds != inlineKinds)
            Core::Portable::AlignedMemory::release(kinds);
        kinds = static_cast<unsigned char*>(fresh);
        kindsCapacity = grown;
    }
    kinds[depth++] = isObject ? 1 : 0;
    return true;
}

// Separator and member prefix in front of every value and every begin.
// Answers whether a member prefix was written; an unnamed scalar gets the
// indentation alone, an unnamed container nothing (it indents its brace).
bool Writer::beginValue(const char* name, bool container)
{
    // beginContainer sets the flag and endContainer clears it, so the first entry gets no comma,
    // while a value that follows a closed container does.
    if (first)
        first = false;
    else {
        writeChars(",", 1);
        writeNewline();
    }
    const bool inObject = depth > 0 && kinds[depth - 1] == 1;
    if (inObject) {
        writeIndent();
        writeChars("\"", 1);
        writeEscaped(name);
        writeChars("\": ", 3);
        return true;
    }
    if (!container)
        writeIndent();
    return false;
}

bool Writer::beginContainer(const char* name, char brace, bool isObject)
{
    // A named container leaves its name on this line and puts the brace on the next one, indented
    // like the name.
    if (beginValue(name, true))
        writeNewline();
    if (level > 0)
        writeIndent();
    writeChars(&brace, 1);
    writeNewline();
    ++level;
    first = true;
    return pushKind(isObject) && isOk();
}

bool Writer::endContainer(char brace)
{
    if (depth > 0)
        --depth;
    if (level > 0)
        --level;
    // The level has already dropped, so the closing brace lines up with its opening one.
    writeNewline();
    writeIndent();
    first = false;
    return writeChars(&brace, 1);
}

bool Writer::beginObject(const char* name, int)
{
    return beginContainer(name, '{', true);
}

bool Writer::endObject(const char*, int)
{
    return endContainer('}');
}

bool Writer::beginArray(const char* name, int)
{
    return beginContainer(name, '[', false);
}

bool Writer::endArray(const char*, int)
{
    return endContainer(']');
}

bool Writer::writeEscaped(const char* text)
{
    // Null writes nothing, so the quotes written by the caller form an empty string.
    if (!text)
        return isOk();
    // Plain characters are gathered into a run and written together when an escape or the end is
    // reached: a"b goes out as a, then \", then b.
    const char* run = text;
    for (const char* p = text;; ++p) {
        const char c = *p;
        const char* escape = nullptr;
        switch (c) {
        case 0:
            return writeChars(run, int(p - run));
        case '\b': escape = "\\b"; break;
        case '\t': escape = "\\t"; break;
        case '\n': escape = "\\n"; break;
        case '\f': escape = "\\f"; break;
        case '\r': escape = "\\r"; break;
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        default: continue;
        }
        writeChars(run, int(p - run));
        writeChars(escape, 2);
        run = p + 1;
    }
}

bool Writer::stringValue(const char* name, const char* text, int)
{
    beginValue(name, false);
    writeChars("\"", 1);
    writeEscaped(text);
    return writeChars("\"", 1);
}

bool Writer::boolValue(const char* name, bool value, int)
{
    beginValue(name, false);
    return value ? writeChars("true", 4) : writeChars("false", 5);
}

int Writer::formatDouble(double value, char (&out)[64]) noexcept
{
    if (!std::isfinite(value)) {
        std::memcpy(out, "0.0", 4);
        return 3;
    }
    // Integral values keep one decimal, so 5 becomes 5.0; others get up to 50 significant digits.
    // The longest fixed form is a sign, 60 digits and ".0", 63 characters in all, which leaves the
    // last byte for the terminator.
    std::to_chars_result r;
    // "%.1f" of an integral value fits the 63 characters a number may take
    // only below 1e60; larger ones take the exponent form.
    if (value == std::floor(value) && std::fabs(value) < 1e60)
        r = std::to_chars(out, out + 63, value, std::chars_format::fixed, 1);
    else
        r = std::to_chars(out, out + 63, value, std::chars_format::general, 50);
    if (r.ec != std::errc()) {
        std::memcpy(out, "0.0", 4);
        return 3;
    }
    *r.ptr = 0;
    return int(r.ptr - out);
}

bool Writer::doubleValue(const char* name, double value, int)
{
    if (!std::isfinite(value))
        std::fprintf(stderr, "JSON writer: non-finite number of \"%s\" written as 0.0\n", name ? name : "");
    beginValue(name, false);
    char text[64];
    const int n = formatDouble(value, text);
    return writeChars(text, n);
}

bool Writer::intValue(const char* name, int64_t value, int)
{
    beginValue(name, false);
    char text[24];
    // The longest 64-bit value has 20 characters with its sign, so the conversion cannot run out
    // of room.
    const auto r = std::to_chars(text, text + sizeof text, value);
    return writeChars(text, int(r.ptr - text));
}

bool Writer::nullValue(const char* name, int)
{
    beginValue(name, false);
    return writeChars("null", 4);
}

} // namespace Core::Text::Json
