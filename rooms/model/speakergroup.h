#pragma once

#include <cstdint>
#include <vector>

#include "core/containers/objectarray.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"

class Iterator;
class SpeakerPosition;
class SpeakerRoom;

/// The kinds of group a room divides its speakers into.
enum SpeakerGroupType : int32_t {
  kMasterGroup = 0,  ///< every position of the room's other groups
  kSubsGroup = 1,
  kMidsGroup = 2,
  kTopsGroup = 3,
  kCustomGroup = 4,  ///< titled by the user
};

/// One group of a room: its type, its title and the ordered places of its
/// speakers. A Master group that belongs to a room stands for all other
/// groups of that room: its iteration yields their positions, never its own
/// (which are only carried through load and save).
///
/// Owns its positions (one reference per slot). The room is a plain back
/// link, set by the room that owns the group; null until then. GUI thread
/// only.
class SpeakerGroup : public Object {
  DECLARE_CLASS(SpeakerGroup, Object)
 public:
  static constexpr int32_t kPositionGrowthStep = 10;

  /// A custom group with an empty title (the class factory).
  SpeakerGroup() : SpeakerGroup(kCustomGroup) {}
  /// A group of type with the type's title, no room and no positions.
  explicit SpeakerGroup(int32_t type);
  /// The same type, title and room link, with a clone of every position.
  SpeakerGroup(const SpeakerGroup& other);

  /// "Master", "Subs", "Mids", "Tops" for 0..3; the empty text for any other
  /// type (a custom group's title is its own).
  static String getTypeTitle(int32_t type);

  int32_t getType() const { return type_; }
  const String& getTitle() const { return title_; }
  /// Only a custom group takes a title of its own; the others keep their
  /// type's.
  void setTitle(const String& title);

  /// The owning room (lent), or null.
  SpeakerRoom* getRoom() const { return room_; }
  void setRoom(SpeakerRoom* room) { room_ = room; }

  /// The group's own positions (owning; lent).
  const ObjectArray& getPositions() const { return positions_; }
  /// Appends position (retained). False for null or when the list cannot
  /// grow.
  [[nodiscard]] bool addPosition(SpeakerPosition* position);

  /// A new iterator over a snapshot of the positions the group stands for
  /// (each retained while the iterator lives): for a Master group with a
  /// room the positions of every other non-Master group in room order, else
  /// the group's own. Null when memory runs out.
  [[nodiscard]] ObjectReference<Iterator> newPositionIterator() const;
  /// The same sequence as newPositionIterator, each position retained.
  std::vector<ObjectReference<SpeakerPosition>> collectPositions() const;

  /// The first own position whose speaker id equals speakerID exactly
  /// (lent), or null.
  SpeakerPosition* findPosition(const String& speakerID) const;
  /// True when the group's iteration yields position.
  bool containsPosition(const SpeakerPosition* position) const;
  /// Takes position out of the own positions (the room first detaches its
  /// live speaker) and releases it. False when it was not there.
  bool removePosition(SpeakerPosition* position);
  /// Puts position in the place of every own position with the same speaker
  /// id; each replaced slot holds a reference of its own to position (the
  /// caller keeps its reference). The room's state is refreshed after each
  /// replacement. True when at least one was replaced.
  bool replacePosition(SpeakerPosition* position);

  /// "type", "title" (custom groups only) and "positions" (the own ones).
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Type clamped to 0..4 (missing: Master), title, positions. Always true.
  [[nodiscard]] bool load(const Storage& storage) override;

 private:
  String title_;
  int32_t type_ = kCustomGroup;
  SpeakerRoom* room_ = nullptr;
  ObjectArray positions_{kPositionGrowthStep};
};
