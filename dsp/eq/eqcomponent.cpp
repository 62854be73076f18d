/*
 * Connects the bands and filters of an equaliser to parameters and turns their values into
 * response curves in dB. setClassData sizes the bands, binds their parameters by name and stores
 * the filter paths; initialize later resolves those paths and observes the parameters found. The
 * getters read the bound parameters, with the class data defaults as fallback, and settingsOf
 * gathers them for computeBandResponse. Parameter changes arrive in notify and go out as messages
 * while a view is counted. Edits arrive in paramEdit, which moves the current band, and with it
 * the selected aliases, through setCurrentBand.
 */
#include "dsp/eq/eqcomponent.h"

#include <algorithm>
#include <cmath>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "dsp/curves/classdatareader.h"
#include "dsp/curves/paramvalue.h"
#include "dsp/eq/biquadsection.h"
#include "dsp/eq/eqbandtype.h"
#include "params/parameters/ialiasparam.h"

DEFINE_CLASS(EQComponent, RemoteComponent, "EQComponent");

namespace {

// Shared by all EQComponent objects and null until setViewMaker is called; until then createView
// returns null even for the names in kViews.
CurveViewMaker gViewMaker = nullptr;

struct ViewStyle {
  const char* name;
  int32_t style;
  int32_t variant;
};

const ViewStyle kViews[] = {
    {kCurveDisplayView, 16, 0},
    {"CurveDisplayTransparent", 24, 0},
    {"CurveMicroDisplay", 16, 2},
    {"CurveSelectDisplay", 16, 10},
};

// Indexed by EqBandBinding::Role in setClassData, so the order must follow that enum; swapping two
// keys would bind, say, a q parameter as the gain.
const char* const kRoleKeys[EqBandBinding::kRoleCount] = {"type", "gain", "q", "freq", "active"};

/// The alias tags, in the order of the band roles they stand for.
const struct {
  int32_t tag;
  EqBandBinding::Role role;
} kAliases[] = {
    {EQComponent::kTagSelectedType, EqBandBinding::kType},
    {EQComponent::kTagSelectedFreq, EqBandBinding::kFreq},
    {EQComponent::kTagSelectedGain, EqBandBinding::kGain},
    {EQComponent::kTagSelectedQ, EqBandBinding::kQ},
};

/// Sets v's capacity to exactly n (not rounded up to its growth step): the
/// class data tells how many entries there will be, and every EQ of every
/// speaker has them.
template <class T>
bool reserveExactly(Core::Vector<T>& v, int32_t n) {
  const int step = v.getGrowthStep();
  v.setGrowthStep(1);
  const bool made = v.setCapacity(n);
  // Put back even when setCapacity fails, so that later additions grow by the usual step.
  v.setGrowthStep(step);
  return made;
}

/// The model's parameter names are few and live as long as the process:
/// every EQ of every speaker shares the one text of each.
CString paramName(const String& text) { return CString::constant(CString(text, TextEncoding::UTF8).str()); }

/// "type" (a type name; missing: LowShelf), then "q", "freq" and "gain" when
/// they are finite numbers.
void readSettings(const Attributes& list, EqBandSettings& settings) {
  String type;
  ClassDataReader::readText(list, "type", type);
  settings.type = EqBandType::fromName(type);
  ClassDataReader::readFloat(list, "q", settings.q);
  ClassDataReader::readFloat(list, "freq", settings.freq);
  ClassDataReader::readFloat(list, "gain", settings.gain);
}

void setNumber(IParameter* p, float value) {
  if (ParamValue::isWritable(p) && std::isfinite(value)) p->setValue(Variant(static_cast<double>(value)), true);
}

void pointAlias(IParameter* alias, IParameter* original) {
  if (auto target = ObjectReference<IAliasParam>::adopt(queryInterfaceOf<IAliasParam>(alias)))
    target->setOriginal(original);
}

}  // namespace

EQComponent::EQComponent() {
  ParamContainer& params = getParams();
  params.addAlias(CString("selectedType"), kTagSelectedType);
  params.addAlias(CString("selectedFreq"), kTagSelectedFreq);
  params.addAlias(CString("selectedGain"), kTagSelectedGain);
  params.addAlias(CString("selectedQ"), kTagSelectedQ);
  // setClassData sets the maximum to the last band index once the number of bands is known.
  params.addInteger(0, 0, CString("currentBand"), kTagCurrentBand);
}

EQComponent::EQComponent(const EQComponent& other)
    : RemoteComponent(other),
      IEqBands(),
      IViewCounter(),
      IEqBandCurve(),
      bandDefaults_(other.bandDefaults_),
      bands_(other.bands_),
      filterDefaults_(other.filterDefaults_),
      allBandsName_(other.allBandsName_),
      biquads_(other.biquads_),
      modelTypes_(other.modelTypes_),
      displayRange_(other.displayRange_),
      currentBand_(other.currentBand_) {
  // The copied bindings still name the source's parameters: bind the copy's
  // own, and keep of the filters only what the copy resolves itself.
  bindParameters();
  // Only type and paths are taken over; the references stay empty until initialize resolves the
  // paths. Copying them would make releaseFilters withdraw an observer that the copy never added.
  if (reserveExactly(filters_, other.filters_.count()))
    for (const EqFilterBinding& filter : other.filters_)
      (void)filters_.add(EqFilterBinding{filter.type, filter.freqPath, {}, filter.activePath, {}});  // reserved
}

// Withdraws the observer from parameters that may outlive this object, so that none of them
// notifies it after destruction.
EQComponent::~EQComponent() { releaseFilters(); }

tresult EQComponent::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IEqBands>(this, iid, out) || provideInterface<IViewCounter>(this, iid, out) ||
      provideInterface<IEqBandCurve>(this, iid, out))
    return kResultOk;
  return RemoteComponent::queryInterface(iid, out);
}

void EQComponent::setViewMaker(CurveViewMaker maker) { gViewMaker = maker; }

// --- class data ---------------------------------------------------------------------

IParameter* EQComponent::lookup(const CString& name) const {
  // An empty name means the class data binds nothing to the role; the null result is what sends
  // the getters to their defaults.
  return name.isEmpty() ? nullptr : getParams().lookup(name);
}

void EQComponent::bindParameters() {
  // The bindings name parameters by what they are called: in a copy, the
  // source's; the copy's own of the same names take their places.
  for (EqBandBinding& band : bands_)
    for (IParameter*& p : band.params) p = p ? lookup(p->getName()) : nullptr;
  // Reads allBandsName_, so setClassData has to store that name before it calls this method.
  allBandsSwitch_ = lookup(allBandsName_);
}

void EQComponent::setClassData(const Attributes& data) {
  const int32_t numBands = ClassDataReader::readCount(data, "numBands", kMaxBands);
  bands_.removeAll();
  if (!reserveExactly(bands_, numBands)) return;
  for (int32_t i = 0; i < numBands; ++i) (void)bands_.add(EqBandBinding());  // capacity reserved above
  // With 5 bands the maximum becomes 4; with none it stays 0 instead of becoming -1.
  if (IParameter* current = getParams().findParameterByTag(kTagCurrentBand))
    current->setMax(Variant(std::max(numBands - 1, 0)));

  if (Attributes* range = data.getAttributes(CString("displayRange"))) displayRange_.read(*range);
  if (Attributes* defaults = data.getAttributes(CString("defaults"))) readSettings(*defaults, bandDefaults_);

  if (AttributeQueue* entries = data.getQueue(CString("bands"))) {
    int32_t band = 0;
    // band advances only past entries that are attribute lists, so an unusable one leaves no gap:
    // of a list, a non-list and a list, the two lists fill bands 0 and 1. Entries beyond numBands
    // are ignored, and bands without an entry keep null parameters.
    for (int32_t i = 0; i < entries->count() && band < numBands; ++i) {
      Attributes* entry = ClassDataReader::listAt(*entries, i);
      if (!entry) continue;
      for (int32_t role = 0; role < EqBandBinding::kRoleCount; ++role) {
        String name;
        ClassDataReader::readText(*entry, kRoleKeys[role], name);
        bands_[band].params[role] = lookup(CString(name, TextEncoding::UTF8));
      }
      ++band;
    }
  }

  if (AttributeQueue* types = data.getQueue(CString("biquads"))) {
    biquads_.removeAll();
    // An unknown name is stored as low shelf instead of being dropped. The value of a type
    // parameter is a position in biquads_, so leaving one out would shift the types of all later
    // positions.
    if (reserveExactly(biquads_, types->count()))
      for (int32_t i = 0; i < types->count(); ++i) {
        String name;
        ClassDataReader::textAt(*types, i, name);
        (void)biquads_.add(EqBandType::fromName(name));  // capacity reserved above
      }
  }

  String active;
  ClassDataReader::readText(data, "active", active);
  allBandsName_ = paramName(active);
  bindParameters();
  noteModelTypes();

  const int32_t numFilters = ClassDataReader::readCount(data, "numFilters", kMaxFilters);
  // Must come before removeAll: the references in filters_ are what tells which parameters still
  // have this component as observer.
  releaseFilters();
  filters_.removeAll();
  if (!reserveExactly(filters_, numFilters)) return;
  for (int32_t i = 0; i < numFilters; ++i) (void)filters_.add(EqFilterBinding());  // capacity reserved above
  if (Attributes* defaults = data.getAttributes(CString("filterDefaults"))) readSettings(*defaults, filterDefaults_);
  if (AttributeQueue* entries = data.getQueue(CString("filters"))) {
    int32_t filter = 0;
    for (int32_t i = 0; i < entries->count() && filter < numFilters; ++i) {
      Attributes* entry = ClassDataReader::listAt(*entries, i);
      if (!entry) continue;
      String text;
      ClassDataReader::readText(*entry, "type", text);
      filters_[filter].type = EqBandType::fromName(text);
      ClassDataReader::readText(*entry, "freq", text);
      filters_[filter].freqPath = paramName(text);
      ClassDataReader::readText(*entry, "active", text);
      filters_[filter].activePath = paramName(text);
      ++filter;
    }
  }
}

// --- bands ------------------------------------------------------------------------

const EqBandBinding& EQComponent::bindingOf(int32_t band) const {
  // Stands in for a band index out of range, including -1. All its parameters are null, so callers
  // need no range check of their own. It is static because the method returns a reference.
  static const EqBandBinding kNone;
  return band >= 0 && band < bands_.count() ? bands_[band] : kNone;
}

namespace {

/// The text of a list's entry at index.
String entryText(IParameter* list, int32_t index) {
  String text;
  list->valueToString(text, Variant(index));
  return text;
}

/// The number of entries of a list.
int32_t entryCount(IParameter* list) {
  // List values count from 0, so a maximum of 7 means 8 entries.
  Variant max;
  list->getMax(max);
  return max.asInt() + 1;
}

}  // namespace

// Records the entry texts of the first band whose type parameter is a list; that one list then
// stands for the model's list in all bands. It needs the bindings in place, so setClassData calls
// it after bindParameters. Without such a band modelTypes_ stays empty.
void EQComponent::noteModelTypes() {
  modelTypes_.clear();
  for (const EqBandBinding& band : bands_)
    if (IParameter* type = band.get(EqBandBinding::kType); type && type->getType() == ParamType::kList) {
      for (int32_t i = 0; i < entryCount(type); ++i) modelTypes_.push_back(entryText(type, i));
      return;
    }
}

// True means that the parameter's value can be used directly as a position in biquads_; a
// parameter that is not a list has no texts to compare and counts as such. The count is compared
// first, which keeps the loop inside modelTypes_.
bool EQComponent::holdsModelTypes(IParameter* type) const {
  if (type->getType() != ParamType::kList) return true;
  if (entryCount(type) != static_cast<int32_t>(modelTypes_.size())) return false;
  for (int32_t i = 0; i < entryCount(type); ++i)
    if (entryText(type, i).compare(modelTypes_[static_cast<size_t>(i)]) != 0) return false;
  return true;
}

int32_t EQComponent::getBandType(int32_t band) const {
  IParameter* type = bindingOf(band).get(EqBandBinding::kType);
  if (!type) return bandDefaults_.type;
  // With biquads_ holding 8 and 6, value 1 gives 6, peaking. If a device lists "Bell" first
  // instead, value 0 gives 6 through the entry text, although position 0 of biquads_ says 8.
  const int32_t index = ParamValue::readInt(type);
  // A device may list other types, in another order, than the model the
  // class data's positions follow (the tree then holds the device's list):
  // its entry's text says which type it is.
  if (!holdsModelTypes(type))
    if (const int32_t named = EqBandType::fromEntry(entryText(type, index)); named >= 0) return named;
  // Also reached when the device's entry text names no known type; the position is then all there
  // is to go by.
  return index >= 0 && index < biquads_.count() ? biquads_.at(index) : 0;
}

float EQComponent::getBandFreq(int32_t band) const {
  return ParamValue::readFloat(bindingOf(band).get(EqBandBinding::kFreq), bandDefaults_.freq);
}

float EQComponent::getBandQ(int32_t band) const {
  return ParamValue::readFloat(bindingOf(band).get(EqBandBinding::kQ), bandDefaults_.q);
}

float EQComponent::getBandGain(int32_t band) const {
  return ParamValue::readFloat(bindingOf(band).get(EqBandBinding::kGain), bandDefaults_.gain);
}

bool EQComponent::isBandActive(int32_t band) const {
  return ParamValue::isOn(bindingOf(band).get(EqBandBinding::kActive));
}

int32_t EQComponent::findBandOf(const IParameter* parameter) const {
  for (int32_t band = 0; band < bands_.count(); ++band)
    if (bands_[band].binds(parameter)) return band;
  return -1;
}

// Reads the parameter and not currentBand_, so after an edit of band 2 has ended it still answers
// 2 while currentBand_ is -1.
int32_t EQComponent::getSelectedBand() const {
  return ParamValue::readInt(getParams().findParameterByTag(kTagCurrentBand));
}

EqBandSettings EQComponent::settingsOf(int32_t band) const {
  // Filled by position: the order must match the members of EqBandSettings, type, q, freq, gain.
  // Three of them are floats, so a swap would compile unnoticed.
  return {getBandType(band), getBandQ(band), getBandFreq(band), getBandGain(band)};
}

bool EQComponent::getBandResponse(float* values, int32_t band, int32_t count) {
  if (band < 0 || band >= bands_.count()) return false;
  return computeBandResponse(values, count, settingsOf(band), displayRange_.minFreq, displayRange_.maxFreq);
}

bool EQComponent::getBandCurve(float* values, int32_t band, int32_t count, float fmin, float fmax) {
  if (band < 0 || band >= bands_.count()) return false;
  EqBandSettings settings = settingsOf(band);
  // An inactive band is evaluated at 0 dB gain. Only the local copy changes; the gain parameter
  // keeps its value. getBandResponse makes no such distinction.
  if (!isBandActive(band)) settings.gain = 0.0f;
  return computeBandResponse(values, count, settings, fmin, fmax);
}

void EQComponent::setBandType(int32_t band, int32_t type) {
  IParameter* p = bindingOf(band).get(EqBandBinding::kType);
  if (!ParamValue::isWritable(p)) return;
  // The reverse of getBandType: with biquads_ holding 8 and 6, type 6 is written as position 1. A
  // position that stays negative means the list has no such type, and the parameter is left alone.
  int32_t position = -1;
  if (holdsModelTypes(p)) {
    position = biquads_.index(type);
  } else {
    // Another list than the model's: the entry whose text names the type;
    // a type it has no entry for is not guessed at a position.
    for (int32_t i = 0; i < entryCount(p) && position < 0; ++i)
      if (EqBandType::fromEntry(entryText(p, i)) == type) position = i;
  }
  if (position >= 0) p->setValue(Variant(position), true);
}

void EQComponent::setBandFreq(int32_t band, float freq) { setNumber(bindingOf(band).get(EqBandBinding::kFreq), freq); }

void EQComponent::setBandQ(int32_t band, float q) { setNumber(bindingOf(band).get(EqBandBinding::kQ), q); }

void EQComponent::setBandGain(int32_t band, float gain) { setNumber(bindingOf(band).get(EqBandBinding::kGain), gain); }

void EQComponent::setBandActive(int32_t band, bool active) {
  IParameter* p = bindingOf(band).get(EqBandBinding::kActive);
  if (ParamValue::isWritable(p)) p->setValue(Variant(active ? 1 : 0), true);
}

// Brackets a change of gain, frequency and q as one gesture. Each call with begin true needs a
// later one with false for the same band, or the parameters stay in their edit state.
void EQComponent::editBand(int32_t band, bool begin) {
  const EqBandBinding& binding = bindingOf(band);
  for (EqBandBinding::Role role : {EqBandBinding::kGain, EqBandBinding::kFreq, EqBandBinding::kQ}) {
    IParameter* p = binding.get(role);
    if (!p) continue;
    if (begin)
      p->beginEdit();
    else
      p->endEdit();
  }
}

void EQComponent::pointAliasesAt(int32_t band) {
  const EqBandBinding& binding = bindingOf(band);
  // Roles the band lacks are not skipped: their alias is handed a null original.
  for (const auto& alias : kAliases) pointAlias(getParams().findParameterByTag(alias.tag), binding.get(alias.role));
}

void EQComponent::setCurrentBand(int32_t band) {
  // Also ends a loop: currentBand_ is set before the parameter is written below, so if that write
  // comes back through paramChanged, it stops here.
  if (band == currentBand_) return;
  currentBand_ = band;
  Message changed(CString("eqCurrentChanged"));
  signal(changed);
  // No band is current any more, but the parameter and the aliases stay with the last one. After
  // band 2 and then -1, the aliases still stand for band 2.
  if (band == -1) return;
  if (IParameter* current = getParams().findParameterByTag(kTagCurrentBand)) current->setValue(Variant(band), false);
  pointAliasesAt(band);
}

// The switch being on means the bands work. A model that names no switch is not bypassed.
bool EQComponent::isBypassed() const { return allBandsSwitch_ && !ParamValue::isOn(allBandsSwitch_); }

// --- filters ------------------------------------------------------------------------

bool EQComponent::isFilterActive(const EqFilterBinding& filter) const {
  IParameter* freq = filter.freq.get();
  if (!freq) return false;
  // A switch, when one was found, decides alone; the frequency is judged only without it.
  if (filter.active) return ParamValue::isOn(filter.active.get());
  const float value = ParamValue::readFloat(freq, filterDefaults_.freq);
  Variant limit;
  // A cut filter resting at the end of its range counts as off. With a minimum of 20 Hz, a low cut
  // at 20 is off and one at 20.1 is on; with a maximum of 20000, a high cut at 19999 is on. The
  // margin of 0.05 keeps small rounding differences from switching it on.
  switch (filter.type) {
    case EqBandType::kLowCut:
      freq->getMin(limit);
      return value > limit.asDouble() + 0.05;
    case EqBandType::kHighCut:
      freq->getMax(limit);
      return value < limit.asDouble() - 0.05;
    default:
      return true;
  }
}

bool EQComponent::getFilterResponse(float* values, int32_t filter, int32_t count) {
  if (filter < 0 || filter >= filters_.count()) return false;
  const EqFilterBinding& binding = filters_[filter];
  if (!isFilterActive(binding)) return false;
  // A filter binds only a frequency and a switch, so its q and gain come from filterDefaults_.
  const EqBandSettings settings{binding.type, filterDefaults_.q,
                                ParamValue::readFloat(binding.freq.get(), filterDefaults_.freq), filterDefaults_.gain};
  return computeBandResponse(values, count, settings, displayRange_.minFreq, displayRange_.maxFreq);
}

// Can be called repeatedly: a reference is emptied once its observer is withdrawn, so the next
// call passes over it. The observer goes first, while the reference still holds the parameter.
void EQComponent::releaseFilters() {
  for (EqFilterBinding& filter : filters_)
    for (ObjectReference<IParameter>* p : {&filter.freq, &filter.active})
      if (*p) {
        removeObserverOf(p->get(), asObserver());
        p->reset();
      }
}

// --- views and notifications --------------------------------------------------------

void EQComponent::addView(IUnknown*) { ++viewCount_; }

void EQComponent::removeView(IUnknown*) {
  // A removal without a matching addView must not make the count negative, or the next view added
  // would leave it at 0 and notify would stay silent.
  if (viewCount_ > 0) --viewCount_;
}

void EQComponent::signalIndex(const char* id, int32_t index) {
  Message message{CString(id), Variant(index)};
  signal(message);
}

void EQComponent::notify(ISubject* subject, IMessage& message) {
  // Without a view the search through bands and filters is saved.
  if (viewCount_ <= 0 || !messageHasId(message, Signals::kChanged)) return;
  auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  IParameter* p = changed.get();
  if (!p) return;
  if (p == allBandsSwitch_) {
    Message current(CString("eqCurrentChanged"));
    signal(current);
  } else if (const int32_t band = findBandOf(p); band >= 0) {
    signalIndex("eqBandChanged", band);
  }
  // Runs whatever the branch above did, since a parameter may serve both a band and a filter. Only
  // the first filter that uses it is reported.
  for (int32_t filter = 0; filter < filters_.count(); ++filter)
    if (filters_[filter].freq.get() == p || filters_[filter].active.get() == p) {
      signalIndex("filterChanged", filter);
      break;
    }
}

bool EQComponent::getProperty(Variant& value, const CString& name) {
  if (name == "spectrumSupported") {
    value = false;
    return true;
  }
  return RemoteComponent::getProperty(value, name);
}

IUnknown* EQComponent::createView(const CString& name, const Variant&, const Rect& bounds) {
  for (const ViewStyle& view : kViews)
    if (name == view.name)
      return gViewMaker ? gViewMaker(static_cast<IEqBands*>(this), bounds, view.style, view.variant) : nullptr;
  return nullptr;
}

// --- component ----------------------------------------------------------------------

tresult EQComponent::initialize(IUnknown* context) {
  // The aliases stand for band 0 from the start, as "currentBand" says;
  // then no band is current until one is edited or selected.
  pointAliasesAt(0);
  // Does nothing if band 0 is already current, which is why the aliases are pointed directly
  // beforehand.
  setCurrentBand(0);
  setCurrentBand(-1);
  getParams().enableControllerNotification();
  // On a repeated initialize the loop below would otherwise overwrite references whose observers
  // are still registered.
  releaseFilters();
  for (EqFilterBinding& filter : filters_) {
    for (auto [path, held] :
         {std::pair{&filter.freqPath, &filter.freq}, std::pair{&filter.activePath, &filter.active}}) {
      // A path that leads nowhere leaves its reference empty. Without a frequency the filter
      // counts as inactive; without a switch isFilterActive judges it by its frequency.
      IParameter* p = path->isEmpty() ? nullptr : findParameterByPath(*path);
      if (!p) continue;
      *held = ObjectReference<IParameter>(p);
      addObserverOf(p, asObserver());
    }
  }
  return RemoteComponent::initialize(context);
}

tresult EQComponent::terminate() {
  // Done before the base class shuts down; the destructor's own call then finds nothing left to
  // release.
  releaseFilters();
  return RemoteComponent::terminate();
}

bool EQComponent::paramChanged(IParameter* parameter) {
  // Handled here alone: the base class does not see changes of this parameter. The aliases follow
  // through setCurrentBand.
  if (parameter && parameter->getTag() == kTagCurrentBand) {
    setCurrentBand(ParamValue::readInt(parameter));
    return true;
  }
  RemoteComponent::paramChanged(parameter);
  return true;
}

void EQComponent::paramEdit(IParameter* parameter, bool begin) {
  RemoteComponent::paramEdit(parameter, begin);
  // The end of an edit clears the current band whichever parameter was edited, even one that
  // belongs to no band.
  if (!begin) {
    setCurrentBand(-1);
    return;
  }
  // A parameter outside the bands leaves the current band as it was. One bound to several bands
  // makes each current in turn, and the last one stays, whereas findBandOf answers with the first.
  for (int32_t band = 0; band < bands_.count(); ++band)
    if (bands_[band].binds(parameter)) setCurrentBand(band);
}
