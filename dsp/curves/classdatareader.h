#pragma once

#include <cstdint>

class Attributes;
class AttributeQueue;
class String;

/// Reads the class data of a DSP component (the JSON of its model element,
/// as Attributes). Missing or mistyped entries never fail a read: each
/// operation says what it answers then.
class ClassDataReader {
 public:
  /// Sets out from name when that holds a number whose float is finite;
  /// false, out unchanged, otherwise.
  static bool readFloat(const Attributes& list, const char* name, float& out);
  /// A count from name: an integer, or a number truncated; 0 when missing,
  /// not a number or negative; at most max.
  static int32_t readCount(const Attributes& list, const char* name, int32_t max);
  /// The text of name; false, out empty, when missing or not a text.
  static bool readText(const Attributes& list, const char* name, String& out);
  /// The list at index of queue (lent), null when that entry is no list.
  static Attributes* listAt(const AttributeQueue& queue, int32_t index);
  /// The text at index of queue; false, out empty, when that entry is no
  /// text.
  static bool textAt(const AttributeQueue& queue, int32_t index, String& out);
};
