/*
 * Turns a room's groups into a tree of native views and turns presses and touches on them into
 * drags. rebuild discards the old tree and makes layers, speaker views and items afresh, so views
 * must not be kept across it. Mouse, gesture and touch input all look up the speaker through
 * positionAt, which reads the frames rebuild set, and the first two then go through startDrag.
 * Drops coming in are left to a handler made by one function pointer that all canvases share.
 */
#include "rooms/views/roomeditview.h"

#include <algorithm>
#include <new>

#include "appshell/mouse/gesturehandler.h"
#include "appshell/views/guiobject.h"
#include "appshell/views/visualstyle.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/idragoperation.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/views/speakergroupview.h"
#include "rooms/views/speakeritemview.h"
#include "rooms/views/speakerview.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS_ABSTRACT(RoomEditView, RoomControl, "RoomEditView", .factory = ClassInfo::factoryOf<RoomEditView>());

namespace {

/// True when view or one of its parents shows a room.
bool isRoomView(INativeView* view) {
  // The walk begins with the view itself, so the canvas, a card on it and anything deeper all
  // count. A null view gives false.
  for (; view; view = view->getParentView()) {
    NativeView* native = NativeView::from(view);
    if (native && unknownCast<RoomControl>(native->getUserControl())) return true;
  }
  return false;
}

RoomEditView::DropHandlerMaker dropHandlerMaker = nullptr;

// Touch gestures the canvas wants while a speaker is under the finger.
constexpr int32_t kGestureKindMask = 0x1F0000;
constexpr int32_t kGestureDrag = 0x10000;

}  // namespace

// A virtual call made in a constructor stops at this class, so this runs the version below even
// when a subclass is being built.
RoomEditView::RoomEditView(const Rect& size) : RoomControl(size) { nativeViewMade(); }

void RoomEditView::nativeViewMade() { SpeakerItemView::setStyleName(getNativeView(), kStyleName); }

// Centres the grid by splitting what is left over after whole steps. With steps of 40, padding 12
// and a canvas of 1010 x 630, offsetX is (1010 % 40) / 2 = 5 and offsetY is (630 % 40) / 2 + 12 =
// 27.
RoomGrid RoomEditView::gridFor(float gridX, float gridY, float paddingTop, int32_t width, int32_t height) {
  // A skin step that truncates to 0 or less is never used as a divisor.
  auto step = [](float metric) {
    // The bounds come before the cast because converting a float the integer cannot hold is
    // undefined. NaN fails both comparisons and becomes 0, so it ends as the default step, as does
    // 0.7, which truncates to 0.
    auto v = static_cast<int64_t>(metric > -1e9f && metric < 1e9f ? metric : 0.f);
    return v > 0 ? static_cast<int32_t>(v) : kDefaultGrid;
  };
  RoomGrid grid;
  grid.gridX = step(gridX);
  grid.gridY = step(gridY);
  // Unlike a step, the padding may be 0 or negative, as it is only added and never divides.
  auto pad = static_cast<int32_t>(paddingTop > -1e6f && paddingTop < 1e6f ? paddingTop : 0.f);
  grid.offsetX = (width % grid.gridX) / 2;
  grid.offsetY = (height % grid.gridY) / 2 + pad;
  return grid;
}

// Starts from nothing each time: the native children go first, then the references to their
// controls. Without a native view it returns early and leaves the lists as they were. Without a
// room it leaves an empty canvas.
void RoomEditView::rebuild() {
  NativeView* canvas = NativeView::from(getNativeView());
  if (!canvas) return;
  while (canvas->countChildren() > 0) canvas->removeView(NativeView::from(canvas->getChild(0)));
  groupViews_.clear();
  speakerViews_.clear();
  const Rect client = getClientRect();
  SpeakerRoom* room = getRoom();
  if (room) {
    // One component per placed speaker, shared by the layers of the groups.
    std::vector<ObjectReference<SpeakerPositionComponent>> components;
    const ObjectArray& groups = room->getGroups();
    for (int32_t g = 0; g < groups.count(); ++g) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(g));
      if (!group || group->getType() == kMasterGroup) continue;
      for (auto& position : group->collectPositions())
        components.push_back(makeObject<SpeakerPositionComponent>(position.get()));
    }
    VisualStyle style(getVisualStyle());
    // Worked out once per rebuild and copied into each layer, so all layers share one grid. A
    // later resize does not update these copies; the next rebuild does.
    const RoomGrid grid = gridFor(style.getMetric("gridX", kDefaultGrid), style.getMetric("gridY", kDefaultGrid),
                                  style.getMetric("paddingTop", 0), client.getWidth(), client.getHeight());
    for (int32_t g = 0; g < groups.count(); ++g) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(g));
      if (!group) continue;
      auto* layer = new SpeakerGroupView(client);
      // The hand-over leaves this function with a reference to the native view, which is released
      // once the parent has been given the view. Every early exit after this point has to release
      // what it already holds, as the failed speaker view does below.
      INativeView* layerView = UserControl::handOverNativeView(layer);
      if (!layerView) continue;
      layer->setGroup(group);
      layer->gridX = grid.gridX;
      layer->gridY = grid.gridY;
      layer->offsetX = grid.offsetX;
      layer->offsetY = grid.offsetY;
      groupViews_.emplace_back(layer);
      if (group->getType() != kMasterGroup) {
        for (auto& component : components) {
          auto* item = new SpeakerItemView(component.get());
          INativeView* itemView = UserControl::handOverNativeView(item);
          if (!itemView) continue;
          Rect frame;
          itemView->getSize(frame);
          auto* speaker = new SpeakerView(frame);
          INativeView* speakerView = UserControl::handOverNativeView(speaker);
          if (!speakerView) {
            itemView->release();
            continue;
          }
          speaker->bind(component.get(), room);
          speakerViews_.emplace_back(speaker);
          // The item's native view goes inside the speaker view, and that one inside the layer, so
          // moving the speaker view moves the item with it.
          NativeView::from(speakerView)->addView(NativeView::from(itemView));
          itemView->release();
          SpeakerPosition* position = component->getPosition();
          // Shifts the item's natural frame by the stored location and keeps its size: a frame of
          // 0, 0, 100, 60 at location 200, 80 becomes 200, 80, 300, 140.
          speakerView->setSize(Rect{frame.left + position->getLocationX(), frame.top + position->getLocationY(),
                                    frame.right + position->getLocationX(), frame.bottom + position->getLocationY()});
          NativeView::from(layerView)->addView(NativeView::from(speakerView));
          speakerView->release();
        }
      }
      // A layer never gets smaller than the canvas it covers.
      NativeView::from(layerView)->setSizeLimits(Point{client.getWidth(), client.getHeight()});
      canvas->addView(NativeView::from(layerView));
      layerView->release();
    }
  }
  // Also reached without a room, so the canvas is drawn again after its views were taken away.
  invalidate();
}

// Compares p with the frames directly, so p has to be in the canvas's coordinates. Speakers appear
// once per layer and frames may overlap; the view built earliest wins.
SpeakerPosition* RoomEditView::positionAt(Point p) const {
  for (const auto& view : speakerViews_) {
    INativeView* native = view->getNativeView();
    if (!native) continue;
    Rect frame;
    native->getSize(frame);
    if (frame.pointInside(p) && view->getComponent()) return view->getComponent()->getPosition();
  }
  return nullptr;
}

// Matches by object identity, not by speaker id. Positions whose speaker is absent cannot match,
// since a null item is turned away first.
SpeakerPosition* RoomEditView::positionOfItem(const SpeakerNetworkItem* item) const {
  SpeakerRoom* room = getRoom();
  if (!room || !item) return nullptr;
  const ObjectArray& groups = room->getGroups();
  for (int32_t g = 0; g < groups.count(); ++g) {
    auto* group = static_cast<SpeakerGroup*>(groups.at(g));
    const ObjectArray& positions = group->getPositions();
    for (int32_t i = 0; i < positions.count(); ++i) {
      auto* position = static_cast<SpeakerPosition*>(positions.at(i));
      if (position && position->getSpeaker() == item) return position;
    }
  }
  return nullptr;
}

// True means that a drag was run, whatever came of it, so the callers treat the input as used.
// False lets them pass it on.
bool RoomEditView::startDrag(SpeakerPosition* position) {
  SpeakerRoom* room = getRoom();
  if (!room || !position || room->isLocked()) return false;
  auto operation = createGuiObject<IDragOperation>(IDragOperation::kClassId);
  if (!operation) return false;
  // What is dragged stays alive through the drag even if a drop removes it.
  ObjectReference<SpeakerPosition> held(position);
  ObjectReference<SpeakerNetworkItem> item(position->getSpeaker());
  operation->setSource(getNativeView());
  if (item) {
    operation->addItem(item->asUnknown());
    operation->setIcon(item->getIcon());
    operation->setBackColor(VisualStyle(getVisualStyle()).getBackColor());
  } else {
    operation->addItem(held->asUnknown());
  }
  const DropResult result = operation->run();
  // Only a live speaker released outside every room canvas leaves the
  // venue: a canceled drag, or a drop a room refused, keeps it where it was.
  if (result == DropResult::kNone && item && operation->getEnding() == IDragOperation::kOutside &&
      !isRoomView(operation->getReleaseView())) {
    const String speakerID = item->getSpeakerId();
    SpeakerRoomEditor(room).removeSpeakerFromVenue(speakerID);
  }
  return true;
}

// The flag is stored before the signal, so an observer that asks for "swapping" in response reads
// the new value. Setting the same state again signals nothing.
void RoomEditView::setSwapping(bool state) {
  if (swapping_ == state) return;
  swapping_ = state;
  Message message(CString("propertyChanged"));
  signal(message);
}

bool RoomEditView::getProperty(Variant& value, const CString& name) {
  if (name == "swapping") {
    value = swapping_;
    return true;
  }
  if (name == "compatibleDrop") {
    value = compatibleDrop_;
    return true;
  }
  return RoomControl::getProperty(value, name);
}

void RoomEditView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  SpeakerRoom* room = getRoom();
  if (!g || !room) return;
  IParameter* viewNetwork = room->getParams().findParameterByTag(SpeakerRoom::kViewNetwork);
  Variant on;
  // The hint needs the parameter to exist and be non-zero and the room to have no positions;
  // otherwise nothing is drawn here and the child views make up the picture.
  if (!viewNetwork || viewNetwork->getValue(on).asInt() == 0 || room->countPositions() != 0) return;
  VisualStyle style(getVisualStyle());
  Rect client = getClientRect();
  // With an inset of 40, a client area of 0, 0, 500, 300 gives a box of 40, 40, 460, 260.
  Rect hint{client.left + kHintInset, client.top + kHintInset, client.right - kHintInset, client.bottom - kHintInset};
  g->frameRect(hint, Pen(style.getTextColor(), 2.f));
  g->drawTextBox(hint, kEmptyHint, style.getTextFont(), style.getTextBrush(), 0);
}

void RoomEditView::onSize(const Point& size) {
  RoomControl::onSize(size);
  // The canvas fills at least the room its parent (a scroll view) leaves
  // it; the parent scrolls what goes beyond.
  NativeView* self = NativeView::from(getNativeView());
  if (INativeView* parent = self ? self->getParentView() : nullptr) {
    Rect area, frame;
    parent->getSize(area);
    self->getSize(frame);
    // The space is measured from the canvas's own corner: in a parent 800 wide, a canvas starting
    // at 20 gets a minimum width of 780. One starting beyond the parent's edge gets 0 instead of a
    // negative limit.
    self->setSizeLimits(Point{std::max(0, area.getWidth() - frame.left), std::max(0, area.getHeight() - frame.top)});
  }
  // The layers span the canvas, and never get smaller than it.
  const Rect client = getClientRect();
  for (auto& layer : groupViews_)
    if (NativeView* view = NativeView::from(layer->getNativeView())) {
      // The limit moves before the size, because the previous one may be larger than the new
      // client area.
      view->setSizeLimits(Point{client.getWidth(), client.getHeight()});
      view->setSize(client);
    }
  invalidate();
}

bool RoomEditView::onMouseDown(const MouseEvent& event) {
  if (RoomControl::onMouseDown(event)) return true;
  SpeakerPosition* position = positionAt(event.where);
  // The position is looked up first, so a press on empty canvas never enters drag detection. A
  // press that does not turn into a drag returns false and stays unhandled.
  if (!position || !DragOperation::detectDrag(getNativeView(), event)) return false;
  return startDrag(position);
}

bool RoomEditView::onGesture(const GestureEvent& event) {
  // Only the low three bits are compared, so a state of 11 counts as 3. A drag gesture in another
  // state, off a speaker or refused by startDrag goes to the base class.
  const int32_t state = event.state & 7;
  if ((event.gestureCode & kGestureKindMask) == kGestureDrag && (state == 0 || state == 3)) {
    if (SpeakerPosition* position = positionAt(event.where))
      if (startDrag(position)) return true;
  }
  return RoomControl::onGesture(event);
}

ITouchHandler* RoomEditView::createTouchHandler(const TouchEvent& event) {
  SpeakerRoom* room = getRoom();
  const TouchInfo* touch = event.findTouch();
  if (!room || room->isLocked() || !touch || !nativeView) return nullptr;
  Point where = touch->where;
  // Converts the point in place from window to view coordinates, which positionAt expects. Testing
  // the raw touch point would pick the wrong speaker whenever the canvas is not at the window's
  // origin.
  nativeView->windowToView(where);
  // Without a speaker under the finger no handler is made, so this canvas claims no gestures
  // there.
  if (!positionAt(where)) return nullptr;
  auto* handler = new (std::nothrow) UserControl::GestureHandler(this);
  if (!handler) return nullptr;
  handler->addRequiredGesture(3, 0);
  handler->addRequiredGesture(0x200000, 2);
  handler->addRequiredGesture(0x400000, 2);
  return handler;
}

// The pointer is read anew for each drag, so a change also reaches canvases that already exist.
void RoomEditView::setDropHandlerMaker(DropHandlerMaker maker) { dropHandlerMaker = maker; }

NativeView* RoomEditView::makeForm() {
  return NativeView::from(UserControl::handOverNativeView(new (std::nothrow) RoomEditView(Rect{})));
}

IDragHandler* RoomEditView::createDragHandler(const DragEvent& event) {
  return dropHandlerMaker ? dropHandlerMaker(this, event.session) : nullptr;
}
