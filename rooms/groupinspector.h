#pragma once

#include "params/components/component.h"

/// The inspector of a room's group settings. One instance per process, a
/// child of the runtime root, which owns it. GUI thread only.
class GroupInspector : public Component {
  DECLARE_CLASS_ABSTRACT(GroupInspector, Component)
 public:
  static constexpr const char* kName = "GroupInspector";

  /// The process-wide inspector (lent): made on first use as a child of
  /// the runtime root.
  static GroupInspector* instance();
  /// The process-wide inspector when it exists (lent), else null.
  static GroupInspector* peekInstance();

  GroupInspector();
  ~GroupInspector() override;
};
