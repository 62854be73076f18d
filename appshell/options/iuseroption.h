#pragma once
// The interfaces through which the Options dialog sees the option pages and
// their lists, and the one every element edited on a page offers.

#include <cstdint>

#include "platform/text/iunknown.h"

class String;
class IImage;

/// A page of the Options dialog. The dialog calls open before the user
/// edits and close afterwards; apply in between puts the edits into effect.
class IUserOption : public IUnknown {
 public:
  static constexpr UID iid{0xF5C54669, 0xB7BD, 0x43BA, 0xB3, 0xC7, 0x2E, 0xCE, 0x5B, 0x25, 0x95, 0xF9};

  /// Lent.
  virtual const String& getName() const = 0;
  /// Lent.
  virtual const String& getTitle() const = 0;
  /// The page's icon (lent), or null.
  virtual IImage* getIcon() const = 0;
  /// True while the page holds edits not yet applied.
  virtual bool hasChanges() const = 0;
  /// Puts the page's edits into effect; true.
  virtual bool apply() = 0;
  /// The page shows the current settings.
  virtual void open() = 0;
  virtual void close() = 0;

 protected:
  ~IUserOption() = default;
};

/// A list of pages of the Options dialog.
class IUserOptionList : public IUnknown {
 public:
  static constexpr UID iid{0xA3FD6C2C, 0x00C1, 0x4F46, 0x8A, 0xFF, 0xF6, 0xCE, 0xAD, 0x72, 0x87, 0xD1};

  /// Lent.
  virtual const String& getName() const = 0;
  /// The title, or the name when the title is empty; lent.
  virtual const String& getTitle() const = 0;
  virtual int32_t countOptions() const = 0;
  /// The page at index (lent), or null outside 0..count-1 or for a child
  /// that is no page.
  virtual IUserOption* getOption(int32_t index) const = 0;
  /// The name of the page selected last; lent.
  virtual const String& getLastSelected() const = 0;
  virtual void setLastSelected(const String& name) = 0;

 protected:
  ~IUserOptionList() = default;
};

/// An element edited on a page (a setting and its edited value).
class IUserOptionItem : public IUnknown {
 public:
  static constexpr UID iid{0x6B0E93D2, 0x4C71, 0x4A58, 0x9E, 0x26, 0x83, 0xF1, 0x0D, 0x5A, 0xC7, 0x3B};

  /// The edited value goes back to the current setting.
  virtual void reset() = 0;
  /// True when the edited value differs from the setting.
  virtual bool isModified() const = 0;
  /// The edited value becomes the setting.
  virtual void apply() = 0;

 protected:
  ~IUserOptionItem() = default;
};
