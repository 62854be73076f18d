#pragma once

#include "params/parameters/imenuextender.h"
#include "params/parameters/listparam.h"

/// A list parameter whose owner can extend the popup menu that a view
/// builds for it: extendMenu hands the menu to the controller's observer
/// interface as the message "extendMenu".
class MenuParam : public ListParam, public IMenuExtender {
  DECLARE_CLASS(MenuParam, ListParam)
 public:
  explicit MenuParam(const CString& name = CString()) : ListParam(name) {}
  MenuParam(const MenuParam& other) : ListParam(other), IMenuExtender() {}

  /// IMenuExtender (retained), then as ListParam.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(ListParam)

  /// Tells the controller's observer at once ("extendMenu" with menu as its
  /// argument, this parameter as subject); nothing without a controller or
  /// observer interface.
  void extendMenu(IUnknown* menu) override;
};
