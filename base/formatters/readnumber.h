#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Core {

/**
 * The one reader of decimal numbers in text, the same in every locale: files
 * and the wire give '.', and a number the user typed may also use the user's
 * own decimal separator, passed as separator (empty: '.' only).
 *
 * A number is an optional sign ('+' or '-'), digits with at most one decimal
 * separator among or after them (at least one digit), and an optional
 * exponent ('e' or 'E', optional sign, digits). No hexadecimal, infinity or
 * NaN forms, no white space and no digit grouping.
 *
 * readNumberPrefix reads the number at the start of text and answers how many
 * bytes it took, or 0 (value untouched) when text does not begin with one.
 * Numbers beyond the double range read as infinities, those below it as 0 or
 * the nearest subnormal; the caller decides whether to take them.
 */
[[nodiscard]] std::size_t readNumberPrefix(std::string_view text, double& value,
                                           std::string_view separator = {}) noexcept;

/**
 * Reads text that is one whole number (see readNumberPrefix), nothing before
 * or after it. Answers false (value untouched) for anything else.
 */
[[nodiscard]] bool readNumber(std::string_view text, double& value, std::string_view separator = {}) noexcept;

/**
 * The decimal separator of the user's locale as the process has it (UTF-8 in
 * a UTF-8 locale), "." when the locale names none. Reads the locale; never
 * sets it.
 */
[[nodiscard]] std::string userDecimalSeparator();

}  // namespace Core
