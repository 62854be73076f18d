#pragma once

namespace Core {

/**
 * Flag bit of a formatter's flag word (as answered by the framework's
 * formatter interface): the formatter works on the parameter's normalised
 * value (0..1) rather than on the plain value.
 */
enum FormatterFlags { kFormatterNormalized = 1 };

/**
 * The argument of every core formatter operation.
 *
 * print: text is the output buffer of textSize bytes; value is the input.
 * scan: text is the input (read only; null allowed), textSize is -1, value
 * receives the result.
 * range, when not null, points at two floats {min, max} of the value's range
 * (lent for the duration of the call).
 */
struct FormatterData {
  int flags = 0;                    ///< 0 in every call; no formatter reads it
  const void* parameter = nullptr;  ///< the caller's parameter, opaque and lent; no formatter reads it
  char* text = nullptr;
  int textSize = -1;
  float value = 0.f;
  const float* range = nullptr;

  /** A record for print into the caller's buffer. */
  static FormatterData forPrint(char* buffer, int size, float value, const float* range = nullptr) noexcept {
    FormatterData data;
    data.text = buffer;
    data.textSize = size;
    data.value = value;
    data.range = range;
    return data;
  }

  /** A record for scan of the caller's text (never written through). */
  static FormatterData forScan(const char* input, const float* range = nullptr) noexcept {
    FormatterData data;
    data.text = const_cast<char*>(input);
    data.textSize = -1;
    data.range = range;
    return data;
  }
};

/**
 * A named value formatter: prints a float into a character buffer and, where
 * it can, scans text back into a float. Core formatters are plain objects,
 * shared by everybody who finds them in the registry list, and keep no state
 * that printing or scanning changes.
 */
class Formatter {
 public:
  /** name: lent, must outlive the formatter (normally a literal). */
  explicit Formatter(const char* name) noexcept : name(name ? name : "") {}
  virtual ~Formatter() = default;

  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  /**
   * Writes the text of data.value into data.text: nothing when text is null
   * or textSize <= 0, otherwise at most textSize - 1 characters and a NUL.
   */
  virtual void print(FormatterData& data) const = 0;

  /** Reads data.text into data.value; false when the text is not understood. The base reads nothing. */
  [[nodiscard]] virtual bool scan(FormatterData& data) const;

  /** The registration name (lent). */
  const char* getName() const noexcept { return name; }

 protected:
  /** For formatters whose name is text they hold themselves (lent, must outlive the formatter). */
  void setName(const char* text) noexcept { name = text ? text : ""; }

  /** Copies text out under the print limits above. */
  static void copyOut(FormatterData& data, const char* text) noexcept;

  /**
   * A value truncated toward zero to an int, with NaN giving 0 and values
   * beyond the int range saturating (a plain cast would be undefined).
   */
  static int truncateToInt(double value) noexcept;

 private:
  const char* name;
};

}  // namespace Core
