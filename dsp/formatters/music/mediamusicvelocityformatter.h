#pragma once

#include "core/formatters/systempercentformatter.h"
#include "dsp/formatters/music/inotevaluesource.h"

/// "Media.MusicVelocity": a velocity 0..1 in whole percent ("50%"), the
/// framework's percent texts on the plain value. Also an INoteValueSource: a
/// played note gives its velocity.
class MediaMusicVelocityFormatter : public SystemPercentFormatter, public INoteValueSource {
 public:
  explicit MediaMusicVelocityFormatter(const char* name) : SystemPercentFormatter(name) {}

  /// INoteValueSource (retained), then the formatter's interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return SystemPercentFormatter::retain(); }
  int32_t release() override { return SystemPercentFormatter::release(); }

  /// 0: the plain value, not the normalised one.
  int32_t getFlags() const override { return 0; }

  /// The velocity as a double; true.
  bool makeValue(Variant& value, int32_t note, float velocity) const override;
};
