/*
 * Presents the bands of several EQs as one run of band numbers. addSource fills two lists: the
 * sources, whose order fixes the numbering, and the parameters observed. Queries go through
 * sourceOf, which turns a composite band into a source and its own band; notify goes the other way
 * by adding up the bands of the sources it passes. Band counts are asked for anew on each call, so
 * nothing here has to be updated when one changes.
 */
#include "speakers/eq/eqcompositecomponent.h"

#include "core/signals/message.h"
#include "params/parameters/iparameter.h"
#include "speakers/eq/vemlaeqcomponent.h"

DEFINE_CLASS_ABSTRACT(EqCompositeComponent, EQComponent, "EqCompositeComponent");

Object* EqCompositeComponent::clone() const { return new EQComponent(*this); }

EqCompositeComponent::~EqCompositeComponent() {
  for (IParameter* p : observed_) removeObserverOf(p, asObserver());
}

void EqCompositeComponent::addSource(Component* source) {
  auto* eq = unknownCast<VemlaEqComponent>(source ? source->asUnknown() : nullptr);
  if (!eq || !sources_.add(eq)) return;
  for (int32_t band = 0; band < eq->countBands(); ++band) {
    const EqBandBinding& binding = eq->getBandBinding(band);
    for (IParameter* p : binding.params) {
      // A parameter bound more than once is observed once, so that a single removal undoes it.
      if (!p || observed_.contains(p) || !observed_.add(p)) continue;
      addObserverOf(p, asObserver());
    }
  }
}

int32_t EqCompositeComponent::countBands() const {
  int32_t count = 0;
  for (const EQComponent* source : sources_) count += source->countBands();
  return count;
}

EQComponent* EqCompositeComponent::sourceOf(int32_t band, int32_t& sourceBand) const {
  if (band < 0) return nullptr;
  int32_t first = 0;
  for (EQComponent* source : sources_) {
    const int32_t count = source->countBands();
    // With sources of 4 and 8 bands, band 5 is not below 4, so first becomes 4; 5 is below 12,
    // which gives band 1 of the second source.
    if (band < first + count) {
      sourceBand = band - first;
      return source;
    }
    first += count;
  }
  return nullptr;
}

bool EqCompositeComponent::isBandActive(int32_t band) const {
  int32_t own = 0;
  EQComponent* source = sourceOf(band, own);
  return source && source->isBandActive(own);
}

bool EqCompositeComponent::getBandResponse(float* values, int32_t band, int32_t count) {
  int32_t own = 0;
  EQComponent* source = sourceOf(band, own);
  return source && source->getBandResponse(values, own, count);
}

void EqCompositeComponent::forget(IParameter* parameter) {
  // Leaving the list also keeps the destructor from reaching for a parameter that is gone.
  if (observed_.remove(parameter)) removeObserverOf(parameter, asObserver());
}

void EqCompositeComponent::notify(ISubject* subject, IMessage& message) {
  EQComponent::notify(subject, message);
  auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  IParameter* p = changed.get();
  if (!p || !observed_.contains(p)) return;
  if (messageHasId(message, Signals::kDestroyed)) {
    forget(p);
    return;
  }
  // Comes after the "destroyed" case, because a parameter must be forgotten even while no view is
  // counted.
  if (countViews() <= 0 || !messageHasId(message, Signals::kChanged)) return;
  int32_t first = 0;
  for (EQComponent* source : sources_) {
    const int32_t band = source->findBandOf(p);
    if (band >= 0) {
      Message bandChanged{CString("eqBandChanged"), Variant(first + band)};
      signal(bandChanged);
      return;
    }
    first += source->countBands();
  }
}
