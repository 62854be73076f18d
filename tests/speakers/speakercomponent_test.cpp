// The speaker root and component: the family a model string chooses, the
// work that waits for the device's state, the references each family binds, the speaker's own parameters (thermal
// state, elastic volume), the subwoofer test and the link order.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/values/variant.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "remote/protocol/messageattributes.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "tests/speakers/speakertesting.h"

namespace {

// One network serves every root in these tests. It is made at the first call and, being static,
// outlasts the roots that register with it.
Korvalis::ZEL::NetworkManager& idleNetwork() {
  // Never started: the roots only register their link handlers with it.
  static Korvalis::ZEL::NetworkManager network{Korvalis::ZEL::Settings{}};
  return network;
}

ObjectReference<SpeakerRootComponent> makeRoot(const char* model) {
  // The file transfer manager is taken from the same network, so both of the root's references
  // have the same lifetime.
  auto root = makeObject<SpeakerRootComponent>(String(model), &idleNetwork(), &idleNetwork().getFileTransferManager());
  (void)root->initialize(nullptr);
  return root;
}

template <class T>
ObjectReference<T> makeSpeaker() {
  // Makes a speaker without a root above it, for tests that need only the speaker's own parameters
  // and components.
  auto speaker = makeObject<T>();
  (void)speaker->initialize(nullptr);
  return speaker;
}

/// Sets p and delivers what that signals.
void setNumber(IParameter* p, double value, bool update = false) {
  // A failed assertion leaves only this helper, and the calling test goes on; it keeps a missing
  // parameter from being used below.
  ASSERT_NE(p, nullptr);
  // The last argument tells the two sources apart: false sets the value as one from the device,
  // true as an edit by the user.
  p->setValue(Variant(value), update);
  // Parameters that depend on p follow through signals, so without this the caller would still
  // read their old values.
  pumpSignals();
}

}  // namespace

TEST(SpeakerRoot, ChoosesTheFamilyFromTheModelText) {
  // The rules apply in this order: "QV" at the start, then "K6" anywhere, then the K7 for all
  // other texts, the empty one included. "QVK6" fits the first two and shows which wins; "XQV"
  // fits neither and falls to the last.
  struct Case {
    const char* model;
    const ClassInfo* cls;
    const char* name;
  } cases[] = {
      {"QV410", &QVSpeakerComponent::kClassInfo, "Speaker"},
      {"QVK6", &QVSpeakerComponent::kClassInfo, "Speaker"},  // QV at the start wins over K6
      {"K6", &DovrinSpeakerComponent::kClassInfo, "DovrinSpeaker"},
      {"RQK6", &DovrinSpeakerComponent::kClassInfo, "DovrinSpeaker"},
      {"XQV", &DovrinSpeakerComponent::kClassInfo, "DovrinK7Speaker"},  // QV later on is no QV
      {"KR7", &DovrinSpeakerComponent::kClassInfo, "DovrinK7Speaker"},
      {"", &DovrinSpeakerComponent::kClassInfo, "DovrinK7Speaker"},
  };
  for (const Case& c : cases) {
    auto root = makeRoot(c.model);
    SpeakerComponent* speaker = root->getSpeaker();
    ASSERT_NE(speaker, nullptr) << c.model;
    EXPECT_TRUE(speaker->isClass(c.cls)) << c.model;
    // The K6 and the K7 share one class, so only the component's name tells them apart.
    EXPECT_EQ(toUtf8(speaker->getName()), c.name) << c.model;
    EXPECT_EQ(root->getChild(0), speaker);
    // The client options are the same for each of these models; the family does not change them.
    EXPECT_EQ(std::string(root->getImplementation().getClientOptions().str()), "levl redu");
  }
}

TEST(SpeakerRoot, AUserEditMovesTheLastChangeAndADeviceValueDoesNot) {
  auto root = makeRoot("QV410");
  SpeakerComponent* speaker = root->getSpeaker();
  IParameter* volume = speaker->getDeviceParams().inputVolume;
  ASSERT_NE(volume, nullptr);
  // The stamp is about parameters that are both storable and public, so the test first makes sure
  // that the volume is one.
  ASSERT_TRUE(volume->hasFlag(ParamFlags::kStorable) && volume->hasFlag(ParamFlags::kPublic));
  EXPECT_EQ(root->getLastUserChange(), 0);
  volume->setValue(Variant(-20.0), false);  // as a device value: no controller call
  EXPECT_EQ(root->getLastUserChange(), 0);
  volume->setValue(Variant(-10.0), true);
  // Only "greater than zero" is asked, as the value of the stamp is not fixed; zero means that
  // there was no edit yet.
  EXPECT_GT(root->getLastUserChange(), 0);
  // A private parameter (the meter) never moves it.
  const int64_t stamp = root->getLastUserChange();
  IParameter* meter = speaker->getParams().lookup("meter");
  ASSERT_NE(meter, nullptr);
  // Being private is the reason the stamp stays. Without this check the test could pass for
  // another cause.
  ASSERT_FALSE(meter->hasFlag(ParamFlags::kPublic));
  meter->setValue(Variant(0.5), true);
  // The meter is set with the update flag, just as the volume was, so the flag alone does not move
  // the stamp.
  EXPECT_EQ(root->getLastUserChange(), stamp);
}

TEST(SpeakerRoot, WorkWaitsForTheFirstStateAndRunsOnceInOrder) {
  auto root = makeRoot("KR7");
  std::vector<std::string> ran;
  // Makes a piece of work that adds its name to the list, so the list shows both what ran and in
  // which order.
  auto note = [&ran](const char* what) { return [&ran, what] { ran.push_back(what); }; };
  // An owner is a key for replacing, cancelling and asking. The three ints are never read, but
  // they must be separate objects to have separate addresses.
  int x = 0, y = 0, z = 0;  // owners: only their addresses count
  // A null owner gives work that can be neither cancelled nor asked about.
  root->whenStateApplied(nullptr, [&] {
    ran.push_back("first");
    root->cancelStateWork(&z);                        // work still waiting can be cancelled by work that runs
    root->whenStateApplied(nullptr, note("nested"));  // the state is there: at once
  });
  root->whenStateApplied(&x, note("x1"));
  root->whenStateApplied(&y, note("y"));
  root->whenStateApplied(&z, note("z"));
  // A second piece of work for the same owner does not queue behind the others but takes over the
  // first one's place, ahead of z.
  root->whenStateApplied(&x, note("x2"));  // replaces x1 in its place
  root->cancelStateWork(&y);
  // Must leave "first" waiting, although that was also registered with a null owner.
  root->cancelStateWork(nullptr);  // names nothing
  EXPECT_TRUE(root->isStateWorkWaiting(&x));
  EXPECT_FALSE(root->isStateWorkWaiting(&y));
  EXPECT_FALSE(root->isStateWorkWaiting(nullptr));

  // A "Synchronize" that is no message is no state.
  root->applySyncData(nullptr);
  // The null state must neither run the work nor use it up, since all of it is still expected
  // below.
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(root->holdsDeviceState());

  auto sync = makeObject<MessageAttributes>("Synchronize");
  root->applySyncData(sync.get());
  EXPECT_TRUE(root->holdsDeviceState());
  // The queue was first, x2 and z, with y cancelled. "first" runs, cancels z and registers
  // "nested", which runs at once because the state is already there; x2 follows. The state must
  // therefore count as held before the waiting work starts.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "nested", "x2"}));
  EXPECT_FALSE(root->isStateWorkWaiting(&x));

  // A later state (a new subscription) runs nothing again; new work runs at
  // once.
  root->applySyncData(sync.get());
  // The queue was emptied by the first state, so applying the same message again finds nothing to
  // run.
  EXPECT_EQ(ran.size(), 3u);
  root->whenStateApplied(&x, note("later"));
  EXPECT_EQ(ran.back(), "later");
  // Work that ran at once is not kept under its owner either.
  EXPECT_FALSE(root->isStateWorkWaiting(&x));
}

TEST(SpeakerRoot, WaitingWorkGoesWithTheRootAndWorkOutsideASpeakersTreeRunsAtOnce) {
  // A witness for the closure's lifetime: the work holds a copy of this reference, and the retain
  // count shows whether that copy still exists.
  auto held = makeObject<Attributes>();
  bool ran = false;
  {
    auto root = makeRoot("QV410");
    Component* eq = root->getSpeaker()->findChildComponent(String("line"));
    // Walks from "line" through "ch1" to "eq"; a missing step leaves null, which the next line
    // reports.
    for (const char* name : {"ch1", "eq"}) eq = eq ? eq->findChildComponent(String(name)) : nullptr;
    ASSERT_NE(eq, nullptr);
    // The root is found from any depth by going up the tree, so a component needs no reference of
    // its own to it.
    EXPECT_EQ(SpeakerRootComponent::above(eq), root.get());
    // This root has received no state, so the work is queued and not run.
    SpeakerRootComponent::runWhenStateApplied(*eq, nullptr, [held, &ran] { ran = true; });
    // More than one holder means that the queue keeps its own copy of the closure.
    EXPECT_GT(held->getRetainCount(), 1);
  }
  // Dropped unrun, and what it held let go.
  EXPECT_FALSE(ran);
  // Back to the test's own reference, so the queue was destroyed together with the root.
  EXPECT_EQ(held->getRetainCount(), 1);

  auto loose = makeSpeaker<QVSpeakerComponent>();
  // Without a root above it there is no state to wait for, which is why the work below runs inside
  // the call.
  EXPECT_EQ(SpeakerRootComponent::above(loose.get()), nullptr);
  SpeakerRootComponent::runWhenStateApplied(*loose, nullptr, [&ran] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(SpeakerComponent, EachFamilyBindsItsOwnTags) {
  auto qv = makeSpeaker<QVSpeakerComponent>();
  auto dovrin = makeObject<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  (void)dovrin->initialize(nullptr);
  struct Row {
    const char* what;
    // A pointer to member, so that one row can read the same field from both speakers.
    IParameter* SpeakerComponent::DeviceParams::*field;
    const char* qvName;
    const char* dovrinName;
  } rows[] = {
      {"selection", &SpeakerComponent::DeviceParams::selectionSource, "wink", "wink"},
      {"nickname", &SpeakerComponent::DeviceParams::nickname, "nickname", "nickname"},
      {"fahrenheit", &SpeakerComponent::DeviceParams::temperatureFahrenheit, "temperature_f", "temperature_f"},
      {"celsius", &SpeakerComponent::DeviceParams::temperatureCelsius, "temperature_c", "temperature_c"},
      {"option card", &SpeakerComponent::DeviceParams::optionCard, "optioncard", "optioncard"},
      {"limiter on", &SpeakerComponent::DeviceParams::limiterOn, "remote_lim_on", "remote_lim_on"},
      {"network", &SpeakerComponent::DeviceParams::currentNetwork, "current_ssid", "current_ssid"},
      {"network list", &SpeakerComponent::DeviceParams::networkList, "networklist", "WIFIlist"},
      {"volume", &SpeakerComponent::DeviceParams::inputVolume, "volume", "volume"},
      {"mute", &SpeakerComponent::DeviceParams::inputMute, "mute", "mute"},
      {"delay", &SpeakerComponent::DeviceParams::inputDelay, "delay", "delay"},
      {"limiter threshold", &SpeakerComponent::DeviceParams::limiterThreshold, "threshold", "threshold"},
      {"compressor reduction", &SpeakerComponent::DeviceParams::compressorReduction, nullptr, "reduction"},
      {"model", &SpeakerComponent::DeviceParams::model, "model", "model"},
  };
  for (const Row& row : rows) {
    IParameter* q = qv->getDeviceParams().*row.field;
    IParameter* d = dovrin->getDeviceParams().*row.field;
    if (row.qvName) {
      ASSERT_NE(q, nullptr) << row.what;
      EXPECT_STREQ(q->getName().str(), row.qvName) << row.what;
    } else {
      // A null name marks a field that the family leaves unbound; code that uses such a field has
      // to expect null.
      EXPECT_EQ(q, nullptr) << row.what;
    }
    ASSERT_NE(d, nullptr) << row.what;
    EXPECT_STREQ(d->getName().str(), row.dovrinName) << row.what;
  }
  // Both families have four output places here, but their meters sit in different fields: peak
  // reduction for the QV and RMS reduction for the Dovrin speaker.
  for (int32_t k = 0; k < 4; ++k) {
    ASSERT_NE(qv->getDeviceParams().outputPeakReduction[k], nullptr);
    EXPECT_STREQ(qv->getDeviceParams().outputPeakReduction[k]->getName().str(), "gr_peakmeter");
    EXPECT_STREQ(dovrin->getDeviceParams().outputRmsReduction[k]->getName().str(), "gr_rmsmeter");
  }
  EXPECT_TRUE(qv->getDeviceParams().currentNetwork->hasFlag(ParamFlags::kNotifyController));
  // The families number their parameters differently: "comments" has tag 20 here and tag 21 on the
  // next line, so a tag means nothing without its family.
  EXPECT_FALSE(qv->getParams().findParameterByTag(20)->hasFlag(ParamFlags::kStorable));      // "comments"
  EXPECT_FALSE(dovrin->getParams().findParameterByTag(21)->hasFlag(ParamFlags::kStorable));  // "comments"
  // The link aliases of the Dovrin family, and the family property.
  EXPECT_NE(dovrin->getParams().lookup("meter1"), nullptr);
  EXPECT_NE(dovrin->getParams().lookup("temperature5"), nullptr);
  // The aliases belong to the Dovrin family alone; a QV speaker must not answer to them.
  EXPECT_EQ(qv->getParams().lookup("meter1"), nullptr);
  Variant family;
  ASSERT_TRUE(qv->getProperty(family, CString("family")));
  EXPECT_EQ(toUtf8(family.asString()), "QV");
  ASSERT_TRUE(dovrin->getProperty(family, CString("family")));
  EXPECT_EQ(toUtf8(family.asString()), "RQ");
}

TEST(SpeakerComponent, TheK7HasTwoOutputsAndItsOwnParameters) {
  // Without a name argument the Dovrin speaker is a K7, whereas the K6 gets its name passed in.
  auto k7 = makeSpeaker<DovrinSpeakerComponent>();
  EXPECT_EQ(k7->getOutputCount(), 2);
  for (const char* name : {"selected", "temperature", "elastic", "solo", "meter", "thermalstate", "volumeUp",
                           "factoryReset", "id", "peakrms"})
    EXPECT_NE(k7->getParams().lookup(name), nullptr) << name;
  IParameter* solo = k7->getParams().lookup("solo");
  EXPECT_TRUE(solo->hasFlag(ParamFlags::kStorable) && solo->hasFlag(ParamFlags::kPublic));
  EXPECT_EQ(valueOf(k7->getParams().lookup("peakrms")), 1.0);
  // The QV input has no notch-free EQ pair: the composite EQ is built only
  // when the input has an EQ and a notch.
  EXPECT_EQ(k7->findChild(String("compeq")) != nullptr, k7->getInputEq() && k7->getNotchEq());
}

TEST(SpeakerComponent, ThermalStateFollowsTheCelsiusTemperature) {
  auto qv = makeSpeaker<QVSpeakerComponent>();
  IParameter* celsius = qv->getDeviceParams().temperatureCelsius;
  IParameter* state = qv->getParams().lookup("thermalstate");
  ASSERT_NE(state, nullptr);
  // The device's Celsius temperature is a whole number.
  const std::pair<double, double> cases[] = {{20, 0}, {64, 0}, {65, 0.5}, {70, 0.5}, {71, 1.0}, {40, 0}};
  for (auto [temperature, expected] : cases) {
    setNumber(celsius, temperature);  // a device value: heard through notify
    EXPECT_EQ(valueOf(state), expected) << temperature;
  }
}

TEST(SpeakerComponent, ElasticVolumeStretchesBeyondTheVolumeRange) {
  auto qv = makeSpeaker<QVSpeakerComponent>();
  IParameter* volume = qv->getDeviceParams().inputVolume;
  IParameter* elastic = qv->getParams().lookup("elastic");
  ASSERT_NE(elastic, nullptr);
  Variant low, high;
  volume->getMin(low);
  // The range is -84 to 10, which is 94 wide. "elastic" reaches one such width further at each
  // end: -84 - 94 = -178 and 10 + 94 = 104.
  volume->getMax(high);
  ASSERT_EQ(low.asDouble(), -84.0);
  ASSERT_EQ(high.asDouble(), 10.0);
  elastic->getMin(low);
  elastic->getMax(high);
  EXPECT_EQ(low.asDouble(), -178.0);
  EXPECT_EQ(high.asDouble(), 104.0);

  // Starts away from the maximum, so that the edit which follows really changes the volume.
  setNumber(volume, -20.0);
  setNumber(elastic, 20.0, true);
  EXPECT_EQ(valueOf(volume), 10.0);
  // The volume's change to 10 comes back as a signal, and this one must not overwrite the 20 that
  // the user set. The edit marks the next volume change to be skipped, and that signal uses up the
  // mark.
  EXPECT_EQ(valueOf(elastic), 20.0);
  setNumber(volume, -3.0);  // from the device
  // No edit came before this change, so "elastic" follows the volume.
  EXPECT_EQ(valueOf(elastic), -3.0);

  // At the end of the range already: the volume does not change, the
  // next volume change leaves "elastic" alone once.
  setNumber(volume, 10.0);
  // Asks for 30 while the volume already stands at its maximum of 10. Nothing changes, so no
  // signal comes back and the mark stays set.
  setNumber(elastic, 30.0, true);
  EXPECT_EQ(valueOf(volume), 10.0);
  setNumber(volume, 5.0);
  // The change to 5 uses up the mark left by that edit, so "elastic" keeps 30; from the next
  // change, to 4, it follows again.
  EXPECT_EQ(valueOf(elastic), 30.0);
  setNumber(volume, 4.0);
  EXPECT_EQ(valueOf(elastic), 4.0);
}

TEST(SpeakerComponent, OnlyTheExactSubwooferNamesAreSubwoofers) {
  auto qv = makeSpeaker<QVSpeakerComponent>();
  IParameter* model = qv->getDeviceParams().model;
  ASSERT_NE(model, nullptr);
  // The whole text has to match: a trailing blank or small letters already make it another model.
  const std::pair<const char*, bool> cases[] = {{"QS-J1", true},  {"QS-G1", true},  {"QS-J1 ", false},
                                                {"qs-j1", false}, {"QV410", false}, {"", false}};
  for (auto [name, sub] : cases) {
    model->setValue(Variant(String(name)), false);
    EXPECT_EQ(qv->isSubWoofer(), sub) << name;
    Variant property;
    // The property has to give the same answer as the method, as some callers may know the speaker
    // only by its properties.
    ASSERT_TRUE(qv->getProperty(property, CString("isSubWoofer")));
    EXPECT_EQ(property.asBool(), sub) << name;
  }
}

TEST(SpeakerComponent, IdsAreCopiesThatTheNextCallDoesNotOverwrite) {
  auto a = makeSpeaker<QVSpeakerComponent>();
  auto b = makeSpeaker<QVSpeakerComponent>();
  a->getParams().lookup("id")->setValue(Variant(String("A-1")), false);
  b->getParams().lookup("id")->setValue(Variant(String("B-2")), false);
  const String first = a->getId();
  // Both ids are fetched before either is compared; if the calls shared one buffer, the first
  // would now read "B-2".
  const String second = b->getId();
  EXPECT_EQ(toUtf8(first), "A-1");
  EXPECT_EQ(toUtf8(second), "B-2");
  // A speaker that was never linked has an empty link id.
  EXPECT_EQ(toUtf8(a->getControlId()), "");
}

TEST(SpeakerComponent, LinkOrderIsAStrictWeakOrderingThatSortsMastersFirst) {
  // Two masters each answered -1 before: a sort of such speakers was
  // undefined behaviour. Speakers with random ids, some of them masters.
  std::mt19937 random(7);
  // Holds the references for the whole test, because the list that gets sorted has only plain
  // pointers.
  std::vector<ObjectReference<SpeakerComponent>> speakers;
  for (int i = 0; i < 1000; ++i) {
    auto s = makeObject<SpeakerComponent>();  // the link order needs no tree
    String id;
    // A thousand speakers share at most 300 ids, so equal ids are certain to occur and the order
    // has to cope with them.
    id.appendInt(static_cast<int32_t>(random() % 300));
    s->getParams().addString("id", 0)->setValue(Variant(id), false);
    // About one speaker in four gets its own id as "ctrl_id" and is thereby a master; the others
    // have an empty one.
    s->getParams().addString("ctrl_id", 0)->setValue(Variant(random() % 4 == 0 ? id : String()), false);
    speakers.push_back(s);
  }
  std::vector<SpeakerComponent*> order;
  for (auto& s : speakers) order.push_back(s.get());
  // std::sort needs a strict weak ordering; with a contradictory one its behaviour is undefined,
  // and it could even read outside the list.
  auto less = [](const SpeakerComponent* x, const SpeakerComponent* y) { return x->compare(*y) < 0; };
  std::sort(order.begin(), order.end(), less);
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_FALSE(less(order[i], order[i - 1])) << i;
    // Swapping the two speakers must exactly turn the sign round, which for equal ones means 0
    // both ways.
    EXPECT_EQ(order[i]->compare(*order[i - 1]), -order[i - 1]->compare(*order[i])) << i;
    // A master directly after a speaker that is none would break the order; checking every
    // neighbouring pair covers the whole list.
    EXPECT_FALSE(order[i]->isLinkMaster() && !order[i - 1]->isLinkMaster()) << i;
  }
  // Irreflexive, and antisymmetric for two masters.
  SpeakerComponent* masterA = nullptr;
  SpeakerComponent* masterB = nullptr;
  // The first master found goes to masterA; each later one with another id goes to masterB, so
  // that one ends as the last of them. Different ids matter, since two masters with the same id
  // could compare as equal.
  for (SpeakerComponent* s : order)
    if (s->isLinkMaster() && (!masterA || masterA->getId().compare(s->getId()) != 0)) (masterA ? masterB : masterA) = s;
  ASSERT_TRUE(masterA && masterB);
  EXPECT_EQ(masterA->compare(*masterA), 0);
  EXPECT_EQ(masterA->compare(*masterB), -masterB->compare(*masterA));
  // Two masters must not tie merely because both are masters; their ids still decide.
  EXPECT_NE(masterA->compare(*masterB), 0);
}

TEST(SpeakerComponent, FactoryResetSetsTheDeviceParameter) {
  auto dovrin = makeSpeaker<DovrinSpeakerComponent>();
  IParameter* reset = dovrin->getParams().findParameterByTag(SpeakerComponent::kFactoryResetTag);
  ASSERT_NE(reset, nullptr);
  // Commands use the tag and the device uses the name; both have to lead to the same parameter.
  EXPECT_STREQ(reset->getName().str(), "factory_reset");
  dovrin->factoryReset();
  EXPECT_EQ(valueOf(reset), 1.0);
}

TEST(SpeakerComponent, DovrinIdentityProperties) {
  auto dovrin = makeSpeaker<DovrinSpeakerComponent>();
  IParameter* id = dovrin->getParams().lookup("id");
  // Zeros at the start make the id invalid, but zeros at the end do not: "12:00:00:00" passes. An
  // empty id counts as valid too.
  const std::pair<const char*, bool> cases[] = {{"00:00:00:12", false}, {"12:00:00:00", true}, {"", true}};
  for (auto [text, valid] : cases) {
    id->setValue(Variant(String(text)), false);
    Variant value;
    // The return value only says that the property is known; whether the id is valid stands in the
    // value.
    ASSERT_TRUE(dovrin->getProperty(value, CString("validPersistentID")));
    EXPECT_EQ(value.asBool(), valid) << text;
  }
  Variant orphan;
  ASSERT_TRUE(dovrin->getProperty(orphan, CString("orphanedSlave")));
  EXPECT_FALSE(orphan.asBool());  // an empty "ctrl_id" is never an orphan
}
