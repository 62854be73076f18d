/*
 * Records requests for a parameter popup instead of opening a menu: show raises a counter and
 * overwrites one record, both shared by all instances.
 */
#include "platform/gui/items/parampopup.h"

#include <new>

#include "platform/system/files/pluginmanager.h"

namespace {

int32_t shown = 0;

ParamPopup::Request& last() {
  static ParamPopup::Request request;
  return request;
}

}  // namespace

int32_t ParamPopup::countShown() { return shown; }
const ParamPopup::Request& ParamPopup::lastRequest() { return last(); }

void ParamPopup::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IParamPopup*>(new (std::nothrow) ParamPopup); });
}

bool ParamPopup::show(IUnknown* parameter, INativeView* view, Point where, int32_t maxWidth, int32_t maxHeight,
                      const char* menuStyle) {
  ++shown;
  // Copies the option and theme flag as they stand, so later changes do not alter the record.
  last() = Request{parameter, view, where, maxWidth, maxHeight, menuStyle ? menuStyle : "", option_, hasTheme_};
  return true;
}
