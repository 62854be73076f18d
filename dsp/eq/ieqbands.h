#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

struct EqDisplayRange;

/// The bands and filters of an EQ block as its curve displays see them.
/// Band and filter indices outside the component's tables answer the
/// defaults (or false) and change nothing.
class IEqBands : public IUnknown {
 public:
  static constexpr UID iid{0x9C2C107B, 0xCBE8, 0x4CEE, 0x92, 0x01, 0xF2, 0x28, 0xF4, 0x0C, 0x39, 0xCC};

  virtual int32_t countBands() const = 0;
  /// The band's type code (see BiquadSection).
  virtual int32_t getBandType(int32_t band) const = 0;
  /// Hz.
  virtual float getBandFreq(int32_t band) const = 0;
  virtual float getBandQ(int32_t band) const = 0;
  /// dB.
  virtual float getBandGain(int32_t band) const = 0;
  virtual bool isBandActive(int32_t band) const = 0;
  /// The band being edited or selected, -1 for none.
  virtual int32_t getCurrentBand() const = 0;
  /// The band a control selected (the value of "currentBand").
  virtual int32_t getSelectedBand() const = 0;
  /// Writes count dB values, from the display range's minFreq to maxFreq,
  /// into values (the caller's buffer); false when nothing was written.
  virtual bool getBandResponse(float* values, int32_t band, int32_t count) = 0;
  virtual void setBandType(int32_t band, int32_t type) = 0;
  virtual void setBandFreq(int32_t band, float freq) = 0;
  virtual void setBandQ(int32_t band, float q) = 0;
  virtual void setBandGain(int32_t band, float gain) = 0;
  virtual void setBandActive(int32_t band, bool active) = 0;
  /// Begins (true) or ends (false) a user edit of the band's gain, freq and q.
  virtual void editBand(int32_t band, bool begin) = 0;
  virtual void bandEditDone(int32_t band, int32_t flag) = 0;
  virtual void setCurrentBand(int32_t band) = 0;
  virtual int32_t countFilters() const = 0;
  /// As getBandResponse, for a filter; false for a filter that is not active.
  virtual bool getFilterResponse(float* values, int32_t filter, int32_t count) = 0;
  /// Lent; lives as long as the component.
  virtual const EqDisplayRange& getDisplayRange() const = 0;
  /// 0 when hovering a band may make it current.
  virtual int32_t hasStickySelection() const = 0;
  /// True when the switch of all bands is off.
  virtual bool isBypassed() const = 0;

 protected:
  ~IEqBands() = default;
};
