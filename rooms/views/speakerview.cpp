/*
 * Turns mouse input on a placed speaker into selection changes. Both input paths look the live
 * speaker up through liveSpeaker at the time of the event, so an absent speaker is simply passed
 * over. A press makes a SelectOnRelease handler, which acts only when the button comes up; a
 * context menu request selects at once.
 */
#include "rooms/views/speakerview.h"

#include <new>

#include "appshell/mouse/mousehandler.h"
#include "platform/gui/views/dragoperation.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "rooms/model/speakerroom.h"
#include "speakers/network/speakernetworkitem.h"

// The factory uses the default constructor, so a view made by name has no component or room until
// bind is called.
DEFINE_CLASS_ABSTRACT(SpeakerView, UserControl, "SpeakerView", .factory = ClassInfo::factoryOf<SpeakerView>());

namespace {

SpeakerNetworkItem* liveSpeaker(SpeakerPositionComponent* component) {
  SpeakerPosition* position = component ? component->getPosition() : nullptr;
  return position ? position->getSpeaker() : nullptr;
}

/// Toggles the selection of its speaker when the press ends inside the
/// view.
class SelectOnRelease final : public UserControl::MouseHandler {
 public:
  SelectOnRelease(UserControl* owner, SpeakerNetworkItem* item) : MouseHandler(owner), item_(item) {}
  void onRelease(bool canceled) override {
    if (canceled || !owner || !item_) return;
    if (!owner->getClientRect().pointInside(currentEvent.where)) return;
    item_->setSelected(!item_->isSelected(), true);
  }

 private:
  // Holds the speaker from press to release, even if the view is bound to another component
  // meanwhile.
  ObjectReference<SpeakerNetworkItem> item_;
};

}  // namespace

SpeakerView::SpeakerView(const Rect& size) : UserControl(size) {}

void SpeakerView::bind(SpeakerPositionComponent* component, SpeakerRoom* room) {
  component_.assign(component);
  room_.assign(room);
}

IUnknown* SpeakerView::getController() { return component_ ? component_->asUnknown() : nullptr; }

IMouseHandler* SpeakerView::createMouseHandler(const MouseEvent& event) {
  SpeakerNetworkItem* item = liveSpeaker(component_.get());
  // The order matters: detectDrag runs only for a live speaker and a press without the secondary
  // button.
  if (!item || (event.keys & MouseEvent::kSecondaryButton) || DragOperation::detectDrag(getNativeView(), event))
    return nullptr;
  return new (std::nothrow) SelectOnRelease(this, item);
}

bool SpeakerView::onContextMenu(GuiEvent&) {
  SpeakerNetworkItem* item = liveSpeaker(component_.get());
  // A speaker already selected is left as it is, so a selection of several that includes it is
  // kept for the menu.
  if (item && !item->isSelected()) item->setSelected(true, true);
  return false;
}
