/*
 * Binds up to two bands to parameters named in the class data and computes a band's curve on
 * request from their current values. Names are stored first, then bindParameters resolves them,
 * and buildCodes follows because it reads the bound type parameter. A curve request turns the type
 * value into a filter code through the band's list and hands it, with the frequency, to a
 * temporary CrossoverFilter. No curve is kept, so a parameter change only needs a signal.
 */
#include "dsp/crossover/xovercomponent.h"

#include <algorithm>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/crossover/crossoverfilter.h"
#include "dsp/crossover/xoverfiltercode.h"
#include "dsp/curves/classdatareader.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"

DEFINE_CLASS(XOverComponent, RemoteComponent, "XOverComponent");

namespace {

// Indexed by XOverBand::Role, so the order must follow that enum.
const char* const kRoleKeys[XOverBand::kRoleCount] = {"freq", "type", "active"};
// Indexed by band; the spelling must match the direction names that XOverFilterCode::parse looks
// for.
const char* const kDirections[XOverComponent::kBandCount] = {"HighPass", "LowPass"};

}  // namespace

// Copies names, not parameter pointers: those of other are lent from its container and would tie
// the copy to it.
XOverComponent::XOverComponent(const XOverComponent& other)
    : RemoteComponent(other), ICrossoverCurveSource(), displayRange_(other.displayRange_) {
  for (int32_t band = 0; band < kBandCount; ++band) {
    for (int32_t role = 0; role < XOverBand::kRoleCount; ++role)
      bands_[band].names[role] = other.bands_[band].names[role];
    bands_[band].codes = other.bands_[band].codes;
  }
  bindParameters();
}

tresult XOverComponent::queryInterface(const UID& iid, void** out) {
  return provideInterface<ICrossoverCurveSource>(this, iid, out) ? kResultOk
                                                                 : RemoteComponent::queryInterface(iid, out);
}

void XOverComponent::bindParameters() {
  for (XOverBand& band : bands_)
    for (int32_t role = 0; role < XOverBand::kRoleCount; ++role)
      band.params[role] = band.names[role].isEmpty() ? nullptr : getParams().lookup(band.names[role]);
}

void XOverComponent::setClassData(const Attributes& data) {
  if (Attributes* range = data.getAttributes(CString("displayRange"))) displayRange_.read(*range);
  // Clearing first keeps a second call that names fewer bands from leaving old bindings behind.
  for (XOverBand& band : bands_)
    for (CString& name : band.names) name = CString();
  if (AttributeQueue* entries = data.getQueue(CString("bands"))) {
    int32_t band = 0;
    // Entries that are no object are skipped without using up a band: a number followed by two
    // objects still fills bands 0 and 1.
    for (int32_t i = 0; i < entries->count() && band < kBandCount; ++i) {
      Attributes* entry = ClassDataReader::listAt(*entries, i);
      if (!entry) continue;
      for (int32_t role = 0; role < XOverBand::kRoleCount; ++role) {
        String name;
        ClassDataReader::readText(*entry, kRoleKeys[role], name);
        bands_[band].names[role] = CString(name, TextEncoding::UTF8);
      }
      ++band;
    }
  }
  bindParameters();
  for (int32_t band = 0; band < kBandCount; ++band) buildCodes(band);
}

void XOverComponent::buildCodes(int32_t band) {
  XOverBand& b = bands_[band];
  b.codes.removeAll();
  IParameter* type = b.get(XOverBand::kType);
  if (!type) return;
  Variant max;
  type->getMax(max);
  // The maximum is the last valid value, so 3 means four entries; a maximum that is not numeric
  // counts as 0 and gives one.
  const int64_t last = max.isNumeric() ? max.asInt64() : 0;
  const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(last + 1, 0, kMaxTypes));
  if (!b.codes.setCapacity(count)) return;
  const String direction(kDirections[band]);
  for (int32_t value = 0; value < count; ++value) {
    String text;
    type->valueToString(text, Variant(value));
    // No separator is needed, since parse searches for substrings: "Bessel 12 dB" in band 0
    // becomes "Bessel 12 dBHighPass", code 0x10101.
    text.append(direction);
    (void)b.codes.add(XOverFilterCode::parse(text));  // capacity reserved above
  }
}

const XOverBand* XOverComponent::bandAt(int32_t band) const {
  return band >= 0 && band < kBandCount ? &bands_[band] : nullptr;
}

const Core::Vector<int32_t>& XOverComponent::getBandCodes(int32_t band) const {
  // Static, because the caller receives a reference that must outlive this call.
  static const Core::Vector<int32_t> kNone;
  const XOverBand* b = bandAt(band);
  return b ? b->codes : kNone;
}

float XOverComponent::getBandFreq(int32_t band) const {
  const XOverBand* b = bandAt(band);
  return ParamValue::readFloat(b ? b->get(XOverBand::kFreq) : nullptr, 0.0f);
}

int32_t XOverComponent::getBandFilterCode(int32_t band) const {
  const XOverBand* b = bandAt(band);
  IParameter* type = b ? b->get(XOverBand::kType) : nullptr;
  return type ? b->codes.at(ParamValue::readInt(type)) : 0;
}

bool XOverComponent::isBandActive(int32_t band) const {
  const XOverBand* b = bandAt(band);
  return b && ParamValue::isOn(b->get(XOverBand::kActive));
}

bool XOverComponent::getBandResponse(float* values, int32_t band, int32_t count) {
  if (!bandAt(band)) return false;
  CrossoverFilter filter;
  // Needed even though setParameters follows: that call designs only on a difference, so code
  // 0x10000 at 1000 Hz would otherwise leave both sections passing everything.
  filter.prepare();
  filter.setParameters(getBandFreq(band), getBandFilterCode(band));
  return filter.magnitudeResponse(values, count, displayRange_.minFreq, displayRange_.maxFreq);
}

void XOverComponent::notify(ISubject* subject, IMessage& message) {
  if (!messageHasId(message, Signals::kChanged)) return;
  // The loop does not stop at a match, as both bands may name the same type parameter. Codes are
  // rebuilt before the signal, so a listener that asks for the curve at once gets the new ones.
  if (auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject)))
    for (int32_t band = 0; band < kBandCount; ++band)
      if (changed.get() == bands_[band].get(XOverBand::kType)) buildCodes(band);
  Message curve(CString("curveChanged"));
  signal(curve);
}

tresult XOverComponent::initialize(IUnknown* context) {
  getParams().enableControllerNotification();
  for (int32_t band = 0; band < kBandCount; ++band) buildCodes(band);
  return RemoteComponent::initialize(context);
}
