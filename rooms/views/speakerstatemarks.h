#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "platform/gui/graphics/color.h"
#include "platform/guivalues/rect.h"

class IGraphics;
class IObserver;
class IParameter;
class SpeakerComponent;

/// A speaker's state at a glance, as small marks drawn on its list row and
/// its room tile: "M" while its input is muted, "S" while it is soloed, "L"
/// while the device reports its limiter at work ("limit"), and a grey "not
/// found" mark while no live speaker stands behind the row or tile.
///
/// Watches the speaker's own parameters for an observer, so the view that
/// draws the marks hears "changed" from them and draws again at once: no
/// polling. Holds one reference to each watched parameter (a parameter may
/// outlive its speaker); the observer is lent and must outlive the watch.
/// GUI thread only.
class SpeakerStateMarks {
 public:
  struct State {
    bool muted = false;
    bool soloed = false;
    bool limiting = false;
    bool absent = true;
  };
  static constexpr uint32_t kMuteColor = Color::make(0xD8, 0x2F, 0x2F);
  static constexpr uint32_t kSoloColor = Color::make(0xF0, 0xC0, 0x1C);
  static constexpr uint32_t kLimitColor = Color::make(0x9C, 0x4D, 0xDB);
  static constexpr uint32_t kAbsentColor = Color::make(0x8A, 0x8F, 0x96);
  /// The size of one letter mark; marks stand kGap apart.
  static constexpr int32_t kMarkWidth = 15;
  static constexpr int32_t kMarkHeight = 13;
  static constexpr int32_t kGap = 3;
  /// The widest row of marks (three letters; "not found" is narrower).
  static constexpr int32_t kWidth = 3 * kMarkWidth + 2 * kGap;

  /// Marks that tell observer (lent; null: nobody) of changes.
  explicit SpeakerStateMarks(IObserver* observer = nullptr);
  ~SpeakerStateMarks();
  SpeakerStateMarks(const SpeakerStateMarks&) = delete;
  SpeakerStateMarks& operator=(const SpeakerStateMarks&) = delete;

  /// Watches speaker's mute, solo and limit parameters (speaker lent; null:
  /// none, the marks read absent) instead of the ones watched so far.
  /// Nothing happens when speaker and its parameters are the ones watched.
  void watch(SpeakerComponent* speaker);
  /// The speaker watched (lent; it may have gone: only compared), or null.
  const SpeakerComponent* getWatched() const { return watched_; }
  /// The state of the watched speaker now.
  State getState() const;
  /// The state of speaker (lent; null: absent) now.
  static State stateOf(SpeakerComponent* speaker);

  /// Draws the marks of state from the left of area, centred in its
  /// height, as many as fit its width.
  static void draw(IGraphics& g, const Rect& area, const State& state);

 private:
  void unwatch();

  IObserver* observer_ = nullptr;              // lent
  const SpeakerComponent* watched_ = nullptr;  // only compared
  ObjectReference<IParameter> params_[3];      // mute, solo, limit
};
