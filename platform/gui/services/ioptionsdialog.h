#pragma once
// The GUI library's Options dialog: shows lists of option pages, one list
// selected. Made through the plug-in manager (kClassId, iid).

#include <cstdint>

#include "platform/text/iunknown.h"

class IOptionsDialog : public IUnknown {
 public:
  static constexpr UID iid{0xFBD80A3A, 0x979D, 0x491D, 0xA1, 0xEC, 0x06, 0x92, 0xE9, 0xD1, 0x6D, 0x6B};
  static constexpr UID kClassId{0x06E0C7B4, 0x073E, 0x4187, 0xA5, 0x30, 0xA0, 0xDF, 0x8D, 0xF6, 0x05, 0x26};

  /// Shows count lists (lent for the call: the framework's option lists)
  /// with the list at index selected (-1: none); answers the button that
  /// closed it (0 cancel, 1 OK). A null array or a count below 1 shows
  /// nothing and answers 0.
  virtual int32_t run(IUnknown* const* lists, int32_t count, int32_t index) = 0;

 protected:
  ~IOptionsDialog() = default;
};
