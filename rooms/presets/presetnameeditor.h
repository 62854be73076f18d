#pragma once

#include <cstdint>

class Component;
class IParameter;
class PresetListModel;
class String;

/// Naming a new preset in an inspector's preset panel: begin shows the name
/// editor ("showPresetEdit") with a free name proposed in "newPresetName"
/// and asks for the keyboard focus; finish saves under the name the user
/// committed and hides the editor again.
///
/// States: kIdle, kNaming from begin until finish or cancel, kSaving only
/// while a save runs. The list and both parameters are lent by the
/// inspector that owns the record and outlives it. GUI thread only.
class PresetNameEditor {
 public:
  enum State : int32_t { kIdle = 0, kNaming = 1, kSaving = 2 };

  /// The editor of list's presets (lent), without parameters yet.
  explicit PresetNameEditor(PresetListModel& list) : list_(list) {}
  /// The inspector's "showPresetEdit" and "newPresetName" (lent; null ones
  /// are skipped).
  void bind(IParameter* showEdit, IParameter* name) {
    showEdit_ = showEdit;
    name_ = name;
  }

  /// Shows the editor (locally, no controller call), signals "requestFocus"
  /// on the name parameter, enters kNaming and writes the free name for
  /// base ("Preset" when empty) into the name parameter without a
  /// controller call, so nothing is saved yet. True.
  bool begin(const String& base);
  /// In kNaming: saves target's preset under the committed name when it is
  /// not empty, then hides the editor and returns to kIdle (also when the
  /// save failed); true. In any other state nothing happens; false.
  bool finish(Component& target);
  /// Back to kIdle with the editor hidden (locally).
  void cancel();

  int32_t getState() const { return state_; }

 private:
  void showEditor(bool on);

  PresetListModel& list_;
  IParameter* showEdit_ = nullptr;  // lent: the inspector's
  IParameter* name_ = nullptr;      // lent: the inspector's
  int32_t state_ = kIdle;
};
