/*
 * Converts a band's Q between its stored value and the text shown, using one of two linear
 * formulas. update decides between them from the type's display text and keeps the answer in
 * notShelf_; print and scan only read it, so both directions agree. The constructor and a change
 * of the type parameter both run update.
 */
#include "speakers/eq/eqqformatter.h"

#include <cmath>
#include <cstdio>

#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/parameter.h"

namespace {

/// Computed once: the slope back to the device's unit.
const double kInverseSlopeFactor = 1.0 / EqQFormatter::kSlopeFactor;

}  // namespace

EqQFormatter::EqQFormatter(IParameter* type, IParameter* q) : type_(type), q_(q) {
  if (type_) addObserverOf(type_, asObserver());
  update();
}

EqQFormatter::~EqQFormatter() { detach(); }

tresult EqQFormatter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IFormatter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void EqQFormatter::update() {
  notShelf_ = true;
  if (type_) {
    String text;
    type_->toString(text);
    notShelf_ = !text.toLowercase().contains(String("shelf"));
  }
  if (auto* q = unknownCast<Parameter>(q_)) q->signalChanged();
}

void EqQFormatter::detach() {
  // type_ is cleared below, so the destructor's call after an earlier detach removes nothing
  // twice.
  if (type_) removeObserverOf(type_, asObserver());
  type_ = nullptr;
  q_ = nullptr;
}

bool EqQFormatter::print(String& text, const Variant& value) const {
  const double v = value.asDouble();
  // A Q of 0.7 shows as 1.40 for a bell and as 12.26 for a shelf (16.2105 - 3.9474).
  const double shown = notShelf_ ? 2.0 * v : v * kSlopeFactor + kSlopeOffset;
  if (!std::isfinite(shown)) return false;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", shown);
  text = String(buffer);
  return true;
}

bool EqQFormatter::scan(Variant& value, const String& text) const {
  double number = 0;
  if (!text.getTypedFloatValue(number) || !std::isfinite(number)) return false;
  // A shelf's "12.26" comes back as about 0.69986, not 0.7: the two decimals of the text limit
  // what can be recovered.
  const double v = notShelf_ ? number * 0.5 : (number - kSlopeOffset) * kInverseSlopeFactor;
  // Tested after narrowing, because a finite double such as 1e39 is still too large for a float
  // when halved.
  if (!std::isfinite(static_cast<float>(v))) return false;
  value = static_cast<double>(static_cast<float>(v));
  return true;
}

void EqQFormatter::notify(ISubject* subject, IMessage& message) {
  // Both sides are cast to Parameter because one object can have different addresses as ISubject
  // and as IParameter.
  if (!type_ || !subject || unknownCast<Parameter>(subject) != unknownCast<Parameter>(type_)) return;
  if (messageHasId(message, Signals::kDestroyed))
    detach();
  else if (messageHasId(message, Signals::kChanged))
    update();
}
