#pragma once

#include "platform/text/iunknown.h"

class SpeakerRoom;

/// What shows one room at a time: the canvas a venue gets from the view
/// factory for its active room. The venue aims it at each room it
/// activates; the model knows nothing more of the view.
class IRoomCanvas : public IUnknown {
 public:
  static constexpr UID iid{0x32A55FFB, 0xCF27, 0x4AF2, 0xBB, 0x18, 0xC0, 0x1B, 0x6C, 0x65, 0x51, 0xA9};

  /// Shows room (retained while shown; null shows none).
  virtual void setRoom(SpeakerRoom* room) = 0;

 protected:
  ~IRoomCanvas() = default;
};
