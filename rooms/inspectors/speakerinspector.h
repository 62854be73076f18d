#pragma once

#include "appshell/commands/commandrow.h"
#include "core/object/guardedreference.h"
#include "core/object/singleton.h"
#include "params/components/runtimeenvironment.h"
#include "rooms/inspectors/inspector.h"

class SpeakerNetworkItem;
class SpeakerNetworkManager;

/// The inspector of one speaker, the focus item, behind the editor window
/// "Inspector"; the skin reaches it as "://speakerapp/Inspector/" and the
/// shown speaker below it as "focusItem". The focus item is the one answer
/// to which speaker is inspected: whoever opens the inspector of a speaker
/// focuses it here (aims the inspector), and the window asks for it here.
/// While the window is closed it follows the speaker selected in the
/// speaker list: selecting a speaker focuses it, deselecting leaves the
/// focus. While the window is open a selection changes nothing: the window,
/// its controls and its preset panel stay on their speaker; aimed at another
/// speaker then, the window is made anew for it. The speaker's removal from
/// the list clears the focus and closes the window. Speaker presets are of the kind "spk"; a second list shows the
/// developer presets ("tune" files of the folder "developer"), published as
/// "speakerDevPresetsList", whose commands are accepted and do nothing.
///
/// Parameters besides Inspector's: "showSpeakerProps" (tag 104, the window
/// is open) and "closeEditor" (tag 105, the skin's "Close" button).
/// Signals "propertyChanged" (no argument) when the focus changes and
/// "SpeakerProps" when the window opens or closes.
///
/// One instance per process, a child of the runtime root, which owns it.
/// The focus item is watched, not owned: it is cleared when the list
/// signals the item's removal (before it releases it) or goes, and an item
/// freed without that reads as no focus. The speaker list is lent. Owns the
/// developer list. GUI thread only.
class SpeakerInspector : public Inspector, public Singleton<SpeakerInspector, RootHeld> {
  DECLARE_CLASS_ABSTRACT(SpeakerInspector, Inspector)
 public:
  static constexpr const char* kName = "Inspector";
  static constexpr const char* kForm = "Inspector";
  enum Tags : int32_t { kShowSpeakerProps = 104, kCloseEditor = 105 };

  /// The developer presets' commands.
  static const CommandRow<SpeakerInspector> kDevCommands[];
  /// Announces the developer presets' commands to the command table.
  static void registerCommands();

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  SpeakerInspector();
  /// Stops observing the speaker list; forgets the instance.
  ~SpeakerInspector() override;

  /// Follows the selection of manager (lent; null: none) instead of the
  /// list followed so far. initialize follows the process-wide list.
  void followNetwork(SpeakerNetworkManager* manager);
  /// The focus item (lent), or null.
  SpeakerNetworkItem* getFocusItem() const { return focusItem_.get(); }
  /// Focuses item (lent; null: none). Nothing for the item in focus;
  /// otherwise a null focus closes the editor, an open window is made anew
  /// for item, and "propertyChanged" is signalled.
  void setFocusItem(SpeakerNetworkItem* item);
  /// Closes the editor: "showSpeakerProps" to 0 with update.
  void hideSpeakerProps();
  /// The developer preset list (lent; never null).
  PresetListModel& getDevPresetList() const { return *devPresets_; }

  /// The focus item's speaker component (lent), or null.
  SpeakerComponent* getInspectedComponent() const override;

  // --- Component ---
  /// Follows the process-wide speaker list, then as Inspector.
  tresult initialize(IUnknown* context) override;
  tresult terminate() override;
  /// The developer table, then the preset panel, then the children.
  bool interpretCommand(const CommandMsg& command) override;
  /// "showSpeakerProps" opens or closes the window, "closeEditor" closes
  /// the editor, "newPresetName" as Inspector (true only for it).
  bool paramChanged(IParameter* parameter) override;
  /// "hasSpeaker"; others as Component.
  bool getProperty(Variant& value, const CString& name) override;
  /// "focusItem": the focus item's node (null without one); others as the
  /// node.
  ObjectNode* findChild(const String& name) const override;
  /// The speaker list's selection and removals.
  void notify(ISubject* subject, IMessage& message) override;

  /// The developer commands: accepted, no effect.
  bool saveDevPreset(const CommandMsg& command);
  bool loadDevPreset(const CommandMsg& command);
  bool okDevPreset(const CommandMsg& command);

 private:
  void onNetworkMessage(IMessage& message);

  GuardedReference<SpeakerNetworkItem> focusItem_;  // cleared on "itemRemoved"
  SpeakerNetworkManager* network_ = nullptr;        // lent, observed until it goes
  PresetListModel* devPresets_;                     // owned
};
