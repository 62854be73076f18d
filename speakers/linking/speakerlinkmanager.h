#pragma once

#include <vector>

#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "core/text/cstring.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"
#include "speakers/components/speakerlinkservices.h"

class SpeakerComponent;
class SpeakerLinkHandler;
class SpeakerNetworkManager;

/// The links between speakers: one handler per link id, the speaker chosen
/// by "Select Slave" and the link names whose aliases every Dovrin speaker
/// carries. The links themselves live on the devices ("ctrl_id"); the
/// manager keeps the groups and lets the masters' values travel. It hears
/// from the speaker list when a speaker goes.
///
/// One instance per process, a child of the runtime root, which owns it;
/// the speakers reach it as their SpeakerLinkServices, installed for its
/// life. Owns the handlers and one reference to the pending slave (so a speaker
/// that has gone is never handed out). GUI thread only.
class SpeakerLinkManager : public Component,
                           public SpeakerLinkServices,
                           public Singleton<SpeakerLinkManager, RootHeld> {
  DECLARE_CLASS_ABSTRACT(SpeakerLinkManager, Component)
 public:
  static constexpr const char* kName = "SpeakerLinkManager";

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  /// Observes the process-wide speaker list when start-up has made it (else
  /// none: see setSpeakerList); installs itself as the speakers'
  /// SpeakerLinkServices.
  SpeakerLinkManager();
  /// Uninstalls itself, stops observing the speaker list; the handlers go
  /// (their members leave them).
  ~SpeakerLinkManager() override;

  /// Appends name unless it is already there.
  void addLinkName(const CString& name) override;
  const std::vector<CString>& getLinkNames() const { return linkNames_; }

  /// The speaker chosen by "Select Slave" (lent), or null.
  SpeakerComponent* getPendingSlave() const override { return pendingSlave_.get(); }
  /// Retained (null clears).
  void setPendingSlave(SpeakerComponent* speaker) override;

  /// speaker joins the link its "ctrl_id" names, having left any other
  /// link first; the handler is made when there is none. Master first, its
  /// linkable values copied to the members at once. Nothing for null.
  void addSpeaker(SpeakerComponent* speaker) override;
  /// speaker leaves every link (its "ctrl_id" is empty now).
  void removeSpeaker(SpeakerComponent* speaker) override;
  /// The members of findHandler(speaker); 0 without one.
  int32_t countLinkMembers(const SpeakerComponent* speaker) const override;
  /// True when findHandler(speaker) has a master.
  bool hasLinkMaster(const SpeakerComponent* speaker) const override;
  /// Clears the "ctrl_id" of every member of findHandler(speaker) (each
  /// leaves the link as its "ctrl_id" changes), then removes the handler.
  void dissolveLink(SpeakerComponent* speaker) override;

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
  /// from construction, when there was one. Tests and benchmarks that run a list of their own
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
