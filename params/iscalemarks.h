#pragma once
// The marks of a scale (fader scales, meter scales): kind 1 asks for the fine
// marks, any other kind for the coarse, labelled ones.

#include <cstdint>

#include "platform/text/iunknown.h"

class String;

class IScaleMarks : public IUnknown {
 public:
  static constexpr UID iid{0x32762611, 0x58F4, 0x4168, 0x80, 0xD7, 0xF2, 0x8C, 0x55, 0x3A, 0xD8, 0xAB};
  static constexpr int32_t kFineMarks = 1;

  /// The number of marks of the kind.
  virtual int32_t countMarks(int32_t kind) const = 0;
  /// The mark's position, and its label appended to *label when label is not
  /// null. False (nothing written) for an index outside 0..countMarks-1.
  virtual bool getMark(double& position, String* label, int32_t kind, int32_t index) const = 0;
  /// True when the mark is the 0 dB mark; false for an index outside
  /// 0..countMarks-1.
  virtual bool isUnityMark(int32_t kind, int32_t index) const = 0;

 protected:
  ~IScaleMarks() = default;
};
