#pragma once
// Shows the Options dialog on a display and waits for the user.

#include <cstdint>

#include "platform/gui/services/ioptionpagereader.h"

class IOptionsPresenter {
 public:
  /// Shows the pages of count lists (lent for the call; read through
  /// reader) with the list at index selected, and "OK", "Cancel" and
  /// "Apply": Apply and OK put the pages' edits into effect. Answers 1 for
  /// OK, 0 for Cancel or a closed window.
  virtual int32_t runOptions(IUnknown* const* lists, int32_t count, int32_t index, IOptionPageReader& reader) = 0;

 protected:
  ~IOptionsPresenter() = default;
};
