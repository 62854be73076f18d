/*
 * Carries a speaker drag over the room canvas from the choice of items to the edit of the room. An
 * accepted item brings up the marks, dragEnter settles the dragged position, the group layer it
 * belongs to and whether the kinds match, and dragOver keeps the drop point and the marks up to
 * date. The drop places speakers at that stored point and not at its own event's position, so it
 * depends on the dragEnter and dragOver before it. The swap and compatibility flags live on the
 * canvas, where they outlast one handler.
 */
#include "rooms/dragdrop/speakerdraghandler.h"

#include <new>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/dragdrop/speakerdragindicator.h"
#include "rooms/dragdrop/speakerdropplan.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/views/roomeditview.h"
#include "rooms/views/speakergroupview.h"
#include "rooms/views/speakerview.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS_ABSTRACT(SpeakerDragHandler, DragHandler, "SpeakerDragHandler");

IDragHandler* SpeakerDragHandler::create(RoomEditView* view, IDragSession* session) {
  if (!view || !session) return nullptr;
  auto handler = makeObject<SpeakerDragHandler>(view);
  handler->collectItems(session, nullptr);
  handler->createSprite();
  // The session's result is set only after this check, so a drag with nothing to accept leaves the
  // session as it was.
  if (handler->getAcceptedItems().isEmpty()) return nullptr;
  session->setDropResult(DropResult::kTargetPlaces);
  // Detaching passes the local reference to the caller instead of releasing it.
  return static_cast<IDragHandler*>(handler.detach());
}

SpeakerDragHandler::SpeakerDragHandler(RoomEditView* view) : DragHandler(view), roomView_(view) {}

SpeakerDragHandler::~SpeakerDragHandler() {
  // The marks were added as children of the canvas's layer, which goes on after the drag. Without
  // this removal they would stay there when the handler is gone.
  for (Mark& mark : marks_) {
    NativeView* native = NativeView::from(mark.view.get());
    if (NativeView* parent = native ? NativeView::from(native->getParentView()) : nullptr) parent->removeView(native);
  }
}

tresult SpeakerDragHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<IItemDropTarget>(this, iid, out) ? kResultOk : DragHandler::queryInterface(iid, out);
}

// Null for a kind outside 0 to 2, and also before the marks are made.
SpeakerDragIndicator* SpeakerDragHandler::getIndicator(int32_t kind) const {
  return kind >= 0 && kind < 3 ? marks_[kind].control : nullptr;
}

void SpeakerDragHandler::makeIndicators() {
  // The first mark stands for all three: once it exists, further accepted items build nothing.
  if (marks_[0].view || !roomView_) return;
  NativeView* layer = NativeView::from(roomView_->getFirstChildView());
  // The marks start one own width left of their place, out of sight.
  for (int32_t kind : {SpeakerDragIndicator::kTarget, SpeakerDragIndicator::kSource, SpeakerDragIndicator::kInvalid}) {
    auto* control = new (std::nothrow) SpeakerDragIndicator(kind, roomView_->asUnknown());
    if (!control) continue;
    INativeView* view = UserControl::handOverNativeView(control);
    if (!view) continue;
    Rect r;
    view->getSize(r);
    view->setSize(Rect{r.left - r.getWidth(), r.top, r.left, r.bottom});
    // The mark takes over the reference it was handed, without adding one, and the control stays a
    // plain pointer that is good only while this view lives.
    marks_[kind].view = ObjectReference<INativeView>::adopt(view);
    marks_[kind].control = control;
    if (layer) layer->addView(NativeView::from(view));
  }
}

ObjectReference<IUnknown> SpeakerDragHandler::filterItem(IUnknown* item, IUnknown*) {
  if (!unknownCast<SpeakerNetworkItem>(item) && !unknownCast<SpeakerPosition>(item)) return {};
  // Made only when an item is accepted, so a drag of unrelated data adds no views to the canvas.
  makeIndicators();
  return ObjectReference<IUnknown>(item);
}

bool SpeakerDragHandler::dragEnter(const DragEvent& event) {
  // Cleared first, so that a drag in which no item decides leaves no target layer, and dragOver
  // and drop then refuse it.
  targetGroupView_.reset();
  draggedComponent_.reset();
  if (!roomView_) return false;
  // A swap left over from a drag that ended elsewhere (canceled, refused)
  // would turn this drag's drop into a swap with nothing.
  roomView_->setSwapping(false);
  SpeakerRoom* room = roomView_->getRoom();
  const auto& layers = roomView_->getGroupViews();
  bool decided = false;
  // The first speaker or position found decides for the whole drag; later items do not change the
  // target layer or the compatibility.
  for (IUnknown* data : getAcceptedItems().getItems()) {
    if (auto* item = unknownCast<SpeakerNetworkItem>(data)) {
      draggedPosition_.assign(roomView_->positionOfItem(item));
      // A speaker not yet placed in the room has no position, so its component comes from the item
      // itself.
      SpeakerComponent* component =
          draggedPosition_ ? draggedPosition_->getSpeakerComponent() : item->getSpeakerComponent();
      draggedComponent_.assign(component);
      if (!layers.empty()) targetGroupView_ = layers.front();
      // A speaker placed already moves within its own group: the drop
      // replaces its position there, which the first layer may not hold.
      if (draggedPosition_)
        for (const auto& layer : layers)
          if (layer->getGroup() && layer->getGroup()->containsPosition(draggedPosition_.get())) {
            targetGroupView_ = layer;
            break;
          }
      // An empty room takes either kind of speaker. After that the kinds must match: a subwoofer
      // over a room whose settings say full-range compares false with true, and dragOver then
      // shows the refusal mark while drop answers false.
      if (component && room)
        roomView_->setCompatibleDrop(room->countPositions() == 0 ||
                                     room->getGroupSettings()->isSubWoofer() == component->isSubWoofer());
      decided = true;
      break;
    }
    if (auto* position = unknownCast<SpeakerPosition>(data)) {
      draggedPosition_.assign(position);
      draggedComponent_.assign(position->getSpeakerComponent());
      for (const auto& layer : layers)
        if (layer->getGroup() && layer->getGroup()->containsPosition(position)) {
          targetGroupView_ = layer;
          break;
        }
      roomView_->setCompatibleDrop(true);
      decided = true;
      break;
    }
  }
  if (!decided) return false;
  return DragHandler::dragEnter(event);
}

// Tells a move within the room from a speaker brought in from elsewhere. The free-spot test
// depends on it: a move may land on a live speaker and swap, a newcomer may land on an absent one
// and replace it.
bool SpeakerDragHandler::draggedInRoom() const {
  SpeakerRoom* room = roomView_ ? roomView_->getRoom() : nullptr;
  return room && draggedPosition_ && room->containsPosition(draggedPosition_.get());
}

// Moves the mark's top-left corner to the point and keeps its size; a mark that could not be made
// is skipped.
void SpeakerDragHandler::moveMark(const Mark& mark, Point to) {
  if (!mark.view) return;
  Rect r;
  mark.view->getSize(r);
  mark.view->setSize(Rect{to.x, to.y, to.x + r.getWidth(), to.y + r.getHeight()});
}

bool SpeakerDragHandler::dragOver(const DragEvent& event) {
  if (!targetGroupView_ || !roomView_ || !roomView_->getRoom()) return false;
  if (draggedInRoom())
    moveMark(marks_[SpeakerDragIndicator::kSource],
             Point{draggedPosition_->getLocationX(), draggedPosition_->getLocationY()});
  // Has to run before the mark is moved, because it sets dropPoint_. When no spot is free that
  // point is kNowhere, which puts the mark at x -500, out of sight.
  snapDropPoint(event.where);
  moveMark(marks_[roomView_->isCompatibleDrop() ? SpeakerDragIndicator::kTarget : SpeakerDragIndicator::kInvalid],
           dropPoint_);
  return DragHandler::dragOver(event);
}

std::vector<SpeakerDropPlacement::Placed> SpeakerDragHandler::placedOthers() const {
  std::vector<SpeakerDropPlacement::Placed> others;
  SpeakerRoom* room = roomView_ ? roomView_->getRoom() : nullptr;
  if (!room) return others;
  // Every group's speakers take room on the one canvas, not only the first
  // group's.
  const ObjectArray& groups = room->getGroups();
  for (int32_t g = 0; g < groups.count(); ++g) {
    auto* group = static_cast<SpeakerGroup*>(groups.at(g));
    if (!group || group->getType() == kMasterGroup) continue;
    const ObjectArray& positions = group->getPositions();
    for (int32_t i = 0; i < positions.count(); ++i) {
      auto* position = static_cast<SpeakerPosition*>(positions.at(i));
      // Leaving out the dragged position keeps it from blocking its own old spot, so a short move
      // may overlap the place it leaves.
      if (!position || position == draggedPosition_.get()) continue;
      others.push_back({position->getLocationX(), position->getLocationY(), position->getSpeaker() != nullptr});
    }
  }
  return others;
}

bool SpeakerDragHandler::isFree(const Rect& candidate) const {
  return SpeakerDropPlacement::isFree(candidate, placedOthers(), draggedInRoom());
}

bool SpeakerDragHandler::isInsideRoom(const Rect& candidate) const {
  INativeView* layer = roomView_ ? roomView_->getFirstChildView() : nullptr;
  if (!layer) return false;
  Rect area;
  layer->getSize(area);
  return SpeakerDropPlacement::isInside(candidate, area);
}

void SpeakerDragHandler::snapDropPoint(Point p) {
  if (!targetGroupView_) {
    dropPoint_ = p;
    return;
  }
  SpeakerGroupView& layer = *targetGroupView_;
  const Point snapped = SpeakerDropPlacement::snap(p, {layer.gridX, layer.gridY, layer.offsetX, layer.offsetY});
  // While the pointer stays in one grid cell the snapped point repeats, and the search and the
  // swap state are kept. lastPoint_ holds the chosen point, not the snapped one, so over a taken
  // cell the search runs again on each move.
  if (snapped == lastPoint_) {
    dropPoint_ = lastPoint_;
    return;
  }
  const Mark& target = marks_[SpeakerDragIndicator::kTarget];
  Rect size;
  if (target.view) target.view->getSize(size);
  INativeView* area = roomView_->getFirstChildView();
  // The target mark has the size of a speaker item and so gives the candidate its size. Without
  // it, or without a layer, the previous drop point stands.
  if (!target.view || size.isEmpty() || !area) return;
  Rect areaRect;
  area->getSize(areaRect);
  const Rect candidate{snapped.x, snapped.y, snapped.x + size.getWidth(), snapped.y + size.getHeight()};
  dropPoint_ =
      SpeakerDropPlacement::choose(candidate, layer.gridX, layer.gridY, placedOthers(), draggedInRoom(), areaRect);
  lastPoint_ = dropPoint_;
  if (draggedInRoom()) {
    // For a move within the room, an occupied spot passes the free test only when a live speaker
    // sits exactly there, so another position found at the drop point means a swap.
    SpeakerPosition* there = roomView_->positionAt(dropPoint_);
    roomView_->setSwapping(there && there != draggedPosition_.get());
  }
}

bool SpeakerDragHandler::drop(const DragEvent& event) {
  // The rectangle runs from the origin to the drop point, so its right and bottom edges test the
  // point itself. A search that ended in kNowhere fails here, and the room is not touched.
  if (!targetGroupView_ || !roomView_ || !isInsideRoom(Rect{0, 0, dropPoint_.x, dropPoint_.y}) ||
      !roomView_->isCompatibleDrop())
    return false;
  SpeakerRoom* room = roomView_->getRoom();
  if (SpeakerGroup* group = targetGroupView_->getGroup()) {
    // Keeps the group alive for the whole loop, whatever the edits release.
    ObjectReference<SpeakerGroup> heldGroup(group);
    SpeakerRoomEditor editor(group);
    for (IUnknown* data : getAcceptedItems().getItems()) {
      auto* item = unknownCast<SpeakerNetworkItem>(data);
      auto* dropped = unknownCast<SpeakerPosition>(data);
      if (!item && !dropped) continue;
      // Looked up anew for each item, because placing the item before it may have changed what
      // sits there. The reference keeps the position usable after it is removed from the room.
      ObjectReference<SpeakerPosition> there(roomView_->positionAt(dropPoint_));
      SpeakerDropPlan::Facts facts;
      // The checks above have already settled these three.
      facts.hasTargetGroup = true;
      facts.insideRoom = true;
      facts.compatible = true;
      facts.swapping = roomView_->isSwapping();
      facts.hasDraggedPosition = draggedPosition_ != nullptr;
      facts.positionAtDropPoint = there != nullptr;
      facts.isNetworkItem = item != nullptr;
      facts.absentAtDropPoint = there && !there->getSpeaker();
      facts.roomHoldsSpeaker = item && room && room->findPosition(item->getSpeakerId()) != nullptr;
      const SpeakerDropPlan plan = SpeakerDropPlan::decide(facts);
      // A plan that stops ends the loop, so one drop makes at most one swap and the remaining
      // items are left alone. Clearing the flag keeps the swap from carrying over.
      if (plan.stop) {
        if (plan.placement == SpeakerDropPlan::kSwap) editor.swapLocations(draggedPosition_.get(), there.get());
        roomView_->setSwapping(false);
        break;
      }
      if (plan.removeAbsent) {
        // The ID is copied before the removal, which works on the very position it is read from.
        const String absentID = there->getSpeakerID();
        editor.removeSpeakerFromVenue(absentID);
      }
      // A dropped position is moved as the object it is. For a network item this starts out null,
      // and the plan has to ask for a new position before the location is set.
      ObjectReference<SpeakerPosition> position(dropped);
      if (plan.newPosition) {
        position = makeObject<SpeakerPosition>();
        position->setSpeaker(item, false);
      }
      position->setLocation(dropPoint_.x, dropPoint_.y);
      SpeakerNetworkItem* speaker = position->getSpeaker();
      // Read before the placement, so that the test below sees the selection as it was.
      const bool wasSelected = speaker && speaker->isSelected();
      bool replaced = false;
      if (plan.placement == SpeakerDropPlan::kReplace)
        replaced = group->replacePosition(position.get());
      else
        editor.movePosition(group, position.get());
      // A speaker that replaced a position while unselected stays unselected; in the other cases
      // the dropped speaker becomes selected.
      if (speaker && !(replaced && !wasSelected)) speaker->setSelected(true, true);
    }
  }
  DragHandler::drop(event);
  return true;
}

bool SpeakerDragHandler::canDropOnItem(const Variant& itemIndex, DropResult& result) {
  if (result != DropResult::kNone) return true;
  const int32_t index = itemIndex.isInt() ? itemIndex.asInt() : -1;
  SpeakerGroup* group = targetGroupView_ ? targetGroupView_->getGroup() : nullptr;
  // A row that is no integer arrives here as -1, and the code relies on at() answering null for
  // it.
  auto* position = group ? static_cast<SpeakerPosition*>(group->getPositions().at(index)) : nullptr;
  bool itemDragged = false;
  for (IUnknown* data : getAcceptedItems().getItems())
    itemDragged = itemDragged || unknownCast<SpeakerNetworkItem>(data);
  // Only a row with an absent speaker takes a drop, and only from a drag that holds a network
  // item. A live speaker's row, or a drag of positions alone, gives kNotOnItem.
  if (!(position && !position->getSpeaker() && itemDragged)) result = DropResult::kNotOnItem;
  return true;
}
