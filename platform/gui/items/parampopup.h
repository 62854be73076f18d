#pragma once
// The parameter popup of the headless GUI library: nothing is shown; the
// last request is kept for tests and counted.

#include <string>

#include "platform/gui/items/iparampopup.h"
#include "platform/text/unknownimplementation.h"

class ParamPopup final : public UnknownImplementation<IParamPopup> {
 public:
  /// What the last show asked for.
  struct Request {
    IUnknown* parameter = nullptr;  ///< identity only, never used
    INativeView* view = nullptr;    ///< identity only
    Point where;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    std::string menuStyle;
    int32_t option = 0;
    bool hasTheme = false;
  };

  ParamPopup() = default;
  /// Enters the class with the plug-in manager (IParamPopup::kClassId).
  static void registerClass();

  void setTheme(IUnknown* theme) override { hasTheme_ = theme != nullptr; }
  void setOption(int32_t option) override { option_ = option; }
  bool show(IUnknown* parameter, INativeView* view, Point where, int32_t maxWidth, int32_t maxHeight,
            const char* menuStyle) override;

  /// The number of shows in this process and the last one.
  static int32_t countShown();
  static const Request& lastRequest();

 private:
  ~ParamPopup() override = default;
  bool hasTheme_ = false;
  int32_t option_ = 0;
};
