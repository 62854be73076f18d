#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

class Variant;

/// Offered by the note formatters: turns a played note into the value the
/// formatter shows ("Media.MusicNote" and "Media.MusicKey": the note number;
/// "Media.MusicVelocity": the velocity; "Media.MusicMIDIVelocity": the
/// velocity in 1/127 steps).
class INoteValueSource : public IUnknown {
 public:
  static constexpr UID iid{0x3864E721, 0xC554, 0x4722, 0x98, 0x27, 0x22, 0x57, 0x96, 0x44, 0xA4, 0xA3};

  /// Replaces value with the value of the note; true.
  virtual bool makeValue(Variant& value, int32_t note, float velocity) const = 0;

 protected:
  ~INoteValueSource() = default;
};
