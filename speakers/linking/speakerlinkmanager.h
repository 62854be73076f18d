#pragma once

#include <vector>

#include "core/text/cstring.h"
#include "params/components/component.h"

class SpeakerComponent;

/// The links between speakers: one handler per link id, the speaker chosen
/// by "Select Slave" and the link names whose aliases every Dovrin speaker
/// carries. One instance per process, a child of the runtime root, which
/// owns it. GUI thread only.
///
/// So far it keeps the link names and the pending slave; the handlers
/// arrive with speaker linking.
class SpeakerLinkManager : public Component {
  DECLARE_CLASS_ABSTRACT(SpeakerLinkManager, Component)
 public:
  static constexpr const char* kName = "SpeakerLinkManager";

  /// The process-wide manager (lent): made on first use as a child of the
  /// runtime root.
  static SpeakerLinkManager* instance();
  /// The process-wide manager when it exists (lent), else null.
  static SpeakerLinkManager* peekInstance();

  SpeakerLinkManager();
  ~SpeakerLinkManager() override;

  /// Appends name unless it is already there.
  void addLinkName(const CString& name);
  const std::vector<CString>& getLinkNames() const { return linkNames_; }

  /// The speaker chosen by "Select Slave" (lent, not retained), or null.
  SpeakerComponent* getPendingSlave() const { return pendingSlave_; }
  void setPendingSlave(SpeakerComponent* speaker) { pendingSlave_ = speaker; }

  /// speaker joins the link its "ctrl_id" names (speaker linking).
  virtual void addSpeaker(SpeakerComponent* speaker);
  /// speaker leaves every link (speaker linking).
  virtual void removeSpeaker(SpeakerComponent* speaker);

 private:
  std::vector<CString> linkNames_;
  SpeakerComponent* pendingSlave_ = nullptr;
};
