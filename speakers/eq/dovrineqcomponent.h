#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "speakers/eq/eqqformatter.h"
#include "speakers/eq/vemlaeqcomponent.h"

/// A speaker's parametric EQ ("eq" of every input, "deveq" of every Dovrin
/// output). Adds to VemlaEqComponent:
/// - the Q text of each band, which depends on the band's type
///   (EqQFormatter, attached to the band's Q parameter when its type or Q
///   changes or the band becomes the selected one);
/// - a two-stage load of stored settings: the device limits a band's Q by
///   the band's type, so a load first sends only the band types and holds
///   the rest; the held settings are applied when the device reports a new
///   range, and once more when kHoldTime has passed without one (a preset
///   whose types equal the current ones brings no range change).
///
/// Owns one EqQFormatter per band that has both a type and a Q parameter
/// (the Q parameters hold them as well) and a copy of the held settings.
/// GUI thread only.
class DovrinEqComponent : public VemlaEqComponent {
  DECLARE_CLASS_ABSTRACT(DovrinEqComponent, VemlaEqComponent)
 public:
  /// Milliseconds the loaded settings are held.
  static constexpr int64_t kHoldTime = 2000;

  DovrinEqComponent() = default;
  /// Detaches the Q formatters.
  ~DovrinEqComponent() override;

  /// As VemlaEqComponent, then one Q formatter per band (in band order).
  tresult initialize(IUnknown* context) override;
  /// As EQComponent; then "changed" of a band's type or Q parameter attaches
  /// that band's formatter to its Q parameter, "changed" of "currentBand"
  /// attaches the selected band's; "rangeChanged" marks the held settings
  /// due; "destroyed" stops observing the subject.
  void notify(ISubject* subject, IMessage& message) override;
  /// Holds a copy of the settings and loads only the band types now (every
  /// entry that is not a parameter, and the parameters named "eqtype...").
  /// The answer of that load.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// As RemoteComponent, then: held settings that are due (a range changed)
  /// are loaded whole; after kHoldTime they are loaded once more if nothing
  /// applied them yet, and forgotten.
  void onIdle() override;

  /// The formatter of band (lent), null beyond the list.
  EqQFormatter* getQFormatter(int32_t band) const;
  int32_t countQFormatters() const { return formatters_.count(); }
  /// True while loaded settings are held.
  bool isHolding() const { return loadTick_ > 0; }

 protected:
  DovrinEqComponent(const DovrinEqComponent& other) = delete;

 private:
  void releaseFormatters();
  /// Attaches the formatter of band (none beyond the list) to its Q.
  void attachFormatter(int32_t band);
  /// Loads the held settings without a filter.
  void applyHeld();

  Core::Vector<ObjectReference<EqQFormatter>> formatters_{8};
  ObjectReference<Attributes> held_ = makeObject<Attributes>();
  bool pending_ = false;
  bool heldApplied_ = false;
  int64_t loadTick_ = 0;
};
