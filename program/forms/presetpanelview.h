#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"

class IParameter;
class Inspector;
class ItemView;
class PresetListModel;
class SpeakerComponent;

/// The preset panel of an inspector's form: its preset list on the left
/// and a column of buttons on the right, each running the inspector's own
/// command: "Save Preset" (the name is asked in the text entry; a name the
/// preset list's legal-name rule would change is refused with the reason,
/// and nothing is saved), "Load Preset" (the selected preset), "Reset EQ"
/// and "Reset Notch". A press on a preset row selects it; the header row
/// above another family's presets cannot be selected; the list's own
/// delete gesture deletes (a press on the selected row, then two on its
/// mark). The wheel scrolls a list longer than the panel.
///
/// A button is greyed while its command cannot act: the inspector does not
/// act on the component the form shows, "Load Preset" has no preset
/// selected, "Reset Notch" has a component without a notch block. A button
/// whose command the inspector does not offer is left out.
///
/// Lends the inspector (observed; let go when it signals "destroyed"),
/// holds the shown component counted, and holds an item view of its own on
/// the preset list, which keeps the selection there (kept by title across
/// a rescan). GUI thread only.
class PresetPanelView : public UserControl {
  DECLARE_CLASS(PresetPanelView, UserControl)
 public:
  static constexpr int32_t kTitleHeight = 20;
  static constexpr int32_t kRowHeight = 20;
  static constexpr int32_t kButtonWidth = 110;
  static constexpr int32_t kButtonHeight = 24;
  static constexpr int32_t kMarkWidth = 60;
  static constexpr const char* kTitle = "Presets";
  static constexpr const char* kNoPresets = "No presets saved yet.";
  /// The buttons, top to bottom.
  enum Button : int32_t { kSave = 0, kLoad, kResetEq, kResetNotch, kButtonCount };

  PresetPanelView();
  /// The panel in bounds for inspector (lent; null: an empty panel) acting
  /// on shown (retained; null: nothing is shown, every button greyed).
  PresetPanelView(const Rect& bounds, Inspector* inspector, SpeakerComponent* shown);
  PresetPanelView(const PresetPanelView& other);
  ~PresetPanelView() override;

  /// The button's label ("Save Preset", ...).
  static const char* labelOf(int32_t button);
  /// Where the button lies in a panel of client, and where the row shown
  /// at place (from 0, the top row in sight) does.
  static Rect buttonRectIn(const Rect& client, int32_t button);
  static Rect rowRectIn(const Rect& client, int32_t place);
  /// Where the button lies (view coordinates); empty when the inspector
  /// does not offer its command.
  Rect buttonRect(int32_t button) const;
  /// Where the list's row (from 0) is drawn now; empty when scrolled out
  /// of sight or past the list.
  Rect rowRect(int32_t row) const;
  /// True when a press on the button would run its command now.
  bool isEnabled(int32_t button) const;
  /// The selected row, or -1.
  int32_t getSelectedRow() const;
  /// Selects row when it is a preset row (false for the header row or no
  /// row; the selection stays).
  bool selectRow(int32_t row);
  /// Runs the button's command as a press does; false when greyed.
  bool press(int32_t button);
  /// Save: asks the name of the new preset, then saves under it when the
  /// list's rule takes it as typed. False (nothing saved, the naming
  /// canceled) when greyed, canceled or refused.
  bool save();
  /// The first row in sight.
  int32_t getFirstRow() const { return firstRow_; }

  void draw(const DrawEvent& event) override;
  /// A button runs its command; a row is selected and the click goes on to
  /// the list's delete gesture.
  bool onMouseDown(const MouseEvent& event) override;
  /// The wheel scrolls the list a row.
  bool onWheel(GuiEvent& event) override;
  /// The tooltip at the pointer: what the button under it does, or how the
  /// list is used.
  bool onTooltip(GuiEvent& event) override;
  /// The tooltip's text at where (view coordinates); empty outside the
  /// buttons and the list.
  std::string tooltipAt(const Point& where) const;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  PresetListModel* list() const;
  IParameter* command(int32_t button) const;
  SpeakerComponent* target() const;
  Rect listRect() const;
  int32_t visibleRows() const;
  /// Reselects the preset titled selected_ after a rescan, or nothing.
  void keepSelection();
  void forget();

  Inspector* inspector_ = nullptr;  // lent, observed until it goes
  ObjectReference<SpeakerComponent> shown_;
  ObjectReference<INativeView> listView_;  // the list's native view, which holds view_
  ItemView* view_ = nullptr;               // lent by listView_
  String selected_;
  int32_t firstRow_ = 0;
};
