#pragma once

namespace Core {

/**
 * Reads a number from the start of a text, the common number reader of the
 * core formatters. Leading white space is skipped, a decimal comma counts as
 * a decimal point, and text after the number (a unit) is ignored. Only the
 * first 127 characters are looked at.
 *
 * out is set to 0 first, then to the number. Answers true when a finite
 * number was read; false (out left 0) for a null or empty text, text that
 * does not begin with a number, and for infinities, NaN and numbers beyond
 * the float range, which no formatter can show or store.
 */
[[nodiscard]] bool scanFloat(float& out, const char* text) noexcept;

}  // namespace Core
