#pragma once
// Makes a GUI library service through the plug-in manager, as the
// application does.

#include <gtest/gtest.h>

#include "platform/system/files/pluginmanager.h"

/// A new instance of classId's interface I (count 1 for the caller); null,
/// with a failed expectation, when the manager cannot make it.
template <class I>
I* makePlugIn(const UID& classId) {
  I* out = nullptr;
  EXPECT_EQ(GetPlugInManager()->createInstance(classId, I::iid, reinterpret_cast<void**>(&out)), kResultOk);
  return out;
}
