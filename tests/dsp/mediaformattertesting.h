/*
 * Runs tables of formatter cases for tests. A test passes a braced list to one of the two
 * checkers, which asks the factory for the formatter by name, runs it and compares the outcome.
 * The trace names the case, since a failure is reported from inside the shared loop.
 */
#pragma once
// Tables of formatter cases: a value and the text it prints, a text and
// what it scans to.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/formatters/formatterfactory.h"
#include "core/formatters/iformatter.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"

inline ObjectReference<IFormatter> formatterNamed(const char* name) {
  return FormatterFactory::createFormatter(CString(name));
}

struct PrintCase {
  const char* formatter;
  Variant value;
  const char* text;
};

struct ScanCase {
  const char* formatter;
  const char* text;
  bool ok;
  Variant value;  ///< the result; its kind must match too
};

inline void checkPrints(const std::initializer_list<PrintCase>& cases) {
  for (const PrintCase& c : cases) {
    String valueText;
    c.value.toString(valueText);
    SCOPED_TRACE(std::string(c.formatter) + " printing " + toUtf8(valueText));
    ObjectReference<IFormatter> formatter = formatterNamed(c.formatter);
    ASSERT_TRUE(formatter);
    // Starts with other text, so a print that appends or writes nothing fails the comparison.
    String text("stale");
    EXPECT_TRUE(formatter->print(text, c.value));
    EXPECT_EQ(toUtf8(text), c.text);
  }
}

inline void checkScans(const std::initializer_list<ScanCase>& cases) {
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(std::string(c.formatter) + " scanning \"" + c.text + "\"");
    ObjectReference<IFormatter> formatter = formatterNamed(c.formatter);
    ASSERT_TRUE(formatter);
    // Starts as a string, so a failed scan that still writes a result is noticed below.
    Variant value("untouched");
    ASSERT_EQ(formatter->scan(value, String(c.text, TextEncoding::UTF8)), c.ok);
    if (!c.ok) {
      EXPECT_EQ(toUtf8(value.asString()), "untouched");
      continue;
    }
    ASSERT_EQ(value.getType(), c.value.getType());
    if (value.isFloat()) {
      EXPECT_TRUE(std::isfinite(value.asDouble()));
      // The tolerance grows with the expected value: 1e-6 at 0, about 0.001 at 1000.
      EXPECT_NEAR(value.asDouble(), c.value.asDouble(), 1e-6 * (1 + std::fabs(c.value.asDouble())));
    } else {
      EXPECT_EQ(value.asInt64(), c.value.asInt64());
    }
  }
}
