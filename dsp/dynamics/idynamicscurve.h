#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

/// A dynamics block (compressor, expander, limiter curve) as its curve
/// display reads and edits it. An index selects one of a triple (0 to 2);
/// levels are in dB, ratios as ratios. Operations on what the block does not
/// have change nothing and read their defaults.
class IDynamicsCurve : public IUnknown {
 public:
  static constexpr UID iid{0xFECE4FB3, 0x6FB7, 0x4ACC, 0xA6, 0x3E, 0x64, 0x9E, 0xE9, 0xD1, 0xAA, 0xB3};

  virtual void editGain(bool begin) = 0;
  virtual void editRatio(bool begin, int32_t index) = 0;
  virtual void editThreshold(bool begin, int32_t index) = 0;
  virtual void editKnee(bool begin) = 0;
  virtual void setGain(float value) = 0;
  virtual void setRatio(float value, int32_t index) = 0;
  virtual void setThreshold(float value, int32_t index) = 0;
  virtual void setKnee(float value) = 0;
  virtual float getGain(int32_t index) const = 0;
  virtual float getRatio(int32_t index) const = 0;
  virtual float getThreshold(int32_t index) const = 0;
  virtual float getKnee() const = 0;
  virtual bool isActive() const = 0;
  /// A DynamicsType.
  virtual int32_t getDynamicsType() const = 0;
  /// The live input level; -1000 when there is none.
  virtual float getInputLevel() const = 0;
  virtual bool hasCombinedHandle() const = 0;
  virtual bool hasGainHandle() const = 0;
  /// The range of the threshold a display lets the user drag; min and max
  /// stay untouched when there is none.
  virtual void getThresholdRange(float& min, float& max) const = 0;

 protected:
  ~IDynamicsCurve() = default;
};
