/*
 * Keeps band settings in a plain vector and answers the EQ display's interfaces from it. A
 * frequency or gain edit is stored, then signalled, and a display reads the result back through
 * the getters or as a curve computed over the same range that it is given for its axes. The other
 * band edits, the filters and the view registration are inert.
 */
#pragma once
// links: dsp
// The band model the EQ display benchmarks draw: fixed bands with the
// engine's curves, as the EQ component answers a display. A setter changes
// the band and tells the observers ("eqBandChanged"), as the component does
// when a drag sets a band's parameter.

#include <vector>

#include "core/object/object.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/curves/iviewcounter.h"
#include "dsp/eq/biquadsection.h"
#include "dsp/eq/eqbandsettings.h"
#include "dsp/eq/ieqbands.h"

class EqBenchBands : public Object, public IEqBands, public IViewCounter {
 public:
  // count must not be negative: the cast to size_t would turn -1 into a huge size.
  explicit EqBenchBands(int32_t count) : bands(static_cast<size_t>(count)) {
    range.minFreq = 20.f;
    range.maxFreq = 20000.f;
    range.minLevel = -15.f;
    range.maxLevel = 15.f;
  }
  tresult queryInterface(const UID& iid, void** out) override {
    if (provideInterface<IEqBands>(this, iid, out) || provideInterface<IViewCounter>(this, iid, out)) return kResultOk;
    return Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)

  bool has(int32_t b) const { return b >= 0 && b < countBands(); }
  int32_t countBands() const override { return static_cast<int32_t>(bands.size()); }
  // An index outside the vector gets a fixed fallback instead of a read past its end: with 3
  // bands, -1 and 3 both answer type 8.
  int32_t getBandType(int32_t b) const override { return has(b) ? bands[static_cast<size_t>(b)].type : 8; }
  float getBandFreq(int32_t b) const override { return has(b) ? bands[static_cast<size_t>(b)].freq : 20.f; }
  float getBandQ(int32_t b) const override { return has(b) ? bands[static_cast<size_t>(b)].q : 0.7f; }
  float getBandGain(int32_t b) const override { return has(b) ? bands[static_cast<size_t>(b)].gain : 0.f; }
  bool isBandActive(int32_t b) const override { return has(b); }
  int32_t getCurrentBand() const override { return current; }
  int32_t getSelectedBand() const override { return current; }
  bool getBandResponse(float* values, int32_t b, int32_t count) override {
    // For an unknown band the && stops before the computation, so values stays untouched.
    return has(b) && computeBandResponse(values, count, bands[static_cast<size_t>(b)], range.minFreq, range.maxFreq);
  }
  void setBandType(int32_t, int32_t) override {}
  void setBandFreq(int32_t b, float f) override {
    // The comma keeps both steps under the if. Storing comes first, so an observer that reads the
    // band while handling the message gets the new value; f is not clamped to range.
    if (has(b)) bands[static_cast<size_t>(b)].freq = f, bandChanged(b);
  }
  void setBandQ(int32_t, float) override {}
  void setBandGain(int32_t b, float g) override {
    if (has(b)) bands[static_cast<size_t>(b)].gain = g, bandChanged(b);
  }
  void setBandActive(int32_t, bool) override {}
  void editBand(int32_t, bool) override {}
  void bandEditDone(int32_t, int32_t) override {}
  // Stored unchecked and without a signal.
  void setCurrentBand(int32_t b) override { current = b; }
  int32_t countFilters() const override { return 0; }
  bool getFilterResponse(float*, int32_t, int32_t) override { return false; }
  const EqDisplayRange& getDisplayRange() const override { return range; }
  int32_t hasStickySelection() const override { return 0; }
  bool isBypassed() const override { return false; }
  void addView(IUnknown*) override {}
  void removeView(IUnknown*) override {}

  /// Tells the observers that band b changed, as an EQ component does.
  void bandChanged(int32_t b) {
    Message message{CString("eqBandChanged"), Variant(b)};
    signal(message);
  }

  // Writing here directly signals nothing; call bandChanged() afterwards.
  std::vector<EqBandSettings> bands;
  EqDisplayRange range;
  int32_t current = -1;
};
