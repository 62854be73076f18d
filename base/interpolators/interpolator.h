#pragma once

namespace Core {

/**
 * Maps a normalised position 0..1 to a value in [min, max] and back, in
 * single precision. The base maps both ways unchanged.
 *
 * Interpolators are plain polymorphic objects: whoever creates one owns it
 * and deletes it through the virtual destructor.
 */
class Interpolator {
 public:
  Interpolator() noexcept = default;
  Interpolator(float min, float max, float factor) noexcept : min(min), max(max), factor(factor) {}
  virtual ~Interpolator() = default;

  /** Stores the range and the kind's shape factor. */
  virtual void setRange(float min, float max, float factor);

  /** Position to value. */
  virtual float getValue(float normalized) const;

  /** Value to position. */
  virtual float getNormalized(float value) const;

  float getMin() const noexcept { return min; }
  float getMax() const noexcept { return max; }
  float getFactor() const noexcept { return factor; }

  /** The class name under which a list created this object, or null (lent). */
  const char* getName() const noexcept { return name; }
  /** name: lent, must outlive the interpolator (a registered class name). */
  void setName(const char* text) noexcept { name = text; }

 protected:
  float min = 0.f;
  float max = 1.f;
  float factor = 1.f;
  const char* name = nullptr;

  /** 0 below 0, else the smaller of x and 1. */
  static float clamp01(float x) noexcept { return x < 0.f ? 0.f : (x < 1.f ? x : 1.f); }
  /** min below min, else the smaller of v and max. */
  float clampValue(float v) const noexcept { return v < min ? min : (v < max ? v : max); }
  float span() const noexcept { return max - min; }
};

}  // namespace Core
