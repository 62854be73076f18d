#pragma once

#include <cstdint>

class IUnknown;
class NativeView;

/// The forms of the Options dialog's pages (CommandSchemeOption::kFormName,
/// CommandEditorOption::kFormName), made for the page as controller: the
/// page's title as head line, a control for each of the page's settings
/// (ParamControlView) and, for a page that has one, its key command editor
/// view below them.
class OptionPageForm {
 public:
  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 440;

  /// The page's form for controller (a page, lent for the call), count 1
  /// for the caller; null when controller is no page or nothing can be
  /// made.
  static NativeView* make(IUnknown* controller);
};
