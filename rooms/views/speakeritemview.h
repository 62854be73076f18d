#pragma once

#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "platform/gui/graphics/color.h"
#include "rooms/views/speakerstatemarks.h"

class IBitmap;
class SpeakerNetworkItem;
class SpeakerPositionComponent;

/// The item of one placed speaker on the room canvas (what the form
/// "SpeakerGroupItem" shows): the speaker's name and identifier, framed in
/// the highlight colour while the speaker is selected ("hilite"), and a
/// grey "not found" card while it is absent ("speakerNotFound"). Under
/// the identifier a live speaker's state marks (SpeakerStateMarks) show;
/// the card draws again when they change. A context menu asked for on it
/// is the live speaker's.
///
/// Style values (its own, else the theme style "SpeakerGroupItem"):
/// "backcolor", "textcolor", "textfont", "hilitecolor", "absentcolor".
///
/// Holds one reference to its controller, the position's component. GUI
/// thread only.
class SpeakerItemView : public UserControl {
  DECLARE_CLASS_ABSTRACT(SpeakerItemView, UserControl)
 public:
  static constexpr int32_t kWidth = 80;
  static constexpr int32_t kHeight = 60;
  static constexpr const char* kFormName = "SpeakerGroupItem";
  /// The card's colour where the style names no "backcolor".
  static constexpr uint32_t kCardColor = Color::make(0xF2, 0xF2, 0xF2);

  /// The item at (0, 0, kWidth, kHeight) for component (retained; may be
  /// null: an empty card).
  explicit SpeakerItemView(SpeakerPositionComponent* component);

  /// The component's scripting object (lent).
  IUnknown* getController() override;
  void draw(const DrawEvent& event) override;
  /// "changed" of a watched state parameter: draws again.
  void notify(ISubject* subject, IMessage& message) override;
  /// A context menu request (a ContextMenuEvent): what the component's
  /// "Speaker" stands for fills the menu (a live speaker its commands, an
  /// absent one nothing). Never consumed: the speaker's card beneath
  /// selects the speaker.
  bool onContextMenu(GuiEvent& event) override;

  SpeakerPositionComponent* getComponent() const { return component_.get(); }

  /// What a live speaker's card shows, and in which colours.
  struct Card {
    std::string name;
    std::string id;
    Font font;
    uint32_t back = kCardColor;
    uint32_t text = Color::kBlack;
    uint32_t frame = Color::kBlack;
    float frameWidth = 1.f;
    SpeakerStateMarks::State state;
  };
  /// Draws card into r: the name, the identifier under it, the state marks
  /// at the foot.
  static void drawCard(IGraphics& g, const Rect& r, const Card& card);
  /// A picture of item's card (lent for the call; its name, identifier and
  /// state), kWidth x kHeight: what a drag of the speaker shows under the
  /// pointer. Count 1 for the caller; null for null or when no bitmap can
  /// be made.
  static IBitmap* createDragImage(SpeakerNetworkItem* item);

  /// Gives view (lent; null: nothing) the theme style name it falls back
  /// on; the room's views are styled by name this way.
  static void setStyleName(INativeView* view, const char* name);

 private:
  ObjectReference<SpeakerPositionComponent> component_;
  SpeakerStateMarks marks_{asObserver()};  // watches the live speaker drawn last
};
