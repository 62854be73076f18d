/*
 * Loads stored EQ settings in two passes and keeps each band's Q formatter in step with its type.
 * load fills held_, starts the clock in loadTick_ and applies the band types; notify only sets
 * pending_ when a range changes, and onIdle does the full load from held_. heldApplied_ records
 * that such a load took place, so the timeout in onIdle knows whether one is still owed before it
 * empties held_. Formatters are made in initialize and attached again from notify.
 */
#include "speakers/eq/dovrineqcomponent.h"

#include <cstring>

#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"
#include "persistence/archives/jsonarchive.h"
#include "platform/system/kernel/systemclock.h"
#include "remote/components/istoragefilter.h"

DEFINE_CLASS_ABSTRACT(DovrinEqComponent, VemlaEqComponent, "DovrinEqComponent");

namespace {

/// Lets every component and every entry that is not a parameter pass, and
/// of the parameters only the band types.
class BandTypeFilter : public Object, public IStorageFilter {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IStorageFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)

  bool acceptLoad(const char* kind, const char* name, IUnknown*) override {
    if (!kind || std::strcmp(kind, "Parameter") != 0) return true;
    // Compares six characters, so "eqtype3" passes and "eqgain" does not. A parameter without a
    // name is refused.
    return name && std::strncmp(name, "eqtype", 6) == 0;
  }
  bool acceptSave(const char*, const char*, IUnknown*) override { return true; }
};

}  // namespace

DovrinEqComponent::~DovrinEqComponent() { releaseFormatters(); }

void DovrinEqComponent::releaseFormatters() {
  // The Q parameters hold these formatters too, so emptying the list alone need not end them; each
  // is detached first.
  for (ObjectReference<EqQFormatter>& formatter : formatters_)
    if (formatter) formatter->detach();
  formatters_.removeAll();
}

tresult DovrinEqComponent::initialize(IUnknown* context) {
  markDeveloperSwitch();
  const tresult result = EQComponent::initialize(context);
  // A repeated initialize starts from an empty list instead of adding a second set behind the
  // first.
  releaseFormatters();
  for (int32_t band = 0; band < countBands(); ++band) {
    const EqBandBinding& binding = getBandBinding(band);
    IParameter* type = binding.get(EqBandBinding::kType);
    IParameter* q = binding.get(EqBandBinding::kQ);
    if (!type || !q) continue;
    if (!formatters_.add(makeObject<EqQFormatter>(type, q))) break;
    // Tell the Q's views now that its formatter is known to this EQ.
    formatters_[formatters_.count() - 1]->update();
  }
  return result;
}

EqQFormatter* DovrinEqComponent::getQFormatter(int32_t band) const {
  return band >= 0 && band < formatters_.count() ? formatters_[band].get() : nullptr;
}

void DovrinEqComponent::attachFormatter(int32_t band) {
  IParameter* q = getBandBinding(band).get(EqBandBinding::kQ);
  if (!q) return;
  EqQFormatter* formatter = getQFormatter(band);
  q->setFormatter(formatter);
}

void DovrinEqComponent::notify(ISubject* subject, IMessage& message) {
  VemlaEqComponent::notify(subject, message);
  if (messageHasId(message, "rangeChanged")) {
    // Only marked here, so several range changes before the next idle pass lead to one load,
    // outside the notification.
    pending_ = true;
    requestIdle();
    return;
  }
  if (messageHasId(message, Signals::kDestroyed)) {
    removeObserverOf(subject, asObserver());
    return;
  }
  if (!messageHasId(message, Signals::kChanged)) return;
  // adopt takes over the reference the query returned, so each return below releases it; p merely
  // borrows it.
  auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  IParameter* p = changed.get();
  if (!p) return;
  if (p->getTag() == kTagCurrentBand) {
    const int32_t band = ParamValue::readInt(p);
    if (band >= 0) attachFormatter(band);
    return;
  }
  const int32_t band = findBandOf(p);
  if (band < 0) return;
  const EqBandBinding& binding = getBandBinding(band);
  if (p == binding.get(EqBandBinding::kType) || p == binding.get(EqBandBinding::kQ)) attachFormatter(band);
}

bool DovrinEqComponent::load(const Storage& storage) {
  // Filled before the filtered load, so a range change that load causes finds the settings in
  // place. A second load within the hold time replaces them and restarts the clock.
  held_->copyFrom(&storage.getAttributes());
  heldApplied_ = false;
  auto filter = makeObject<BandTypeFilter>();
  auto context = makeObject<Attributes>();
  context->setObject(CString("filter"), filter.get(), IAttributeList::kShare);
  JsonArchive archive(nullptr);
  archive.setContext(context.get());
  Storage typesOnly(storage.getAttributes(), &archive);
  const bool result = VemlaEqComponent::load(typesOnly);
  loadTick_ = SystemClock::now();
  // A tick of 0 would read as "nothing held".
  if (loadTick_ <= 0) loadTick_ = 1;
  // The extra 1 matches the strict comparison in onIdle: loaded at tick 5000, the pass is asked
  // for at 7001, where 2001 exceeds 2000; at 7000 it would not.
  requestIdle(loadTick_ + kHoldTime + 1);
  return result;
}

void DovrinEqComponent::applyHeld() {
  // Once the hold time has emptied the list, a later range change ends here and leaves the user's
  // newer edits alone.
  if (held_->isEmpty()) return;
  // The list is loaded from a copy: a load may reach code that loads again.
  auto settings = makeObject<Attributes>(*held_.get());
  Storage whole(*settings.get());
  (void)VemlaEqComponent::load(whole);  // loading never fails as a whole
  heldApplied_ = true;
}

void DovrinEqComponent::onIdle() {
  VemlaEqComponent::onIdle();
  if (pending_) {
    // Cleared before the load, so a range change raised by the load itself marks another pass
    // instead of being lost.
    pending_ = false;
    applyHeld();
  }
  // Comes after the pending step: when both fall due in one pass, heldApplied_ is already set and
  // the settings load once.
  if (loadTick_ > 0 && SystemClock::now() - loadTick_ > kHoldTime) {
    loadTick_ = 0;
    if (!heldApplied_) applyHeld();
    held_->removeAll();
  }
}
