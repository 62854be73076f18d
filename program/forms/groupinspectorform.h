#pragma once

#include <string>

#include "platform/guivalues/rect.h"

class NativeView;
class SpeakerRoom;

/// The form "GroupInspector": the group settings of the active room (the
/// GroupInspector's inspected room) with a control for each of the
/// settings a group shares with its speakers (name, contour, volume, mute,
/// delay, polarity, the block switches, the high-pass frequency and the
/// limiter), each a ParamControlView on the group's own parameter, so a
/// change made here goes through the group to every speaker of the room;
/// beside them the group's EQ and dynamics curves, made by name by the
/// group's blocks. Under the EQ curve a row titled kNotAppliedTitle shows
/// which of the group's EQ bands do not reach which speakers (their lists
/// have no band type of that kind), and under it the group EQ's band table
/// (EqBandTable, as a speaker's inspector shows its bands) beside the
/// dynamics curve. The head line and the window's title name the group and
/// follow its name. Under the settings the group
/// inspector's preset panel (PresetPanelView) saves, loads and deletes
/// group presets of the room's group settings. Without an active room the
/// head line says so and nothing else is shown.
class GroupInspectorForm {
 public:
  static constexpr int32_t kWidth = 1000;
  static constexpr int32_t kHeight = 620;
  static constexpr const char* kNotAppliedTitle = "Not applied on";
  static constexpr const char* kHeadPrefix = "Group settings - ";

  /// The form's views for room (lent; null: the GroupInspector's), count 1
  /// for the caller; null when they cannot be made.
  static NativeView* make(SpeakerRoom* room = nullptr);
  /// The head line for room (lent; may be null).
  static std::string headFor(SpeakerRoom* room);
  /// Where the group's EQ view lies.
  static Rect eqRect();
  /// Where the row of the EQ bands that are not applied lies (under the
  /// EQ view).
  static Rect marksRect();
  /// Where the group EQ's band table lies (under that row).
  static Rect bandTableRect();
  /// Where the dynamics curve lies (beside the band table).
  static Rect dynamicsRect();
  /// Where the preset panel lies (under the last setting row).
  static Rect presetRect();
  /// Where the setting row at index lies (rows follow each other from the
  /// top of the left column).
  static Rect rowRect(int32_t index);
};
