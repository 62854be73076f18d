#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

struct SpectrumFrame;
struct SpectrumSettings;

/// A source of spectrum frames that an EQ display asks its component for.
/// When a component answers it, the display draws the source's spectrum or
/// waterfall behind its curves; the components of this system answer none.
class ISpectrumSource : public IUnknown {
 public:
  static constexpr UID iid{0xBDF50C7E, 0x5A75, 0x4077, 0x9C, 0x45, 0xAC, 0xB6, 0xF5, 0x2C, 0x49, 0xD1};

  /// True while the source delivers frames.
  virtual bool isOn() const = 0;
  /// True when a second frame (for a comparison) is available.
  virtual bool hasSecondFrame() const = 0;
  /// 0 shows nothing; 2 also shows the second frame; 7 and above are the
  /// modes whose frames are only drawn when flagged new.
  virtual int32_t getMode() const = 0;
  /// Fills frame (arrays lent by the source until the next call) with the
  /// current frame (which 0) or the second frame (which 1); isNew tells
  /// whether the frame changed since it was last asked for. False when there
  /// is no such frame.
  virtual bool getFrame(SpectrumFrame& frame, bool& isNew, int32_t which) = 0;
  /// Fills settings with the source's configuration; false leaves what the
  /// source does not know.
  virtual bool getConfig(SpectrumSettings& settings) = 0;
  /// The logical pixels a waterfall moves per frame.
  virtual int32_t getLineStep() const = 0;
  /// The rate the spectrum is computed at, in Hz.
  virtual float getSampleRate() const = 0;
  /// 1 while a display shows the source, 0 when none does any more.
  virtual void enable(int32_t on) = 0;

 protected:
  ~ISpectrumSource() = default;
};
