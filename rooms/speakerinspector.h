#pragma once

#include "params/components/component.h"

/// The inspector of one speaker, the focus item; the skin reaches it as
/// "://speakerapp/Inspector/". One instance per process, a child of the
/// runtime root, which owns it. GUI thread only.
///
/// So far it has the parameter "showSpeakerProps" (tag 104) that asks it to
/// show the selected speaker's properties.
class SpeakerInspector : public Component {
  DECLARE_CLASS_ABSTRACT(SpeakerInspector, Component)
 public:
  static constexpr const char* kName = "Inspector";
  enum Tags : int32_t { kShowSpeakerProps = 104 };

  /// The process-wide inspector (lent): made on first use as a child of
  /// the runtime root.
  static SpeakerInspector* instance();
  /// The process-wide inspector when it exists (lent), else null.
  static SpeakerInspector* peekInstance();

  SpeakerInspector();
  ~SpeakerInspector() override;
};
