#pragma once
// The GUI library's drag operation: a view that starts a drag makes one
// (through the plug-in manager), gives it what is dragged and runs it. The
// run is synchronous: it returns when the drag has ended, and tells how it
// ended. The operation is the drag object the views under the pointer see
// (its IDragSession).

#include <cstdint>

#include "platform/gui/views/idragsession.h"

class IImage;
class INativeView;

class IDragOperation : public IDragSession {
 public:
  static constexpr UID iid{0x243933EE, 0xB13A, 0x4053, 0x98, 0x64, 0x33, 0x2F, 0x58, 0x61, 0xB0, 0x82};
  /// The class made through the plug-in manager.
  static constexpr UID kClassId{0x5447ED24, 0x42CF, 0x43ED, 0x8A, 0x5B, 0xA9, 0x56, 0x4B, 0x93, 0xEA, 0x5F};

  /// How a drag ended.
  enum Ending : int32_t {
    kNotRun = 0,    ///< run has not ended yet
    kDropped = 1,   ///< released over a view that took the drop
    kRefused = 2,   ///< released over a view that has a drag handler, which refused it
    kOutside = 3,   ///< released where no view has a drag handler
    kCanceled = 4,  ///< the user (or the system) broke the drag off
  };

  /// The view the drag starts from (retained; null: none).
  virtual void setSource(INativeView* view) = 0;
  /// Adds a dragged item (retained; null is ignored).
  virtual void addItem(IUnknown* item) = 0;
  /// The picture that follows the pointer (retained; null: none) and its
  /// background colour.
  virtual void setIcon(IImage* icon) = 0;
  virtual void setBackColor(uint32_t color) = 0;
  /// Runs the drag until it ends. Answers the drop result the target set
  /// when a target took the drop, else DropResult::kNone (refused, released
  /// outside any target, or canceled: getEnding tells which).
  virtual DropResult run() = 0;
  virtual int32_t getEnding() const = 0;
  /// The view the pointer was over when the drag was released (lent; it
  /// lives as long as the operation), null when over none of ours or not
  /// released.
  virtual INativeView* getReleaseView() const = 0;

 protected:
  ~IDragOperation() = default;
};
