#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/object/guardedreference.h"
#include "core/object/objectreference.h"
#include "program/forms/formpanel.h"

class EqBandTable;
class IParameter;
class SpeakerComponent;
class SpeakerNetworkItem;

/// The "Inspector" window of one speaker: on the left the views its
/// components make by name (the input EQ's curve, whose band handles a
/// person drags; the crossover; the compressor's curve; the level meter),
/// on the right a tuning page of controls bound to the speaker's own
/// parameters: per EQ band on/off, type, frequency, gain and Q, with the
/// EQ's master switch; the input high- and low-pass filters; limiter;
/// compressor; mute, volume, delay. The EQ bands are an EqBandTable. A
/// block the speaker does not have leaves its controls out, and a section
/// or view with nothing to show is not drawn (no heading without content):
/// the sections and views it has follow each other without gaps (without
/// a crossover the EQ curve takes its room, without dynamics the level
/// meter moves up). The head line names the speaker, shows its
/// name ("nickname"), which a click renames through the text entry, and
/// carries a "Firmware update" button that opens the firmware form. Under
/// the tuning page the speaker inspector's preset panel (PresetPanelView)
/// saves, loads and deletes the speaker's presets; the window made for the
/// window manager points the inspector at the speaker it shows. Every
/// control's tooltip says what it sets. Ctrl+W, and Escape while no drag
/// is under way, close the window.
///
/// The views and controls are children of its native view; the speaker is
/// watched, not owned (the views hold what they show); holds one reference to the
/// nickname parameter and observes it while it lives. GUI thread only.
class InspectorForm : public FormPanel {
  DECLARE_CLASS(InspectorForm, FormPanel)
 public:
  static constexpr int32_t kWidth = 1240;
  static constexpr int32_t kHeight = 680;

  /// One control of the tuning page: the parameter's path below the
  /// speaker, the text before its value, where it sits in the window, and
  /// what it sets (its tooltip's words).
  struct Control {
    std::string path;
    std::string label;
    Rect bounds;
    std::string what;
  };

  InspectorForm();
  /// The inspector of item (lent; null: an empty inspector).
  explicit InspectorForm(SpeakerNetworkItem* item);
  InspectorForm(const InspectorForm& other);
  ~InspectorForm() override;

  /// A new inspector of the speaker inspector's focus item (the caller's
  /// reference: see UserControl); an empty one without a focus; null when
  /// it cannot be made.
  static InspectorForm* create();

  /// Where the EQ view is in the window.
  static Rect eqRect();
  /// Where the preset panel is in the window of a speaker with every
  /// section (under the last; with fewer sections it moves up with them).
  static Rect presetRect();
  /// The head line's "Firmware update" button.
  static Rect firmwareButtonRect();
  /// The head line's box of the speaker's name.
  static Rect nameRect();
  /// The controls of the tuning page, in drawing order.
  static const std::vector<Control>& controls();
  /// The rectangle of the control bound to path, on the page of a speaker
  /// with every section; empty when none is.
  static Rect rectOf(const std::string& path);
  /// Where this inspector placed the control bound to path (its speaker's
  /// sections follow each other); empty when it placed none.
  Rect placedRectOf(const std::string& path) const;
  /// The controls placed (the speaker has their parameters).
  int32_t countControls() const { return controls_; }
  /// The section headings drawn: the sections with a placed control.
  std::vector<std::string> shownSections() const;
  /// The EQ band (0-based) whose row is highlighted; -1: none.
  int32_t highlightedBand() const;

  /// The speaker's name as the head shows it (empty: none).
  std::string nickname() const;
  /// Asks for the speaker's new name in the text entry and sets the
  /// "nickname" (one edit, so it reaches the device); false when canceled
  /// or the speaker has no name to set.
  bool rename();

  void draw(const DrawEvent& event) override;
  /// The button points the speaker inspector at this window's speaker
  /// (while it is there) and opens the firmware form (when the speaker can
  /// be updated); a click on the name renames the speaker.
  bool onMouseDown(const MouseEvent& event) override;
  /// Ctrl+W and Escape (which a control's drag takes first) close the
  /// window; false for other keys.
  bool onKeyDown(GuiEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void placeViews(SpeakerComponent* speaker);
  void placeControls(SpeakerComponent* speaker);
  void placePresets(SpeakerComponent* speaker);
  void stopObserving();
  /// The preset panel under a tuning page ending at bottom.
  static Rect presetRectBelow(int32_t bottom);

  GuardedReference<SpeakerNetworkItem> item_;  // the speaker shown; null once it went
  bool updatable_ = false;
  int32_t controls_ = 0;
  std::vector<std::pair<std::string, Rect>> placed_;  // the controls placed, band table's too
  std::vector<int32_t> sectionTops_;                  // -1: a section not shown
  EqBandTable* bandTable_ = nullptr;                  // lent: the native view holds it
  ObjectReference<IParameter> nickname_;
  bool observing_ = false;
};
