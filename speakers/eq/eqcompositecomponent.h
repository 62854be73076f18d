#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "dsp/eq/eqcomponent.h"

class VemlaEqComponent;

/// One curve for several EQs of a speaker ("compeq": a QV speaker's input EQ
/// and notch EQ together). Its bands are the sources' bands one after the
/// other: band i is band i - (bands of the sources before it) of the first
/// source whose bands reach it. It observes the sources' band parameters
/// and, while a curve view shows it, signals "eqBandChanged" with the
/// composite band number when one of them changes.
///
/// The sources are lent (they are siblings in the speaker's tree, which
/// outlives this child); the parameters it observes are lent too and
/// forgotten when they signal "destroyed". GUI thread only.
class EqCompositeComponent : public EQComponent {
  DECLARE_CLASS_ABSTRACT(EqCompositeComponent, EQComponent)
 public:
  EqCompositeComponent() = default;
  /// A copy is a plain EQComponent without sources.
  [[nodiscard]] Object* clone() const override;
  /// Stops observing every parameter it observes.
  ~EqCompositeComponent() override;

  /// Appends source (lent) when it is a VemlaEqComponent (or a subclass)
  /// and observes the five parameters of each of its bands; anything else
  /// is ignored.
  void addSource(Component* source);
  int32_t countSources() const { return sources_.count(); }

  // --- the composite's bands ---
  /// The sum of the sources' band counts.
  int32_t countBands() const override;
  /// As the source answers for its band; false outside every source.
  bool isBandActive(int32_t band) const override;
  /// As the source answers for its band; false (nothing written) outside
  /// every source.
  bool getBandResponse(float* values, int32_t band, int32_t count) override;
  /// The source holding band and that source's own band number; null when
  /// band lies outside every source.
  EQComponent* sourceOf(int32_t band, int32_t& sourceBand) const;

  /// As EQComponent; then "changed" of an observed parameter signals
  /// "eqBandChanged" (the composite band) while a view is counted;
  /// "destroyed" forgets the subject.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  EqCompositeComponent(const EqCompositeComponent&) = delete;
  void forget(IParameter* parameter);

  Core::Vector<EQComponent*> sources_{2};
  Core::Vector<IParameter*> observed_{16};
};
