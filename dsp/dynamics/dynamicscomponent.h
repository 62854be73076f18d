#pragma once

#include <cstdint>

#include "core/text/cstring.h"
#include "dsp/curves/curveviewmaker.h"
#include "dsp/curves/iviewcounter.h"
#include "dsp/dynamics/idynamicscurve.h"
#include "remote/components/remotecomponent.h"

/// The mirrored dynamics block (compressor, expander, limiter curve) of a
/// speaker. Its class data says which of its parameters shape the transfer
/// curve; a curve display reads and edits them through IDynamicsCurve.
/// While a display is attached, changes of those parameters are gathered
/// and announced as one "dynamicsChanged" per periodic update.
///
/// Class data: "dynamicsType" (a DynamicsType name; any other text gives
/// Compressor) and "params", an object from the keys "baseRatio",
/// "lowRatio", "highRatio", "rootThreshold", "lowMidThreshold",
/// "midHighThreshold", "gain", "knee" and "active" to names of its own
/// parameters (as ParamContainer::lookup takes them). Keys that are missing
/// or name nothing stay unbound and read their defaults: ratio 1, threshold
/// -144 dB, knee 0, gain 0, active true.
///
/// Owns what RemoteComponent owns; the bound parameters are lent from its
/// own container. GUI thread only.
class DynamicsComponent : public RemoteComponent, public IDynamicsCurve, public IViewCounter {
  DECLARE_CLASS(DynamicsComponent, RemoteComponent)
 public:
  /// The bound parameters, in the order the class data's keys are read.
  enum Binding : int32_t {
    kBaseRatio,
    kLowRatio,
    kHighRatio,
    kRootThreshold,
    kLowMidThreshold,
    kMidHighThreshold,
    kGain,
    kKnee,
    kActive,
    kBindingCount
  };

  /// Nothing bound, type Compressor, no display attached.
  DynamicsComponent() = default;
  /// A copy of the RemoteComponent part and the type, bound to the copy's
  /// own parameters of the same names. No display shows the copy yet and
  /// nothing is pending for it.
  DynamicsComponent(const DynamicsComponent& other);

  /// IDynamicsCurve and IViewCounter (retained), then as RemoteComponent.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return RemoteComponent::retain(); }
  int32_t release() override { return RemoteComponent::release(); }

  /// Installs what makes the views "CurveDisplay", "CurveMicroDisplay" and
  /// "CurveSelectDisplay" (null: none are made).
  static void setViewMaker(CurveViewMaker maker);

  /// The bound parameter (lent), null when unbound.
  IParameter* getBound(Binding binding) const;
  bool isCurvePending() const { return curveChanged_; }
  int32_t countViews() const { return viewCount_; }

  // --- UniversalComponent ---
  /// Reads the type and, when "params" is there, binds every key anew.
  void setClassData(const Attributes& data) override;
  /// Signals "dynamicsChanged" once when a bound parameter changed since the
  /// last update while a display was attached. Has no children to update.
  void onIdle() override;

  // --- IDynamicsCurve ---
  // Edits and sets act on bound, enabled, writable parameters only; a set
  // sends the value to the device (with update). Values that are not finite
  // change nothing, and read values that are not finite count as unbound.
  void editGain(bool) override {}
  void editRatio(bool begin, int32_t index) override;
  void editThreshold(bool begin, int32_t index) override;
  void editKnee(bool begin) override;
  void setGain(float) override {}
  void setRatio(float value, int32_t index) override;
  void setThreshold(float value, int32_t index) override;
  void setKnee(float value) override;
  float getGain(int32_t) const override { return 0.0f; }
  float getRatio(int32_t index) const override;
  float getThreshold(int32_t index) const override;
  float getKnee() const override;
  bool isActive() const override;
  int32_t getDynamicsType() const override { return type_; }
  float getInputLevel() const override { return -1000.0f; }
  bool hasCombinedHandle() const override { return false; }
  bool hasGainHandle() const override { return false; }
  /// The range of "midHighThreshold" (threshold 2).
  void getThresholdRange(float& min, float& max) const override;

  // --- IViewCounter ---
  void addView(IUnknown* view) override;
  void removeView(IUnknown* view) override;

  // --- Object ---
  /// "changed" of a bound parameter, while a display is attached, marks the
  /// curve as changed for the next update.
  void notify(ISubject* subject, IMessage& message) override;

  // --- IComponent ---
  /// Sets the notify-controller flag on every own parameter, then
  /// initialises as Component.
  tresult initialize(IUnknown* context) override;

  // --- IViewFactory ---
  IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

 private:
  /// The parameter of index (0 to 2) of the triple starting at first; null
  /// outside.
  IParameter* tripleAt(Binding first, int32_t index) const;
  void bindParameters();

  IParameter* bound_[kBindingCount] = {};
  CString names_[kBindingCount];
  int32_t viewCount_ = 0;
  int32_t type_ = 0;
  bool curveChanged_ = false;
};
