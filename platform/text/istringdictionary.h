#pragma once
// Ordered dictionaries of text pairs made by the text library: one with
// UTF-16 texts (IStringDictionary), one with 8-bit texts (ICStringDictionary).
//
// Entries keep the order in which they were added; index access follows that
// order. Keys compare exactly (case-sensitive, unit by unit). setEntry replaces
// the value of the first entry with the key or appends a new entry;
// appendEntry always appends, also for a key that is already there.

#include <cstdint>

#include "platform/text/istring.h"

class IStringDictionary : public IUnknown {
 public:
  static constexpr UID iid{0xEA3B3F22, 0x9F08, 0x45D2, 0xA7, 0x80, 0x4B, 0x0B, 0xF6, 0x1E, 0x07, 0x87};

  /// Prepares room for count entries (a hint; nothing else changes).
  virtual tresult reserve(int32_t count) = 0;
  virtual bool isEmpty() const = 0;
  virtual int32_t countEntries() const = 0;
  /// The key at index, lent (valid until the entry changes); null outside
  /// 0..count-1.
  virtual IString* getEntryKey(int32_t index) const = 0;
  /// The value at index, lent; null outside 0..count-1.
  virtual IString* getEntryValue(int32_t index) const = 0;
  /// The value of the first entry with key, lent; null when there is none.
  virtual IString* lookupValue(const IString& key) const = 0;
  /// The dictionary keeps its own reference to both texts.
  virtual tresult setEntry(const IString& key, const IString& value) = 0;
  virtual tresult appendEntry(const IString& key, const IString& value) = 0;
  /// Removes every entry with key; kResultFalse when there was none.
  virtual tresult removeEntry(const IString& key) = 0;
  virtual void removeAll() = 0;
  /// Replaces all entries by those of other (same order). Copying a
  /// dictionary into itself changes nothing.
  virtual tresult copyFrom(const IStringDictionary& other) = 0;
  /// Index of the first entry with key, or -1.
  virtual int32_t findEntry(const IString& key) const = 0;

 protected:
  ~IStringDictionary() = default;
};

class ICStringDictionary : public IUnknown {
 public:
  static constexpr UID iid{0xF60D4B7B, 0x5FF3, 0x4213, 0x8B, 0xDF, 0xD9, 0x65, 0x60, 0x64, 0xB8, 0x92};

  /// As IStringDictionary, with NUL-terminated 8-bit texts (null counts as
  /// ""). Answered texts are lent and valid until the entry changes.
  virtual tresult reserve(int32_t count) = 0;
  virtual bool isEmpty() const = 0;
  virtual int32_t countEntries() const = 0;
  virtual const char* getEntryKey(int32_t index) const = 0;
  virtual const char* getEntryValue(int32_t index) const = 0;
  virtual const char* lookupValue(const char* key) const = 0;
  virtual tresult setEntry(const char* key, const char* value) = 0;
  virtual tresult appendEntry(const char* key, const char* value) = 0;
  virtual tresult removeEntry(const char* key) = 0;
  virtual void removeAll() = 0;
  virtual tresult copyFrom(const ICStringDictionary& other) = 0;
  virtual int32_t findEntry(const char* key) const = 0;

 protected:
  ~ICStringDictionary() = default;
};

/// A new empty dictionary of UTF-16 texts (count 1, the caller releases it).
[[nodiscard]] IStringDictionary* CreateStringDictionary();
/// A new empty dictionary of 8-bit texts (count 1, the caller releases it).
[[nodiscard]] ICStringDictionary* CreateCStringDictionary();
