#pragma once

#include <vector>

#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "core/text/cstring.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"

class SpeakerComponent;
class SpeakerLinkHandler;
class SpeakerNetworkManager;

/// The links between speakers: one handler per link id, the speaker chosen
/// by "Select Slave" and the link names whose aliases every Dovrin speaker
/// carries. The links themselves live on the devices ("ctrl_id"); the
/// manager keeps the groups and lets the masters' values travel. It hears
/// from the speaker list when a speaker goes.
///
/// One instance per process, a child of the runtime root, which owns it.
/// Owns the handlers and one reference to the pending slave (so a speaker
/// that has gone is never handed out). GUI thread only.
class SpeakerLinkManager : public Component, public Singleton<SpeakerLinkManager, RootHeld> {
  DECLARE_CLASS_ABSTRACT(SpeakerLinkManager, Component)
 public:
  static constexpr const char* kName = "SpeakerLinkManager";

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  /// Observes the process-wide speaker list (made when missing).
  SpeakerLinkManager();
  /// Stops observing the speaker list; the handlers go (their members
  /// leave them).
  ~SpeakerLinkManager() override;

  /// Appends name unless it is already there.
  void addLinkName(const CString& name);
  const std::vector<CString>& getLinkNames() const { return linkNames_; }

  /// The speaker chosen by "Select Slave" (lent), or null.
  SpeakerComponent* getPendingSlave() const { return pendingSlave_.get(); }
  /// Retained (null clears).
  void setPendingSlave(SpeakerComponent* speaker);

  /// speaker joins the link its "ctrl_id" names, having left any other
  /// link first; the handler is made when there is none. Master first, its
  /// linkable values copied to the members at once. Nothing for null.
  virtual void addSpeaker(SpeakerComponent* speaker);
  /// speaker leaves every link (its "ctrl_id" is empty now).
  virtual void removeSpeaker(SpeakerComponent* speaker);

  /// The first handler whose link id equals speaker's "ctrl_id" exactly
  /// (lent), or null (also for null or an empty "ctrl_id").
  SpeakerLinkHandler* findHandler(const SpeakerComponent* speaker) const;
  int32_t countHandlers() const { return static_cast<int32_t>(handlers_.size()); }
  /// The handler at index (lent), null outside.
  SpeakerLinkHandler* getHandler(int32_t index) const;
  /// Takes handler out of the list and destroys it (its members leave it).
  /// False when it is not listed.
  bool removeHandler(SpeakerLinkHandler* handler);

  /// The speaker list whose speakers it links (lent): the process-wide one
  /// from construction. Tests and benchmarks that run a list of their own
  /// hand it here (null: none); the previous one is no longer observed.
  void setSpeakerList(SpeakerNetworkManager* list);
  SpeakerNetworkManager* getSpeakerList() const { return list_; }

  /// "itemRemoved" from the speaker list: the speaker leaves its link;
  /// "destroyed": the observation ends.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void speakerItemRemoved(IUnknown* item);

  std::vector<CString> linkNames_;
  std::vector<ObjectReference<SpeakerLinkHandler>> handlers_;
  ObjectReference<SpeakerComponent> pendingSlave_;
  SpeakerNetworkManager* list_ = nullptr;  // lent: observed until it is destroyed
};
