#pragma once

#include <string>
#include <vector>

#include "program/forms/formpanel.h"

class SpeakerComponent;
class SpeakerNetworkItem;

/// The "Inspector" window of one speaker: on the left the views its
/// components make by name (the input EQ's curve, whose band handles a
/// person drags; the crossover; the compressor's curve; the level meter),
/// on the right a tuning page of controls bound to the speaker's own
/// parameters: per EQ band on/off, type, frequency, gain and Q, with the
/// EQ's master switch; the input high- and low-pass filters; limiter;
/// compressor; mute, volume, delay. A block the speaker does not have
/// leaves its controls out. The head line names the speaker and carries a
/// "Firmware update" button that opens the firmware form.
///
/// The views and controls are children of its native view; the speaker is
/// lent (the views hold what they show). GUI thread only.
class InspectorForm : public FormPanel {
  DECLARE_CLASS(InspectorForm, FormPanel)
 public:
  static constexpr int32_t kWidth = 1240;
  static constexpr int32_t kHeight = 560;

  /// One control of the tuning page: the parameter's path below the
  /// speaker, the text before its value, where it sits in the window.
  struct Control {
    std::string path;
    std::string label;
    Rect bounds;
  };

  InspectorForm();
  /// The inspector of item (lent; null: an empty inspector).
  explicit InspectorForm(SpeakerNetworkItem* item);
  InspectorForm(const InspectorForm& other);

  /// A new inspector of the speaker chosen last in the speaker list (the
  /// caller's reference: see UserControl); null when it cannot be made.
  static InspectorForm* create();

  /// Where the EQ view is in the window.
  static Rect eqRect();
  /// The head line's "Firmware update" button.
  static Rect firmwareButtonRect();
  /// The controls of the tuning page, in drawing order.
  static const std::vector<Control>& controls();
  /// The rectangle of the control bound to path; empty when none is.
  static Rect rectOf(const std::string& path);
  /// The controls placed (the speaker has their parameters).
  int32_t countControls() const { return controls_; }

  void draw(const DrawEvent& event) override;
  /// The button opens the firmware form (when the speaker can be updated).
  bool onMouseDown(const MouseEvent& event) override;

 private:
  void placeViews(SpeakerComponent* speaker);
  void placeControls(SpeakerComponent* speaker);

  bool updatable_ = false;
  int32_t controls_ = 0;
};
