#pragma once

#include <cstdint>

#include "appshell/commands/commandrow.h"
#include "core/text/string.h"
#include "params/components/component.h"
#include "rooms/presets/presetnameeditor.h"

class Attributes;
class PresetListModel;
class SpeakerComponent;
class Url;

/// The base of the application's two editor windows' components: the
/// preset panel ("Save Preset", "Load Preset", "Delete Preset", "Ok Preset",
/// "Cancel Preset", "Reset EQ", "Reset Notch" of category "File"), the
/// naming of a new preset and the preset list, applied to the component the
/// inspector shows (its target, getInspectedComponent).
///
/// Parameters, in order: the command buttons "savePreset", "loadPreset",
/// "deletePreset", "okPreset", "cancelPreset", "resetEQ", "resetNotch",
/// "newPresetName" (text, signal-always, tag 100), "showPresetEdit" (101),
/// "showNotch" (106, only read by the skin), "saveDevPreset",
/// "loadDevPreset", "okDevPreset". The preset list is published as
/// "presetsList"; its folder is the presets folder of the kind, its
/// extension the kind.
///
/// Every preset command is enabled (a check answers true). Without a
/// target, "Load Preset", "Reset EQ" and "Reset Notch" are not handled and
/// "Ok Preset" or a committed name does nothing. A preset file that cannot
/// be read is reported to the user and changes nothing. A preset saved from
/// another family than the target's is loaded only when the user agrees to
/// a question that says how many settings it leaves as they are;
/// answered no (or without an alert), nothing changes. A preset loaded on a
/// speaker whose tree does not hold its device's state yet is applied once
/// the state is there.
///
/// Owns the preset list (also registered as a named object) and the naming
/// record. Signals "destroyed" when it goes. GUI thread only.
class Inspector : public Component {
  DECLARE_CLASS_ABSTRACT(Inspector, Component)
 public:
  enum Tags : int32_t { kNewPresetName = 100, kShowPresetEdit = 101, kShowNotch = 106 };
  static constexpr const char* kCategory = "File";
  static constexpr const char* kPresetsFolder = "Presets";
  /// Names of the preset panel's parameters: the name typed for a new
  /// preset and the panel's commands.
  static constexpr const char* kNewPresetNameParam = "newPresetName";
  static constexpr const char* kSavePreset = "savePreset";
  static constexpr const char* kLoadPreset = "loadPreset";
  static constexpr const char* kCancelPreset = "cancelPreset";
  static constexpr const char* kResetEq = "resetEQ";
  static constexpr const char* kResetNotch = "resetNotch";

  /// The preset panel's commands.
  static const CommandRow<Inspector> kPresetCommands[];
  /// Announces the preset panel's commands to the command table.
  static void registerCommands();

  /// The folder of the presets of kindFolder: the user's documents folder
  /// for this application, "Presets", kindFolder. Nothing is created.
  /// False when the documents folder cannot be had.
  static bool getPresetsFolder(const String& kindFolder, Url& out);

  /// The parameters, the naming record and the preset list of kind (folder
  /// and extension) with the preset content filter, scanned once and
  /// registered as "presetsList". The proposed name of a new preset is
  /// "My " + typeTitle.
  Inspector(const String& name, const String& kind, const String& typeTitle);
  /// Signals "destroyed", then releases the list.
  ~Inspector() override;

  /// The target of the preset commands (lent), or null. None in the base.
  virtual SpeakerComponent* getInspectedComponent() const { return nullptr; }

  /// The preset list (lent; never null).
  PresetListModel& getPresetList() const { return *presets_; }
  const PresetNameEditor& getNameEditor() const { return editor_; }
  const String& getKind() const { return kind_; }

  // --- Component ---
  /// Gives the theme's "deleteIcon" and "deleteConfirmIcon" to the preset
  /// list, then as Component.
  tresult initialize(IUnknown* context) override;
  /// "File"; others as Component.
  bool checkCommandCategory(const CString& category) const override;
  /// The preset panel's table, then the children.
  bool interpretCommand(const CommandMsg& command) override;
  /// A commit of "newPresetName" finishes the naming with the target (when
  /// there is one); true. Other parameters: false.
  bool paramChanged(IParameter* parameter) override;

  // --- the preset panel's handlers (true when handled) ---
  bool savePreset(const CommandMsg& command);
  bool loadPreset(const CommandMsg& command);
  bool deletePreset(const CommandMsg& command);
  bool okPreset(const CommandMsg& command);
  bool cancelPreset(const CommandMsg& command);
  bool resetEq(const CommandMsg& command);
  bool resetNotch(const CommandMsg& command);

 protected:
  /// True when document (a preset titled title) may be loaded into target:
  /// it is of target's family or of unknown family, or the user said yes
  /// to loading another family's preset.
  bool confirmOtherFamily(SpeakerComponent& target, const String& title, const Attributes& document) const;
  /// Gives list the theme's delete images (those the theme has).
  void giveListImages(PresetListModel& list) const;
  /// A new preset list (count 1, the caller owns it) of the presets in
  /// kindFolder with extension, with the preset content filter, scanned.
  static PresetListModel* makeList(const String& kindFolder, const String& extension);

 private:
  String kind_;
  String typeTitle_;
  PresetListModel* presets_;  // owned
  PresetNameEditor editor_;
};
