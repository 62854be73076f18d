#pragma once
// The commands and their keys as a list for people to read (the key command
// editor hands one out): a collection whose items include categories, whose
// items include commands, whose items include key bindings. Each finds the
// next level among its items by interface; items of other kinds are passed
// over. Texts are UTF-16 (0-terminated) and lent for the life of the object
// that answers them; items are lent for the life of their container.

#include <cstdint>

#include "platform/text/iunknown.h"

class ICommandCollection : public IUnknown {
 public:
  static constexpr UID iid{0xCEC32585, 0x7E3F, 0x44A2, 0xBD, 0x59, 0xD1, 0xD8, 0xCC, 0xB2, 0x58, 0x7D};
  virtual int32_t countItems() const = 0;
  /// Lent; null outside 0..count-1.
  virtual IUnknown* getItem(int32_t index) const = 0;

 protected:
  ~ICommandCollection() = default;
};

class ICommandCategory : public IUnknown {
 public:
  static constexpr UID iid{0xA03104B4, 0x0A4A, 0x4E91, 0x8B, 0x17, 0x72, 0x5F, 0xDA, 0x24, 0xD6, 0xA8};
  /// The category as the user reads it; never null.
  virtual const char16_t* getTitle() const = 0;
  virtual int32_t countItems() const = 0;
  virtual IUnknown* getItem(int32_t index) const = 0;

 protected:
  ~ICommandCategory() = default;
};

class ICommandItem : public IUnknown {
 public:
  static constexpr UID iid{0x2286C052, 0x8EDF, 0x44A2, 0x9D, 0x16, 0xB6, 0x19, 0x40, 0xA5, 0x15, 0x24};
  /// The command as the user reads it; never null.
  virtual const char16_t* getTitle() const = 0;
  virtual int32_t countItems() const = 0;
  virtual IUnknown* getItem(int32_t index) const = 0;

 protected:
  ~ICommandItem() = default;
};

class IKeyBinding : public IUnknown {
 public:
  static constexpr UID iid{0x392041B2, 0x3F81, 0x43C7, 0xB8, 0xF7, 0x79, 0x9A, 0xCB, 0x36, 0xD1, 0xBA};
  /// The key in any spelling the command table reads (UTF-8); never null.
  virtual const char* getKey() const = 0;

 protected:
  ~IKeyBinding() = default;
};
