#pragma once

#include <cstdint>
#include <vector>

#include "base/containers/vector.h"
#include "core/text/string.h"
#include "dsp/curves/curveviewmaker.h"
#include "dsp/curves/eqdisplayrange.h"
#include "dsp/curves/iviewcounter.h"
#include "dsp/eq/eqbandbinding.h"
#include "dsp/eq/eqbandsettings.h"
#include "dsp/eq/eqfilterbinding.h"
#include "dsp/eq/ieqbandcurve.h"
#include "dsp/eq/ieqbands.h"
#include "remote/components/remotecomponent.h"

/// The mirrored EQ block of a speaker. Its parameters are the device's; its
/// class data says which of them are the type, gain, q, frequency and on
/// switch of each band (and which filters of other components its curves
/// show). On top it keeps a current band with four alias parameters that
/// stand for that band's parameters, computes band and filter curves, makes
/// the EQ curve displays by name, and tells attached displays when a band, a
/// filter or the current band changes.
///
/// Parameters of its own, added by the constructor: "selectedType",
/// "selectedFreq", "selectedGain", "selectedQ" (aliases, tags 'AlTy', 'AlFq',
/// 'AlGn', 'AlQf') and "currentBand" (integer, tag 'CBnd', never sent to the
/// device).
///
/// Class data keys: "numBands" (at most kMaxBands), "displayRange",
/// "defaults" {"type", "q", "freq", "gain"}, "bands" (objects naming
/// "type", "gain", "q", "freq", "active"), "biquads" (type names, in the
/// order of the type parameters' values), "active" (the switch of all
/// bands), "numFilters" (at most kMaxFilters), "filterDefaults", "filters"
/// (objects with "type" and the paths "freq" and "active"). Missing or
/// mistyped keys never fail: counts default to 0, types to LowShelf, names
/// that find nothing to no parameter, and every query then answers the
/// defaults.
///
/// Owns what RemoteComponent owns; while initialised, one reference to each
/// filter parameter it observes. The band parameters and the switch are
/// lent from its own container. GUI thread only.
class EQComponent : public RemoteComponent, public IEqBands, public IViewCounter, public IEqBandCurve {
  DECLARE_CLASS(EQComponent, RemoteComponent)
 public:
  static constexpr int32_t kMaxBands = 256;
  static constexpr int32_t kMaxFilters = 256;
  static constexpr int32_t kTagSelectedType = 0x416C5479;  // 'AlTy'
  static constexpr int32_t kTagSelectedFreq = 0x416C4671;  // 'AlFq'
  static constexpr int32_t kTagSelectedGain = 0x416C476E;  // 'AlGn'
  static constexpr int32_t kTagSelectedQ = 0x416C5166;     // 'AlQf'
  static constexpr int32_t kTagCurrentBand = 0x43426E64;   // 'CBnd'

  /// No bands, no filters; band and filter defaults LowShelf, q 0.7, 20 Hz,
  /// 0 dB; display range all 0; current band 0; no display attached.
  EQComponent();
  /// A copy of the RemoteComponent part (parameters included), the defaults,
  /// the type list, the display range and the current band. Its bindings
  /// name the copy's own parameters (looked up again by name); its filters
  /// keep their paths and are resolved when it is initialised; no display
  /// shows it yet.
  EQComponent(const EQComponent& other);
  /// Stops observing and releases the filter parameters.
  ~EQComponent() override;

  /// IEqBands, IViewCounter and IEqBandCurve (retained), then as
  /// RemoteComponent.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return RemoteComponent::retain(); }
  int32_t release() override { return RemoteComponent::release(); }

  /// Installs what makes the views "CurveDisplay", "CurveDisplayTransparent",
  /// "CurveMicroDisplay" and "CurveSelectDisplay" (null: none are made).
  static void setViewMaker(CurveViewMaker maker);

  // --- UniversalComponent ---
  /// Reads the band layout (see the class comment). Called by the builder
  /// once the parameters exist; a later call starts from empty tables again.
  void setClassData(const Attributes& data) override;

  // --- IEqBands ---
  int32_t countBands() const override { return bands_.count(); }
  /// The type its entry's text names (EqBandType::fromEntry), else the
  /// type parameter's value indexes the type list (0 for an index outside
  /// it); the default type without a type parameter.
  int32_t getBandType(int32_t band) const override;
  float getBandFreq(int32_t band) const override;
  float getBandQ(int32_t band) const override;
  float getBandGain(int32_t band) const override;
  bool isBandActive(int32_t band) const override;
  int32_t getCurrentBand() const override { return currentBand_; }
  int32_t getSelectedBand() const override;
  /// The band's curve over the display range, its gain drawn even when it is
  /// off. False for a band outside the table.
  bool getBandResponse(float* values, int32_t band, int32_t count) override;
  /// Selects the position of type in the type list; a type the list does not
  /// hold changes nothing (position 0 would be another filter type on the
  /// device). Setters change only parameters that exist, are enabled and not
  /// read-only, with update (so the value goes to the device); values that
  /// are not finite change nothing. A type goes to the entry whose text
  /// names it, by the type list's position only when no entry names a type;
  /// a type the list has no entry for changes nothing.
  void setBandType(int32_t band, int32_t type) override;
  void setBandFreq(int32_t band, float freq) override;
  void setBandQ(int32_t band, float q) override;
  void setBandGain(int32_t band, float gain) override;
  void setBandActive(int32_t band, bool active) override;
  void editBand(int32_t band, bool begin) override;
  void bandEditDone(int32_t, int32_t) override {}
  /// A new current band signals "eqCurrentChanged"; unless it is -1,
  /// "currentBand" takes it (without update) and the four aliases stand for
  /// its parameters (for nothing outside the table).
  void setCurrentBand(int32_t band) override;
  int32_t countFilters() const override { return filters_.count(); }
  /// False for a filter outside the table or one that is not active: with an
  /// on switch, while it is off; without one, a LowCut at its frequency's
  /// minimum or a HighCut at its maximum (within 0.05); always without a
  /// frequency parameter.
  bool getFilterResponse(float* values, int32_t filter, int32_t count) override;
  const EqDisplayRange& getDisplayRange() const override { return displayRange_; }
  int32_t hasStickySelection() const override { return 0; }
  bool isBypassed() const override;

  /// The parameters of band (lent), an empty binding outside the table.
  const EqBandBinding& getBandBinding(int32_t band) const { return bindingOf(band); }
  /// The first band one of whose five parameters is parameter, or -1.
  int32_t findBandOf(const IParameter* parameter) const;

  // --- IViewCounter ---
  void addView(IUnknown* view) override;
  void removeView(IUnknown* view) override;
  int32_t countViews() const { return viewCount_; }

  // --- IEqBandCurve ---
  bool getBandCurve(float* values, int32_t band, int32_t count, float fmin, float fmax) override;

  // --- Object ---
  /// With a display attached, "changed" of a band parameter signals
  /// "eqBandChanged" (the band index), of the switch of all bands
  /// "eqCurrentChanged", and of a filter parameter "filterChanged" (the
  /// filter index).
  void notify(ISubject* subject, IMessage& message) override;
  /// "spectrumSupported" reads false; other names as RemoteComponent.
  bool getProperty(Variant& value, const CString& name) override;

  // --- IComponent ---
  /// Makes band 0 current for the aliases, then no band current; sets the
  /// notify-controller flag on every own parameter; resolves and observes
  /// the filter parameters; then initialises as Component.
  tresult initialize(IUnknown* context) override;
  /// Releases the filter parameters, then terminates as Component.
  tresult terminate() override;

  // --- IParameterController ---
  /// "currentBand" selects the band and goes nowhere else; any other change
  /// goes to the device root. True.
  bool paramChanged(IParameter* parameter) override;
  /// Hands the edit to the device root; while a band parameter is edited
  /// that band is current, afterwards none is.
  void paramEdit(IParameter* parameter, bool begin) override;

  // --- IViewFactory ---
  IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

 private:
  /// The binding of band, or an empty one outside the table (lent).
  const EqBandBinding& bindingOf(int32_t band) const;
  EqBandSettings settingsOf(int32_t band) const;
  /// Binds every band to this component's parameters of the names of the
  /// ones it holds (a copy's are its source's), and the switch to the one of
  /// the kept name.
  void bindParameters();
  /// Keeps the entry texts of the first band's type list as the model's.
  void noteModelTypes();
  /// True when type is no list or holds the model's entries, in order.
  bool holdsModelTypes(IParameter* type) const;
  IParameter* lookup(const CString& name) const;
  void pointAliasesAt(int32_t band);
  /// Stops observing and releases every filter parameter.
  void releaseFilters();
  bool isFilterActive(const EqFilterBinding& filter) const;
  void signalIndex(const char* id, int32_t index);

  EqBandSettings bandDefaults_;
  Core::Vector<EqBandBinding> bands_{5};
  EqBandSettings filterDefaults_;
  Core::Vector<EqFilterBinding> filters_{5};
  IParameter* allBandsSwitch_ = nullptr;  ///< lent, may be null
  CString allBandsName_;
  Core::Vector<int32_t> biquads_{5};
  // The entry texts of the band type list the EQ was built with, which the
  // positions of biquads_ follow.
  std::vector<String> modelTypes_;
  EqDisplayRange displayRange_;
  int32_t currentBand_ = 0;
  int32_t viewCount_ = 0;
};
