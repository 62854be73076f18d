#pragma once

#include <cstdint>

#include "dsp/crossover/icrossovercurvesource.h"
#include "dsp/crossover/xoverband.h"
#include "dsp/curves/eqdisplayrange.h"
#include "remote/components/remotecomponent.h"

/// The mirrored crossover or high-pass/low-pass block of a speaker. Its class
/// data names up to two bands, band 0 the high-pass and band 1 the low-pass,
/// each with a frequency, a filter type (a list whose entries read like
/// "Butterworth 12 dB") and an on switch; the entries of each type list are
/// turned into filter codes. Every change of one of its parameters signals
/// "curveChanged".
///
/// Class data keys: "displayRange" {"minFreq", "maxFreq", "minLevel",
/// "maxLevel"}; "bands": objects naming "freq", "type" and "active" (the
/// first two objects count). A type list holds at most kMaxTypes entries.
///
/// Owns what RemoteComponent owns; the band parameters are lent from its own
/// container. GUI thread only.
class XOverComponent : public RemoteComponent, public ICrossoverCurveSource {
  DECLARE_CLASS(XOverComponent, RemoteComponent)
 public:
  static constexpr int32_t kBandCount = 2;
  static constexpr int32_t kMaxTypes = 256;

  /// No bands, display range all 0.
  XOverComponent() = default;
  /// A copy of the RemoteComponent part, the display range and both bands
  /// with their code lists; the bands name the copy's own parameters.
  XOverComponent(const XOverComponent& other);

  /// ICrossoverCurveSource (retained), then as RemoteComponent.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return RemoteComponent::retain(); }
  int32_t release() override { return RemoteComponent::release(); }

  // --- UniversalComponent ---
  /// Reads the display range and binds the bands (see the class comment),
  /// then builds each band's code list: for every value of its type list,
  /// the entry's text followed by "HighPass" (band 0) or "LowPass" (band 1)
  /// through XOverFilterCode::parse.
  void setClassData(const Attributes& data) override;

  // --- ICrossoverCurveSource ---
  const EqDisplayRange& getDisplayRange() const override { return displayRange_; }
  float getBandFreq(int32_t band) const override;
  /// The type parameter's value indexes the band's code list; 0 outside it
  /// or without a type parameter.
  int32_t getBandFilterCode(int32_t band) const override;
  bool isBandActive(int32_t band) const override;
  bool getBandResponse(float* values, int32_t band, int32_t count) override;

  /// The code list of band (lent; empty for another index).
  const Core::Vector<int32_t>& getBandCodes(int32_t band) const;

  // --- Object ---
  /// Every "changed" signals "curveChanged"; a change of a band's type
  /// parameter (its entries may have changed) first builds the band's code
  /// list again.
  void notify(ISubject* subject, IMessage& message) override;

  // --- IComponent ---
  /// Sets the notify-controller flag on every own parameter, builds the code
  /// lists again, then initialises as Component.
  tresult initialize(IUnknown* context) override;

 private:
  const XOverBand* bandAt(int32_t band) const;
  void bindParameters();
  void buildCodes(int32_t band);

  EqDisplayRange displayRange_;
  XOverBand bands_[kBandCount];
};
