#pragma once
// Objects of the GUI library that the framework makes through the plug-in
// manager by class and interface id.

#include "core/object/objectreference.h"
#include "platform/system/files/pluginmanager.h"

/// A new object of classId seen as interface I (the id iid), held once; empty
/// when the class is unknown or lacks the interface.
template <class I>
[[nodiscard]] ObjectReference<I> createGuiObject(const UID& classId, const UID& iid = I::iid) {
  void* out = nullptr;
  if (GetPlugInManager()->createInstance(classId, iid, &out) != kResultOk) return {};
  return ObjectReference<I>::adopt(static_cast<I*>(out));
}

/// Makes the help tip and lets it go at once (help mode shows the help of
/// what is under the pointer).
void showHelpTip();
