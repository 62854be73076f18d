/*
 * Keeps an ordered set of speaker places and, as a Master, answers for a whole room.
 * collectPositions decides which places a group stands for; newPositionIterator and
 * containsPosition build on it, whereas findPosition, removal, replacement and storage work on the
 * group's own array. That array owns one reference per slot but does not take it on insertion, so
 * code that adds must retain or hand over a reference.
 */
#include "rooms/model/speakergroup.h"

#include <algorithm>

#include "core/attributes/attributes.h"
#include "core/containers/holdingiterator.h"
#include "core/storage/storage.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"

DEFINE_CLASS(SpeakerGroup, Object, "SpeakerGroup");

namespace {
// Indexed by the group type, so the order has to follow SpeakerGroupType from 0 to 3; getTypeTitle
// turns away 4 and negative values before indexing.
constexpr const char* kTypeTitles[] = {"Master", "Subs", "Mids", "Tops"};
}  // namespace

SpeakerGroup::SpeakerGroup(int32_t type) : title_(getTypeTitle(type)), type_(type) { positions_.setOwnsElements(true); }

SpeakerGroup::SpeakerGroup(const SpeakerGroup& other)
    : Object(other), title_(other.title_), type_(other.type_), room_(other.room_), positions_(other.positions_) {}

String SpeakerGroup::getTypeTitle(int32_t type) {
  if (type < kMasterGroup || type >= kCustomGroup) return String();
  return String(kTypeTitles[type]);
}

void SpeakerGroup::setTitle(const String& title) {
  if (type_ == kCustomGroup) title_ = title;
}

bool SpeakerGroup::addPosition(SpeakerPosition* position) {
  if (!position || !positions_.add(position)) return false;
  position->retain();  // the list's reference
  return true;
}

std::vector<ObjectReference<SpeakerPosition>> SpeakerGroup::collectPositions() const {
  std::vector<ObjectReference<SpeakerPosition>> out;
  auto addOwn = [&out](const SpeakerGroup& group) {
    for (int32_t i = 0, n = group.positions_.count(); i < n; ++i)
      out.emplace_back(static_cast<SpeakerPosition*>(group.positions_.at(i)));
  };
  // A room with Subs {A, B} and Tops {C} gives its Master A, B, C. Master groups are skipped, this
  // one included, so their own entries never appear; a Master without a room falls back to its own
  // array.
  if (type_ == kMasterGroup && room_) {
    const ObjectArray& groups = room_->getGroups();
    for (int32_t i = 0, n = groups.count(); i < n; ++i) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(i));
      if (group && group->type_ != kMasterGroup) addOwn(*group);
    }
  } else {
    addOwn(*this);
  }
  return out;
}

ObjectReference<Iterator> SpeakerGroup::newPositionIterator() const {
  auto snapshot = makeObject<ObjectArray>();
  snapshot->setOwnsElements(true);
  for (ObjectReference<SpeakerPosition>& p : collectPositions()) {
    // The reference passes to the array only after add succeeds; on failure p still owns it and
    // releases it.
    if (!snapshot->add(p.get())) return nullptr;
    p.detach();  // the snapshot's reference now
  }
  auto inner = adoptReference(snapshot->newIterator());
  if (!inner) return nullptr;
  return makeObject<HoldingIterator>(snapshot.get(), std::move(inner));
}

SpeakerPosition* SpeakerGroup::findPosition(const String& speakerID) const {
  for (int32_t i = 0, n = positions_.count(); i < n; ++i) {
    auto* p = static_cast<SpeakerPosition*>(positions_.at(i));
    if (p && p->getSpeakerID().compare(speakerID) == 0) return p;
  }
  return nullptr;
}

bool SpeakerGroup::containsPosition(const SpeakerPosition* position) const {
  if (!position) return false;
  for (const ObjectReference<SpeakerPosition>& p : collectPositions())
    if (p == position) return true;
  return false;
}

bool SpeakerGroup::removePosition(SpeakerPosition* position) {
  const int32_t index = position ? positions_.indexOf(position) : -1;
  if (index < 0) return false;
  // Taken out first, so the room's detach sees the group without it.
  auto removed = adoptReference(static_cast<SpeakerPosition*>(positions_.removeAt(index)));
  // The local reference keeps the position alive here, so its speaker can still be read after the
  // slot is gone.
  if (room_ && removed->getSpeaker()) room_->detachSpeaker(removed->getSpeaker());
  return true;
}

bool SpeakerGroup::replacePosition(SpeakerPosition* position) {
  if (!position) return false;
  bool replaced = false;
  for (int32_t i = 0; i < positions_.count(); ++i) {
    auto* current = static_cast<SpeakerPosition*>(positions_.at(i));
    if (!current || current == position || current->getSpeakerID().compare(position->getSpeakerID()) != 0) continue;
    // Every slot holds a reference of its own: two matching slots must not
    // share the caller's one reference.
    if (!positions_.insertAt(i, position)) return replaced;
    position->retain();
    auto old = adoptReference(static_cast<SpeakerPosition*>(positions_.removeAt(i + 1)));
    replaced = true;
    if (room_) room_->updateRoomState();
  }
  return replaced;
}

bool SpeakerGroup::save(Storage& storage) const {
  Attributes& a = storage.getAttributes();
  a.setInt("type", type_);
  if (type_ == kCustomGroup) a.setString("title", title_);
  return a.saveObjects("positions", &positions_);
}

bool SpeakerGroup::load(const Storage& storage) {
  Attributes& a = storage.getAttributes();
  // Clamped as 64 bits before narrowing, so a huge stored number cannot wrap into a valid type: 9
  // becomes 4 and -2 becomes 0.
  type_ = static_cast<int32_t>(std::clamp<int64_t>(a.getInt64("type"), kMasterGroup, kCustomGroup));
  title_ = type_ == kCustomGroup ? a.getString("title") : getTypeTitle(type_);
  positions_.removeAll();
  // A damaged entry loads what it can: the venue never fails as a whole.
  (void)a.loadObjects("positions", &positions_, &SpeakerPosition::kClassInfo);
  return true;
}
