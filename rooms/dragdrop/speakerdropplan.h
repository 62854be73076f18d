#pragma once

/// What a drop of one dragged object on the room canvas does, decided from
/// the facts around it. A pure function; the drag handler carries it out.
class SpeakerDropPlan {
 public:
  /// The facts of one drop.
  struct Facts {
    bool hasTargetGroup = false;  ///< a group view under the drop with a group
    bool insideRoom = false;      ///< the drop point lies in the room area
    bool compatible = true;       ///< subwoofers and full-range speakers not mixed
    bool swapping = false;        ///< the drag stood on another placed speaker
    bool hasDraggedPosition = false;
    bool positionAtDropPoint = false;
    bool isNetworkItem = false;      ///< a live speaker (else an absent speaker's position)
    bool absentAtDropPoint = false;  ///< the speaker placed at the drop point is absent
    bool roomHoldsSpeaker = false;   ///< a position of the room already holds the item's speaker
  };

  /// What is done, in this order.
  enum Placement {
    kNone = 0,  ///< nothing is placed
    kSwap,      ///< the dragged position and the one at the drop point exchange places
    kReplace,   ///< a new position takes the place of the room's positions of the speaker
    kMove,      ///< the position moves into the target group at the drop point
  };

  bool accepted = false;      ///< the drop is taken (false: refused, nothing changes)
  bool removeAbsent = false;  ///< the absent speaker at the drop point leaves the venue first
  bool newPosition = false;   ///< a new position is made for the dropped live speaker
  bool stop = false;          ///< no further dragged object is processed
  Placement placement = kNone;

  static SpeakerDropPlan decide(const Facts& facts);
};
