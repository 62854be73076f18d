#pragma once

#include <cstdint>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "platform/gui/iimage.h"

class SpeakerGroup;
class SpeakerNetworkManager;
class Venue;

/// One layer of the room canvas per group: transparent, as large as the
/// canvas, holding the speaker views of the room and carrying the canvas's
/// grid (steps and where it starts). The layer of a Master group draws the
/// group's knot and title in the canvas's centre and holds no speakers.
///
/// Reads the canvas's style (its parent's, else its own): "masterNode"
/// (image; a 20 by 20 knot is drawn without one), "textcolor",
/// "textfont". While on a window it observes the speaker network manager
/// and the current venue: the cards of one of its speakers draw again when
/// that speaker's selection changes, and the whole layer when the venue
/// changes.
///
/// Holds one reference to its group, to the knot image and, while on a
/// window, to the venue it observes. GUI thread only.
class SpeakerGroupView : public UserControl {
  DECLARE_CLASS_ABSTRACT(SpeakerGroupView, UserControl)
 public:
  static constexpr int32_t kDefaultKnotSize = 20;

  explicit SpeakerGroupView(const Rect& size);
  /// Made by name (UserControl::createByName, with an empty rectangle).
  SpeakerGroupView() = default;
  ~SpeakerGroupView() override;

  /// The group (retained; may be null).
  void setGroup(SpeakerGroup* group);
  SpeakerGroup* getGroup() const { return group_.get(); }
  bool isMaster() const;

  /// The grid: steps and where it starts inside the canvas.
  int32_t gridX = 40;
  int32_t gridY = 40;
  int32_t offsetY = 0;
  int32_t offsetX = 0;

  /// The knot's rectangle, centred in the view.
  Rect getKnotRect() const;

  void onAttached(int32_t word) override;
  void onRemoved(int32_t word) override;
  void notify(ISubject* subject, IMessage& message) override;
  void draw(const DrawEvent& event) override;

 private:
  IVisualStyle* canvasStyle() const;
  void observe(bool on);

  ObjectReference<SpeakerGroup> group_;
  ObjectReference<IImage> knot_;
  bool observing_ = false;
  SpeakerNetworkManager* manager_ = nullptr;  // lent, observed while attached
  ObjectReference<Venue> venue_;              // observed while attached
};
