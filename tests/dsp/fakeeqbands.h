/*
 * Keeps an EQ's whole state in public fields that a test writes and reads directly. Getters look a
 * band up through has() and at(); the setters that log add their text entry first and then change
 * the vectors. No setter sends a message, so a test that wants observers to react calls
 * bandChanged() or currentChanged() itself. Curves are computed anew on each request from the
 * band's settings and range. bands, active and responses must keep the same length, because has()
 * checks against bands alone.
 */
#pragma once
// An EQ band model for display tests and benchmarks: bands the test sets,
// curves from the response engine, and a log of what a display asks it to
// change.

#include <string>
#include <vector>

#include "core/object/object.h"
#include "core/signals/message.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/curves/iviewcounter.h"
#include "dsp/eq/biquadsection.h"
#include "dsp/eq/eqbandsettings.h"
#include "dsp/eq/eqbandtype.h"
#include "dsp/eq/ieqbands.h"

class FakeEqBands : public Object, public IEqBands, public IViewCounter {
 public:
  /// count bands, all Peaking at 1 kHz, q 0.71, 0 dB, on; 20 Hz to 20 kHz,
  /// -15 to +15 dB.
  explicit FakeEqBands(int32_t count = 8)
      : bands(static_cast<size_t>(count), EqBandSettings{EqBandType::kPeaking, 0.71f, 1000.f, 0.f}),
        active(static_cast<size_t>(count), true),
        responses(static_cast<size_t>(count), 0) {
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
  // Does no range check: a negative b would turn into a huge index, so callers test has(b) first.
  const EqBandSettings& at(int32_t b) const { return bands[static_cast<size_t>(b)]; }

  int32_t countBands() const override { return static_cast<int32_t>(bands.size()); }
  // An index without a band gets fixed fallbacks here and in the next getters instead of a read
  // past the vector. With the default 8 bands, b = -1 and b = 8 both give type 8, 20 Hz, q 0.7 and
  // 0 dB.
  int32_t getBandType(int32_t b) const override { return has(b) ? at(b).type : 8; }
  float getBandFreq(int32_t b) const override { return has(b) ? at(b).freq : 20.f; }
  float getBandQ(int32_t b) const override { return has(b) ? at(b).q : 0.7f; }
  float getBandGain(int32_t b) const override { return has(b) ? at(b).gain : 0.f; }
  bool isBandActive(int32_t b) const override { return has(b) && active[static_cast<size_t>(b)]; }
  int32_t getCurrentBand() const override { return current; }
  int32_t getSelectedBand() const override { return selected; }
  bool getBandResponse(float* values, int32_t b, int32_t count) override {
    if (!has(b)) return false;
    // Counted before the computation, so a request that then fails still counts; one for a band
    // that does not exist does not. The active flag plays no part here, so callers leave inactive
    // bands out themselves.
    ++responses[static_cast<size_t>(b)];
    return computeBandResponse(values, count, at(b), range.minFreq, range.maxFreq);
  }
  void setBandType(int32_t, int32_t) override {}
  void setBandFreq(int32_t b, float v) override {
    // Logged ahead of the range check, here and in the setters below, so a call with a bad index
    // still shows in the log.
    log.push_back("freq " + std::to_string(b));
    if (has(b)) bands[static_cast<size_t>(b)].freq = v;
  }
  void setBandQ(int32_t b, float v) override {
    log.push_back("q " + std::to_string(b));
    if (has(b)) bands[static_cast<size_t>(b)].q = v;
  }
  void setBandGain(int32_t b, float v) override {
    log.push_back("gain " + std::to_string(b));
    if (has(b)) bands[static_cast<size_t>(b)].gain = v;
  }
  void setBandActive(int32_t b, bool on) override {
    log.push_back(std::string(on ? "on " : "off ") + std::to_string(b));
    if (has(b)) active[static_cast<size_t>(b)] = on;
  }
  void editBand(int32_t b, bool begin) override { log.push_back((begin ? "+edit " : "-edit ") + std::to_string(b)); }
  void bandEditDone(int32_t, int32_t) override {}
  void setCurrentBand(int32_t b) override {
    log.push_back("current " + std::to_string(b));
    // Stored unchecked, so -1 can be set again to mean no band.
    current = b;
  }
  int32_t countFilters() const override { return 0; }
  bool getFilterResponse(float*, int32_t, int32_t) override { return false; }
  const EqDisplayRange& getDisplayRange() const override { return range; }
  int32_t hasStickySelection() const override { return sticky; }
  bool isBypassed() const override { return bypassed; }

  void addView(IUnknown*) override { ++views; }
  void removeView(IUnknown*) override { --views; }

  /// Tells the observers that band b changed, as an EQ component does.
  void bandChanged(int32_t b) {
    Message message{CString("eqBandChanged"), Variant(b)};
    signal(message);
  }
  void currentChanged() {
    Message message{CString("eqCurrentChanged")};
    signal(message);
  }
  /// How many entries of the log start with prefix.
  int logged(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 matches only at the start of the entry. The match is by prefix: "freq
    // 1" counts "freq 1" and also "freq 12".
    for (const std::string& entry : log) n += entry.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::vector<EqBandSettings> bands;
  std::vector<bool> active;
  std::vector<int> responses;  ///< getBandResponse calls per band
  std::vector<std::string> log;
  EqDisplayRange range;
  int32_t current = -1;
  int32_t selected = -1;
  int32_t sticky = 0;
  bool bypassed = false;
  // Back at 0 once every addView has had its removeView; the views themselves are not kept.
  int views = 0;
};
