// The client root against an in-process network: subscription, messages,
// value records, echo suppression, keep-alive, deferred values, menus and
// the clipboard.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "params/components/commandmsg.h"
#include "params/parameters/icolorparam.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/parameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/menus/imenu.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/client/clipboarditem.h"
#include "remote/client/headlesspopupmenuservice.h"
#include "remote/client/paramwireaccess.h"
#include "remote/client/pendingcallregistry.h"
#include "tests/platform/system/debugoutputlog.h"
#include "tests/remote/fakenetwork.h"
#include "tests/remote/remotetestsupport.h"

using namespace Korvalis::ZEL;

namespace {

class TestRoot : public ClientRootComponent {
 public:
  explicit TestRoot(FakeNetwork& network) : ClientRootComponent(String(), &network, &network) {}
  int64_t getTime() override { return now; }
  void paramTransferred(const CString& path, IParameter*, bool outgoing) override {
    transfers.push_back((outgoing ? "out " : "in ") + std::string(path.str()));
  }
  void componentReplaced(const CString& path, const UID&) override { replaced.push_back(path.str()); }
  void onMeterPacket(const MeterPacket&) override { ++meters; }

  int64_t now = 100000;
  std::vector<std::string> transfers;
  std::vector<std::string> replaced;
  int meters = 0;
};

/// Sets "q" from "freq" whenever the device or the user moves "freq", as
/// the DSP blocks derive parameters from others.
class ReactingComponent : public RemoteComponent {
 public:
  explicit ReactingComponent(const char* name) : RemoteComponent(String(name)) {}
  void notify(ISubject* subject, IMessage& message) override {
    auto* freq = unknownCast<Parameter>(findParameter(CString("freq")));
    if (freq && subject == freq->asSubject() && messageHasId(message, "changed"))
      findParameter(CString("q"))->setNormalized(freq->getNormalized(), true);
    RemoteComponent::notify(subject, message);
  }
};

IParameter* publicParam(IParameter* p, bool isPublic = true) {
  p->setFlag(ParamFlags::kPublic, isPublic);
  return p;
}

String stringOf(const char* s) { return String(s, TextEncoding::UTF8); }

std::string textOf(IParameter* p) {
  String s;
  p->toString(s);
  return toUtf8(s);
}

std::vector<std::string> entriesOf(IParameter* p) {
  auto list = queryReference<IListParam>(p);
  std::vector<std::string> out;
  Variant max;
  p->getMax(max);
  for (int32_t i = 0; i <= max.asInt(); ++i) {
    Variant v;
    list->getValueAt(v, i);
    String s;
    v.toString(s);
    out.push_back(toUtf8(s));
  }
  return out;
}

ObjectReference<Attributes> object() { return makeObject<Attributes>(); }

ObjectReference<AttributeQueue> listOf(std::initializer_list<const char*> texts) {
  auto q = makeObject<AttributeQueue>();
  for (const char* t : texts) q->appendValue(Variant(String(t, TextEncoding::UTF8)), IAttributeList::kNone);
  return q;
}

void put(Attributes& target, const char* name, Object* value) {
  target.setObject(CString(name), value, IAttributeList::kShare);
}

/// A device menu for "name" of entries texts of textLength characters each.
ObjectReference<MessageAttributes> menuOf(int32_t entries, size_t textLength) {
  auto menu = makeObject<MessageAttributes>("UpdateMenu");
  menu->setCString(CString("paramName"), CString("name"));
  auto items = makeObject<AttributeQueue>();
  for (int32_t i = 0; i < entries; ++i)
    EXPECT_TRUE(items->appendValue(Variant(String(std::string(textLength, 'x').c_str(), TextEncoding::UTF8)),
                                   IAttributeList::kNone));
  put(*menu.get(), "items", items.get());
  return menu;
}

class ClientRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    root = makeObject<TestRoot>(net);
    ParamContainer& params = root->getParams();
    gain = publicParam(params.addFloat(0, 10, "gain", 1));
    level = publicParam(params.addInteger(0, 100, "level", 2));
    name = publicParam(params.addString("name", 3));
    color = publicParam(params.addColor("color", 4));
    mode = publicParam(params.addList("mode", 5));
    mode->setFlag(ParamFlags::kMutable, true);
    for (const char* e : {"a", "b"}) queryReference<IListParam>(mode)->appendString(stringOf(e));
    mute = publicParam(params.addParam("mute", 6));
    secret = params.addFloat(0, 1, "secret", 7);
    auto* ch1 = new RemoteComponent(String("ch1"));
    auto* eq = new ReactingComponent("eq");
    freq = publicParam(eq->getParams().addFloat(20, 20000, "freq", 1));
    freq->setFlag(ParamFlags::kNotifyController, true);
    q = publicParam(eq->getParams().addFloat(0, 1, "q", 2));
    ASSERT_TRUE(ch1->addChild(eq));
    ASSERT_TRUE(root->addChild(ch1));
  }
  void TearDown() override { pump(); }

  void deliver(const MessageAttributes& message, uint32_t code = kPacketMZ) { net.deliverMessage(message, code); }
  template <class Record>
  void deliver(const Record& record) {
    net.deliver(record.header);
  }
  float position(IParameter* p) const { return ParamWireAccess::getDisplayPosition(p); }
  /// A user's drag of p to position, ending at the root's current tick.
  void drag(IParameter* p, float to) {
    p->beginEdit();
    ParamWireAccess::setDisplayPosition(p, to);
    p->performUpdate();
    p->endEdit();
  }

  FakeNetwork net;  // outlives the root, which unregisters from it
  ObjectReference<TestRoot> root;
  IParameter *gain, *level, *name, *color, *mode, *mute, *secret, *freq, *q;
};

}  // namespace

TEST_F(ClientRoot, SubscribeSendsTheClientAttributesInTheirOrder) {
  root->setClientOptions("levl redu");
  EXPECT_TRUE(root->subscribe(0x1234));
  ASSERT_EQ(net.linkCalls.size(), 1u);
  EXPECT_EQ(net.linkCalls[0].linkId, root->getLinkId());
  EXPECT_EQ(net.linkCalls[0].serverId, 0x1234u);
  EXPECT_EQ(net.linkCalls[0].open, 1);
  EXPECT_EQ(net.linkCalls[0].wasOpen, 0);
  ASSERT_EQ(net.count(kPacketMJ), 1);
  const FakeNetwork::Sent& sent = *net.withCode(kPacketMJ)[0];
  EXPECT_EQ(sent.as<PacketHeader>().sender, root->getLinkId());
  EXPECT_EQ(sent.as<PacketHeader>().receiver, 0x1234u);
  auto message = sent.message();
  std::vector<std::string> names;
  for (int32_t i = 0; i < message->countAttributes(); ++i) names.push_back(message->at(i)->getName().str());
  EXPECT_EQ(names,
            (std::vector<std::string>{"id", "clientName", "clientInternalName", "clientType", "clientDescription",
                                      "clientIdentifier", "clientOptions", "clientEncoding"}));
  EXPECT_EQ(message->getID(), "Subscribe");
  EXPECT_EQ(message->getInt64(CString("clientEncoding")), 23117);
  EXPECT_EQ(toUtf8(message->getString(CString("clientOptions"))), "levl redu");
  // The machine's own id never leaves it.
  const std::string identifier = toUtf8(message->getString(CString("clientIdentifier")));
  EXPECT_TRUE(identifier.empty() || identifier.size() == 32u);
  FILE* file = std::fopen("/etc/machine-id", "rb");
  char machine[64] = {};
  if (file) {
    (void)std::fread(machine, 1, sizeof machine - 1, file);
    std::fclose(file);
  }
  if (!identifier.empty()) {
    EXPECT_EQ(std::string(machine).find(identifier), std::string::npos);
  }

  EXPECT_TRUE(root->subscribe(0x1234));
  EXPECT_EQ(net.linkCalls.back().wasOpen, 1);
}

TEST_F(ClientRoot, SynchronizeAppliesValuesStatesAndChildrenWithoutSendingAnything) {
  auto sync = makeObject<MessageAttributes>("Synchronize");
  auto values = object();
  values->setAttribute(CString("gain"), Variant(0.5), IAttributeList::kNone);
  values->setAttribute(CString("level"), Variant(0.25), IAttributeList::kNone);
  values->setString(CString("name"), stringOf("Hall 2"));
  values->setInt64(CString("color"), 0xFF102030);
  values->setAttribute(CString("secret"), Variant(0.9), IAttributeList::kNone);
  values->setAttribute(CString("missing"), Variant(0.9), IAttributeList::kNone);
  put(*sync.get(), "values", values.get());
  auto states = object();
  states->setInt64(CString("level"), 1);
  put(*sync.get(), "states", states.get());
  auto eqValues = object(), eq = object(), ch1Children = object(), ch1 = object(), children = object();
  eqValues->setAttribute(CString("freq"), Variant(0.75), IAttributeList::kNone);
  put(*eq.get(), "values", eqValues.get());
  put(*ch1Children.get(), "eq", eq.get());
  put(*ch1.get(), "children", ch1Children.get());
  put(*children.get(), "ch1", ch1.get());
  put(*children.get(), "nochild", object().get());
  put(*sync.get(), "children", children.get());

  deliver(*sync.get());
  EXPECT_FLOAT_EQ(position(gain), 0.5f);
  EXPECT_FLOAT_EQ(position(level), 0.25f);
  EXPECT_FALSE(level->isEnabled());
  EXPECT_TRUE(gain->isEnabled());
  EXPECT_EQ(textOf(name), "Hall 2");
  EXPECT_EQ(ParamWireAccess::getColor(color), 0xFF102030u);
  EXPECT_EQ(position(secret), 0.f);
  EXPECT_FLOAT_EQ(position(freq), 0.75f);
  // The eq block moved "q" with update while the device's values were
  // applied: nothing of it goes back.
  EXPECT_FLOAT_EQ(position(q), 0.75f);
  EXPECT_TRUE(net.sent.empty());
  EXPECT_FALSE(root->isSynchronizing());

  // Outside synchronisation the same reaction is the user's and is sent.
  freq->setNormalized(0.5f, true);
  EXPECT_EQ(net.count(kPacketVP), 2);

  // Without "states" every listed parameter is enabled again; with the
  // option set, states are left alone.
  sync->removeAttribute(CString("states"));
  deliver(*sync.get());
  EXPECT_TRUE(level->isEnabled());
  root->setIgnoreDeviceStates(true);
  put(*sync.get(), "states", states.get());
  deliver(*sync.get());
  EXPECT_TRUE(level->isEnabled());
}

TEST_F(ClientRoot, SharedStringsAndRangesReachEveryParameterTheyName) {
  auto shared = object();
  auto tables = makeObject<AttributeQueue>();
  for (auto list : {listOf({"x"}), listOf({"y", "z"}), listOf({"p", "q", "r"})})
    tables->appendValue(Variant().setObject(static_cast<IObject*>(list.get())), IAttributeList::kShare);
  put(*shared.get(), "strings", tables.get());
  gain->setFlag(ParamFlags::kMutable, true);
  auto ownList = listOf({"u", "v"});

  const struct {
    const char* what;
    Variant strings;
    std::vector<std::string> entries;
  } cases[] = {
      {"index 2 of the shared table", Variant(int64_t{2}), {"p", "q", "r"}},
      {"index outside the table", Variant(int64_t{7}), {"p", "q", "r"}},
      {"own list", Variant().setObject(static_cast<IObject*>(ownList.get())), {"u", "v"}},
  };
  for (const auto& c : cases) {
    auto sync = makeObject<MessageAttributes>("Synchronize");
    auto values = object(), strings = object();
    values->setAttribute(CString("mode"), Variant(1.0), IAttributeList::kNone);
    strings->setAttribute(CString("mode"), c.strings, IAttributeList::kNone);
    put(*sync.get(), "values", values.get());
    put(*sync.get(), "strings", strings.get());
    put(*sync.get(), "shared", shared.get());
    deliver(*sync.get());
    EXPECT_EQ(entriesOf(mode), c.entries) << c.what;
  }
  // Whether or not the model expects a change, the device's entries and
  // range are what its values mean.
  mode->setFlag(ParamFlags::kMutable, false);
  gain->setFlag(ParamFlags::kMutable, false);
  auto sync = makeObject<MessageAttributes>("Synchronize");
  auto values = object(), strings = object(), ranges = object(), gainRange = object(), badRange = object();
  values->setAttribute(CString("mode"), Variant(0.0), IAttributeList::kNone);
  values->setAttribute(CString("gain"), Variant(0.5), IAttributeList::kNone);
  values->setAttribute(CString("q"), Variant(0.5), IAttributeList::kNone);
  strings->setInt64(CString("mode"), 0);
  gainRange->setAttribute(CString("min"), Variant(-20.0), IAttributeList::kNone);
  gainRange->setAttribute(CString("max"), Variant(20.0), IAttributeList::kNone);
  gainRange->setAttribute(CString("def"), Variant(1.0), IAttributeList::kNone);
  put(*ranges.get(), "gain", gainRange.get());
  put(*sync.get(), "values", values.get());
  put(*sync.get(), "strings", strings.get());
  put(*sync.get(), "ranges", ranges.get());
  put(*sync.get(), "shared", shared.get());
  deliver(*sync.get());
  EXPECT_EQ(entriesOf(mode), (std::vector<std::string>{"x"}));
  EXPECT_FLOAT_EQ(position(mode), 0.f);
  Variant min, max;
  gain->getMin(min);
  gain->getMax(max);
  EXPECT_EQ(min.asDouble(), -20.0);
  EXPECT_EQ(max.asDouble(), 20.0);
  Variant value;
  EXPECT_DOUBLE_EQ(gain->getValue(value).asDouble(), 0.0);
  // A range whose minimum lies above its maximum is refused.
  badRange->setAttribute(CString("min"), Variant(5.0), IAttributeList::kNone);
  badRange->setAttribute(CString("max"), Variant(1.0), IAttributeList::kNone);
  put(*ranges.get(), "gain", badRange.get());
  deliver(*sync.get());
  gain->getMin(min);
  EXPECT_EQ(min.asDouble(), -20.0);
}

TEST_F(ClientRoot, ValueRecordsApplyWithoutEchoAndKeepToTheirRecords) {
  deliver(valueRecord("gain", 0.4f, kParamFlagDisabled));
  EXPECT_FLOAT_EQ(position(gain), 0.4f);
  EXPECT_FALSE(gain->isEnabled());
  deliver(valueRecord("gain", 0.6f));
  EXPECT_TRUE(gain->isEnabled());
  deliver(valueRecord("ch1/eq/freq", 0.2f));
  EXPECT_FLOAT_EQ(position(freq), 0.2f);

  auto textRecord = makeRecord<ParamStringPacket>(kPacketSP, "name");
  writeText(textRecord.text, "Bühne");
  deliver(textRecord);
  EXPECT_EQ(textOf(name), "Bühne");
  auto colorRecord = makeRecord<ParamColorPacket>(kPacketCP, "color");
  colorRecord.color = 0x80112233;
  deliver(colorRecord);
  EXPECT_EQ(ParamWireAccess::getColor(color), 0x80112233u);

  auto list = makeRecord<ParamListPacket>(kPacketLP, "mode");
  writeText(list.entries, "one\ntwo");
  list.value = 1.f;
  deliver(list);
  EXPECT_EQ(entriesOf(mode), (std::vector<std::string>{"one", "two"}));
  EXPECT_FLOAT_EQ(position(mode), 1.f);
  writeText(list.entries, "");
  deliver(list);
  Variant max;
  mode->getMax(max);
  EXPECT_EQ(max.asInt(), -1);

  auto range = makeRecord<ParamRangePacket>(kPacketRP, "gain");
  range.min = -10;
  range.max = 10;
  range.def = 0;
  range.value = 0.75f;
  deliver(range);
  Variant value;
  EXPECT_DOUBLE_EQ(gain->getValue(value).asDouble(), 5.0);
  // Impossible ranges are refused whole: range, value and state stay.
  for (float bad : {NAN, INFINITY}) {
    auto refused = range;
    refused.max = bad;
    refused.value = 0.1f;
    refused.flags = kParamFlagDisabled;
    deliver(refused);
  }
  auto inverted = range;
  inverted.min = 20;
  inverted.value = 0.1f;
  deliver(inverted);
  EXPECT_DOUBLE_EQ(gain->getValue(value).asDouble(), 5.0);
  EXPECT_TRUE(gain->isEnabled());
  // An integer parameter refuses bounds its 32 bits cannot hold (they would
  // wrap: 4294967296 becomes 0, below the minimum), in a record as in a
  // Synchronize "ranges" entry.
  level->setValue(Variant(int64_t{50}), false);
  auto rangeSync = makeObject<MessageAttributes>("Synchronize");
  auto syncValues = object(), ranges = object(), levelRange = object();
  syncValues->setAttribute(CString("level"), Variant(0.5), IAttributeList::kNone);
  put(*ranges.get(), "level", levelRange.get());
  put(*rangeSync.get(), "values", syncValues.get());
  put(*rangeSync.get(), "ranges", ranges.get());
  level->setFlag(ParamFlags::kMutable, true);
  for (auto [min, max, def] :
       {std::tuple{100.f, 4294967296.f, 100.f}, {-4294967296.f, 10.f, 0.f}, {0.f, 10.f, 4294967296.f}}) {
    auto wide = makeRecord<ParamRangePacket>(kPacketRP, "level");
    wide.min = min;
    wide.max = max;
    wide.def = def;
    deliver(wide);
    for (const char* key : {"min", "max", "def"})
      levelRange->setAttribute(CString(key),
                               Variant(double(key[1] == 'i'   ? min
                                              : key[1] == 'a' ? max
                                                              : def)),
                               IAttributeList::kNone);
    deliver(*rangeSync.get());
    Variant levelMin, levelMax;
    level->getMin(levelMin);
    level->getMax(levelMax);
    EXPECT_EQ(levelMin.asInt64(), 0) << min << " " << max;
    EXPECT_EQ(levelMax.asInt64(), 100) << min << " " << max;
    EXPECT_EQ(level->getValue(value).asInt64(), 50);
  }

  // Unknown paths, private parameters and records of the wrong size change nothing.
  deliver(valueRecord("nothing/gain", 0.9f));
  deliver(valueRecord("secret", 0.9f));
  auto shortRecord = valueRecord("gain", 0.9f);
  shortRecord.header.size = 148;
  deliver(shortRecord);
  EXPECT_EQ(position(secret), 0.f);
  EXPECT_FLOAT_EQ(position(gain), 0.75f);

  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(root->transfers, (std::vector<std::string>{"in gain", "in gain", "in ch1/eq/freq", "in name", "in color"}));
}

// The root remembers where a path led; after any change to the tree a
// record lands where its path leads now, and never in a parameter that left.
TEST_F(ClientRoot, ValueRecordsFollowTheTreeWhenItChanges) {
  deliver(valueRecord("ch1/eq/freq", 0.2f));
  deliver(valueRecord("ch1/eq/freq", 0.3f));
  EXPECT_FLOAT_EQ(position(freq), 0.3f);

  // The component is replaced by another of the same name.
  auto* ch1 = static_cast<ObjectNode*>(root->getChild(0));
  auto* oldEq = ch1->getChild(0);
  ObjectReference<IParameter> oldFreq(freq);
  ASSERT_TRUE(ch1->removeChild(oldEq));
  auto gone = ObjectReference<ObjectNode>::adopt(oldEq);
  auto* eq = new RemoteComponent(String("eq"));
  IParameter* newFreq = publicParam(eq->getParams().addFloat(20, 20000, "freq", 1));
  ASSERT_TRUE(ch1->addChild(eq));
  deliver(valueRecord("ch1/eq/freq", 0.7f));
  EXPECT_FLOAT_EQ(position(newFreq), 0.7f);
  EXPECT_FLOAT_EQ(position(oldFreq.get()), 0.3f);

  // The parameter leaves its component: the path names nothing.
  ObjectReference<IParameter> held(newFreq);
  ASSERT_TRUE(eq->getParams().remove(newFreq));
  held->release();  // the list's reference
  deliver(valueRecord("ch1/eq/freq", 0.1f));
  EXPECT_FLOAT_EQ(position(held.get()), 0.7f);

  // A component renamed: its old path names nothing, its new one leads to it.
  IParameter* g = publicParam(eq->getParams().addFloat(0, 1, "g", 2));
  deliver(valueRecord("ch1/eq/g", 0.4f));
  eq->setName(String("eq2"));
  deliver(valueRecord("ch1/eq/g", 0.9f));
  EXPECT_FLOAT_EQ(position(g), 0.4f);
  deliver(valueRecord("ch1/eq2/g", 0.6f));
  EXPECT_FLOAT_EQ(position(g), 0.6f);
  // A parameter renamed in place.
  g->setName(CString("h"));
  deliver(valueRecord("ch1/eq2/g", 0.2f));
  EXPECT_FLOAT_EQ(position(g), 0.6f);
}

// The records' paths are remembered with the parameters they found; the
// parameters that were found go away here (under ASan a record that still
// reached one would fail), and their successors take the same paths.
TEST_F(ClientRoot, ValueRecordsReachTheParametersThatReplacedTheOnesTheyFoundBefore) {
  deliver(valueRecord("gain", 0.2f));
  deliver(valueRecord("ch1/eq/freq", 0.2f));

  // A parameter replaced in its container by a new one of the same name.
  ASSERT_TRUE(root->getParams().remove(gain));
  gain->release();  // the list's reference: gone
  IParameter* newGain = publicParam(root->getParams().addFloat(0, 10, "gain", 1));
  deliver(valueRecord("gain", 0.8f));
  EXPECT_FLOAT_EQ(position(newGain), 0.8f);

  // The whole tree below the root rebuilt.
  ObjectNode* ch1 = static_cast<ObjectNode*>(root->getChild(0));
  ASSERT_TRUE(root->removeChild(ch1));
  ch1->release();  // the tree's reference: gone with its parameters
  auto* newCh1 = new RemoteComponent(String("ch1"));
  auto* eq = new RemoteComponent(String("eq"));
  IParameter* newFreq = publicParam(eq->getParams().addFloat(20, 20000, "freq", 1));
  ASSERT_TRUE(newCh1->addChild(eq));
  ASSERT_TRUE(root->addChild(newCh1));
  deliver(valueRecord("ch1/eq/freq", 0.6f));
  EXPECT_FLOAT_EQ(position(newFreq), 0.6f);
  EXPECT_EQ(root->transfers, (std::vector<std::string>{"in gain", "in ch1/eq/freq", "in gain", "in ch1/eq/freq"}));
}

TEST_F(ClientRoot, DeviceValuesWaitWhileTheUserEditsAndTheLastOneFollows) {
  const int64_t t = root->now;
  gain->beginEdit();
  deliver(valueRecord("gain", 0.9f, kParamFlagForce | kParamFlagDisabled));
  EXPECT_NE(position(gain), 0.9f);
  EXPECT_TRUE(gain->isEnabled());  // an ignored record leaves the state alone
  ParamWireAccess::setDisplayPosition(gain, 0.5f);
  gain->performUpdate();
  gain->endEdit();
  EXPECT_FALSE(gain->hasFlag(ParamFlags::kUserEdit));

  // Edits of toggles hold nothing; texts and colours are applied even
  // during an edit.
  drag(mute, 1.f);
  name->beginEdit();
  auto textRecord = makeRecord<ParamStringPacket>(kPacketSP, "name");
  writeText(textRecord.text, "Device");
  const struct {
    int64_t at;
    const char* path;
    float value;
    uint16_t flags;
    IParameter* parameter;
    bool applied;
  } cases[] = {
      {10, "mute", 0.f, 0, mute, true},
      {999, "gain", 0.3f, 0, gain, false},
      {1000, "gain", 0.4f, 0, gain, true},
      {1000, "level", 0.5f, 0, level, true},
  };
  for (const auto& c : cases) {
    root->now = t + c.at;
    deliver(valueRecord(c.path, c.value, c.flags));
    EXPECT_EQ(position(c.parameter) == c.value, c.applied) << c.path << " at +" << c.at;
  }
  deliver(textRecord);
  EXPECT_EQ(textOf(name), "Device");
  name->endEdit();

  // A forced value is applied at once and ends the hold.
  root->now = t + 2000;
  drag(gain, 0.5f);
  root->now += 10;
  deliver(valueRecord("gain", 0.2f, kParamFlagForce));
  EXPECT_FLOAT_EQ(position(gain), 0.2f);
  deliver(valueRecord("gain", 0.25f));
  EXPECT_FLOAT_EQ(position(gain), 0.25f);

  // The device's last word during the hold is applied once it ends, and
  // not sent back.
  drag(gain, 0.5f);
  const int64_t released = root->now;
  net.clearSent();
  root->now = released + 100;
  deliver(valueRecord("gain", 0.6f));
  deliver(valueRecord("gain", 0.45f));
  EXPECT_FLOAT_EQ(position(gain), 0.5f);
  root->now = released + 999;
  root->onIdle();
  EXPECT_FLOAT_EQ(position(gain), 0.5f);
  root->now = released + 1000;
  root->onIdle();
  EXPECT_FLOAT_EQ(position(gain), 0.45f);
  EXPECT_EQ(net.count(kPacketVP), 0);
  EXPECT_TRUE(root->getDeferredValues().empty());

  // A value the user sends after the device spoke outdates what waits.
  drag(gain, 0.5f);
  root->now += 100;
  deliver(valueRecord("gain", 0.7f));
  gain->setNormalized(0.9f, true);
  EXPECT_TRUE(root->getDeferredValues().empty());
}

// A device value held back by an edit is outdated by any later word of the
// device for that parameter, as text too: it must not be applied after it.
TEST_F(ClientRoot, ALaterDeviceTextOutdatesAHeldBackValue) {
  auto textRecord = makeRecord<ParamStringPacket>(kPacketSP, "gain");
  writeText(textRecord.text, "7");
  auto sync = makeObject<MessageAttributes>("Synchronize");
  auto values = object();
  values->setString(CString("gain"), stringOf("7"));
  put(*sync.get(), "values", values.get());
  const std::function<void()> laterWords[] = {[&] { deliver(textRecord); }, [&] { deliver(*sync.get()); }};
  for (const auto& laterWord : laterWords) {
    gain->setNormalized(0.f, false);
    gain->beginEdit();
    deliver(valueRecord("gain", 0.3f));
    laterWord();
    gain->endEdit();
    EXPECT_FLOAT_EQ(position(gain), 0.7f);
    root->now += 1000;
    root->onIdle();
    EXPECT_FLOAT_EQ(position(gain), 0.7f);
    EXPECT_TRUE(root->getDeferredValues().empty());
  }
}

// The device answers a subscription with its state as it was then; values
// sent meanwhile reach it later and come back after that state. Neither a
// drag nor a value set while that state is on its way jumps back to it.
TEST_F(ClientRoot, TheDevicesStateDoesNotUndoWhatWasSentWhileItWasOnItsWay) {
  auto stateWith = [](float gainValue, float levelValue) {
    auto sync = makeObject<MessageAttributes>("Synchronize");
    auto values = object();
    values->setAttribute(CString("gain"), Variant(gainValue), IAttributeList::kNone);
    values->setAttribute(CString("level"), Variant(levelValue), IAttributeList::kNone);
    put(*sync.get(), "values", values.get());
    return sync;
  };
  ASSERT_TRUE(root->subscribe(42));
  gain->setNormalized(0.6f, true);  // set by the program: no edit
  level->beginEdit();               // the user drags while the state arrives
  ParamWireAccess::setDisplayPosition(level, 0.5f);
  level->performUpdate();
  deliver(*stateWith(0.1f, 0.2f).get());
  EXPECT_FLOAT_EQ(position(gain), 0.6f);
  EXPECT_FLOAT_EQ(position(level), 0.5f);
  level->endEdit();
  root->now += 10;
  // The device's answers to both; they stay held until the hold ends.
  deliver(valueRecord("gain", 0.6f));
  deliver(valueRecord("level", 0.5f));
  root->now += 1000;
  for (int pass = 0; pass < 2; ++pass) root->onIdle();
  EXPECT_FLOAT_EQ(position(gain), 0.6f);
  EXPECT_FLOAT_EQ(position(level), 0.5f);
  EXPECT_TRUE(root->getDeferredValues().empty());

  // Once the device's reply came, a value set by the program holds nothing:
  // a later device value is applied at once.
  deliver(*makeObject<MessageAttributes>("SubscriptionReply").get());
  gain->setNormalized(0.3f, true);
  deliver(valueRecord("gain", 0.8f));
  EXPECT_FLOAT_EQ(position(gain), 0.8f);
  // A state the device sends on its own is applied at once, but not over a
  // drag under way: the device's last word follows once it ended.
  level->beginEdit();
  deliver(*stateWith(0.7f, 0.9f).get());
  EXPECT_FLOAT_EQ(position(gain), 0.7f);
  EXPECT_FLOAT_EQ(position(level), 0.5f);
  level->endEdit();
  root->now += 1000;
  root->onIdle();
  EXPECT_FLOAT_EQ(position(level), 0.9f);
}

TEST_F(ClientRoot, ListValuesWaitForTheDevicesEntriesInBothDirections) {
  // The model's list is "a", "b"; the device's, told by its state, is
  // "c", "b", "a". Before that state a position means no known entry.
  auto deviceList = listOf({"c", "b", "a"});
  auto stateWith = [&](float modeValue) {
    auto sync = makeObject<MessageAttributes>("Synchronize");
    auto values = object(), strings = object();
    values->setAttribute(CString("mode"), Variant(modeValue), IAttributeList::kNone);
    strings->setAttribute(CString("mode"), Variant().setObject(static_cast<IObject*>(deviceList.get())),
                          IAttributeList::kShare);
    put(*sync.get(), "values", values.get());
    put(*sync.get(), "strings", strings.get());
    return sync;
  };
  ASSERT_TRUE(root->subscribe(42));
  net.clearSent();
  EXPECT_FALSE(root->isDeviceStateApplied());
  // The program's value is held by its text, not sent against the model's
  // entries; so is an action's.
  mode->setValue(Variant(int64_t{1}), true);
  EXPECT_EQ(net.count(kPacketVP), 0);
  ASSERT_EQ(root->getHeldListValues().size(), 1u);
  EXPECT_EQ(toUtf8(root->getHeldListValues()[0].text), "b");
  // A device value waits too, and the state outdates it.
  deliver(valueRecord("mode", 0.f));
  EXPECT_EQ(textOf(mode), "b");
  EXPECT_EQ(root->getDeferredValues().size(), 1u);

  deliver(*stateWith(1.f).get());
  EXPECT_TRUE(root->isDeviceStateApplied());
  EXPECT_EQ(entriesOf(mode), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_TRUE(root->getDeferredValues().empty());
  EXPECT_TRUE(root->getHeldListValues().empty());
  // "b" is the device's second entry: its position over three entries.
  EXPECT_EQ(textOf(mode), "b");
  ASSERT_EQ(net.count(kPacketVP), 1);
  EXPECT_FLOAT_EQ(net.withCode(kPacketVP)[0]->as<ParamValuePacket>().value, 0.5f);

  // From now on values travel at once, against the device's entries.
  net.clearSent();
  deliver(valueRecord("mode", 1.f));
  EXPECT_EQ(textOf(mode), "a");
  EXPECT_TRUE(root->handleAction(mode, {ParamAction::kSetValue, Variant(int64_t{0})}));
  ASSERT_EQ(net.count(kPacketVP), 1);
  EXPECT_FLOAT_EQ(net.withCode(kPacketVP)[0]->as<ParamValuePacket>().value, 0.f);
}

TEST_F(ClientRoot, AHeldListValueTheDeviceHasNoEntryForIsDropped) {
  ASSERT_TRUE(root->subscribe(42));
  net.clearSent();
  EXPECT_TRUE(root->handleAction(mode, {ParamAction::kSetValue, Variant(int64_t{0})}));  // "a"
  EXPECT_EQ(net.count(kPacketVP), 0);
  auto sync = makeObject<MessageAttributes>("Synchronize");
  auto values = object(), strings = object();
  auto deviceList = listOf({"x", "y"});
  values->setAttribute(CString("mode"), Variant(1.0), IAttributeList::kNone);
  strings->setAttribute(CString("mode"), Variant().setObject(static_cast<IObject*>(deviceList.get())),
                        IAttributeList::kShare);
  put(*sync.get(), "values", values.get());
  put(*sync.get(), "strings", strings.get());
  deliver(*sync.get());
  // No entry of the device is a guess for "a": the device keeps its "y".
  EXPECT_EQ(textOf(mode), "y");
  EXPECT_EQ(net.count(kPacketVP), 0);
  EXPECT_TRUE(root->getHeldListValues().empty());
}

TEST_F(ClientRoot, SixtyFiveEditsDropTheFirstOnesHold) {
  auto* block = new RemoteComponent(String("block"));
  ASSERT_TRUE(root->addChild(block));
  std::vector<IParameter*> params;
  for (int i = 0; i < 65; ++i)
    params.push_back(publicParam(block->getParams().addFloat(0, 1, CString().appendFormatted("p%d", i), i)));
  for (IParameter* p : params) drag(p, 0.5f);
  EXPECT_EQ(root->getImplementation().getRecentEdits().count(), 64);
  root->now += 10;
  deliver(valueRecord("block/p0", 0.1f));
  deliver(valueRecord("block/p1", 0.1f));
  EXPECT_FLOAT_EQ(position(params[0]), 0.1f);
  EXPECT_FLOAT_EQ(position(params[1]), 0.5f);
}

TEST_F(ClientRoot, KeepAliveGoesOutEvery1500MsFromIdle) {
  root->onIdle();
  ASSERT_EQ(net.count(kPacketAK), 1);
  EXPECT_EQ(net.withCode(kPacketAK)[0]->as<KeepAlivePacket>().header.size, 16u);
  EXPECT_EQ(net.withCode(kPacketAK)[0]->as<KeepAlivePacket>().header.receiver, 0u);
  ASSERT_TRUE(root->subscribe(42));
  const int64_t t = root->now;
  for (int64_t at : {1499, -5, 1500, 2999, 3000}) {
    root->now = t + at;
    root->onIdle();
  }
  ASSERT_EQ(net.count(kPacketAK), 3);
  EXPECT_EQ(net.withCode(kPacketAK)[1]->as<KeepAlivePacket>().header.sender, root->getLinkId());
  EXPECT_EQ(net.withCode(kPacketAK)[1]->as<KeepAlivePacket>().header.receiver, 42u);
}

/// A component that counts its idle passes and may ask again from one.
class IdleCounter : public RemoteComponent {
 public:
  explicit IdleCounter(const char* name) : RemoteComponent(String(name)) {}
  void onIdle() override {
    ++idles;
    if (askAgain) {
      askAgain = false;
      requestIdle();
    }
  }
  int idles = 0;
  bool askAgain = false;
};

TEST_F(ClientRoot, IdleRunsOnlyTheComponentsThatAskedOncePerPass) {
  auto* nested = new IdleCounter("counter");
  auto* quiet = new IdleCounter("quiet");
  Component* ch1 = root->findChildComponent(String("ch1"));
  ASSERT_TRUE(ch1->addChild(nested));
  ASSERT_TRUE(root->addChild(quiet));
  root->onIdle();
  EXPECT_EQ(nested->idles + quiet->idles, 0);  // nothing walks the tree
  nested->requestIdle();
  nested->requestIdle();
  EXPECT_TRUE(nested->isIdleRequested());
  nested->askAgain = true;
  root->onIdle();
  EXPECT_EQ(nested->idles, 1);
  root->onIdle();  // asked again from its own pass: runs in the next one
  EXPECT_EQ(nested->idles, 2);
  root->onIdle();
  EXPECT_EQ(nested->idles, 2);
  EXPECT_EQ(quiet->idles, 0);

  // Outside a client root nothing takes the request; its owner's idle
  // walk still reaches the component.
  auto loose = makeObject<RemoteComponent>(String("loose"));
  auto* inLoose = new IdleCounter("inner");
  ASSERT_TRUE(loose->addChild(inLoose));
  inLoose->requestIdle();
  EXPECT_FALSE(inLoose->isIdleRequested());
  loose->onIdle();
  EXPECT_EQ(inLoose->idles, 1);
}

TEST_F(ClientRoot, IdleAskedForLaterRunsOnceItsTimeHasCome) {
  auto* later = new IdleCounter("later");
  ASSERT_TRUE(root->addChild(later));
  later->requestIdle(root->now + 300);
  EXPECT_EQ(root->getNextIdleWork(), root->now + 300);
  root->now += 100;
  root->onIdle();
  EXPECT_EQ(later->idles, 0);
  later->requestIdle(root->now + 50);  // asking sooner moves its time
  EXPECT_EQ(root->getNextIdleWork(), root->now + 50);
  root->now += 49;
  root->onIdle();
  EXPECT_EQ(later->idles, 0);
  root->now += 1;
  root->onIdle();
  EXPECT_EQ(later->idles, 1);
  EXPECT_FALSE(later->isIdleRequested());
  EXPECT_EQ(root->getNextIdleWork(), ClientRootComponent::kNoIdleWork);
}

// The root is on the run loop's timers only while it has work, and wakes
// only when that work is due: nobody calls its onIdle here.
TEST_F(ClientRoot, IdleWorkRunsFromTheRunLoopWhenDue) {
  RunLoop& loop = RunLoop::instance();
  loop.setClock([this] { return root->now; });
  EXPECT_FALSE(root->isInIdleList());
  ASSERT_TRUE(root->subscribe(42));
  EXPECT_TRUE(root->isInIdleList());
  loop.runPasses(3);
  EXPECT_EQ(net.count(kPacketAK), 1);
  const int64_t sent = root->now;
  EXPECT_EQ(root->getNextIdleWork(), sent + 1500);
  root->now = sent + 1000;
  EXPECT_EQ(loop.computeWait(), 500);
  loop.runPasses(3);
  EXPECT_EQ(net.count(kPacketAK), 1);
  root->now = sent + 1500;
  loop.runPasses(3);
  EXPECT_EQ(net.count(kPacketAK), 2);

  // A held-back device value wakes the root when its hold ends.
  drag(gain, 0.5f);
  const int64_t released = root->now;
  deliver(valueRecord("gain", 0.25f));
  EXPECT_EQ(root->getNextIdleWork(), released + RecentEdits::kHoldMs);
  root->now = released + RecentEdits::kHoldMs - 1;
  loop.runPasses(2);
  EXPECT_FLOAT_EQ(position(gain), 0.5f);
  root->now = released + RecentEdits::kHoldMs;
  loop.runPasses(1);
  EXPECT_FLOAT_EQ(position(gain), 0.25f);

  // A value waiting for an edit under way keeps the root listed without a
  // time; the end of the edit gives it one.
  gain->beginEdit();
  deliver(valueRecord("gain", 0.75f));
  root->unsubscribe(false);
  EXPECT_TRUE(root->isInIdleList());
  EXPECT_EQ(root->getNextIdleWork(), ClientRootComponent::kNoIdleWork);
  gain->endEdit();
  EXPECT_EQ(root->getNextIdleWork(), root->now + RecentEdits::kHoldMs);
  root->now += RecentEdits::kHoldMs;
  loop.runPasses(1);
  EXPECT_FLOAT_EQ(position(gain), 0.75f);
  EXPECT_FALSE(root->isInIdleList());  // unsubscribed, nothing waits
  const int alive = net.count(kPacketAK);
  root->now += 10 * ClientRootComponent::kKeepAliveMs;
  loop.runPasses(2);
  EXPECT_EQ(net.count(kPacketAK), alive);
  loop.setClock({});
}

TEST_F(ClientRoot, APathTooLongForARecordIsNeverSentCut) {
  const std::string longName(140, 'p');
  IParameter* deep = publicParam(root->getParams().addFloat(0, 1, longName.c_str(), 9));
  const size_t before = net.sent.size();
  deep->setNormalized(0.5f, true);
  drag(deep, 0.25f);
  EXPECT_EQ(net.sent.size(), before);
  gain->setNormalized(0.5f, true);  // a path that fits still goes
  EXPECT_EQ(net.sent.size(), before + 1);
}

TEST_F(ClientRoot, OnlyTheSubscribedDeviceSpeaksToTheTree) {
  ASSERT_TRUE(root->subscribe(42));
  net.deliverFrom(43, valueRecord("gain", 0.9f).header);  // another device using our link id
  EXPECT_FLOAT_EQ(position(gain), 0.f);
  net.deliverFrom(42, valueRecord("gain", 0.9f).header);
  EXPECT_FLOAT_EQ(position(gain), 0.9f);
}

TEST_F(ClientRoot, DeferredValuesAreAppliedOnePerIdlePass) {
  for (IParameter* p : {gain, level, q}) p->beginEdit();
  deliver(valueRecord("gain", 0.1f));
  deliver(valueRecord("level", 0.2f));
  deliver(valueRecord("ch1/eq/q", 0.3f));
  for (IParameter* p : {gain, level, q}) p->endEdit();
  ASSERT_EQ(root->getDeferredValues().size(), 3u);
  root->now += 1000;
  const std::vector<float> before = {position(gain), position(level), position(q)};
  std::vector<std::vector<float>> passes;
  for (int i = 0; i < 3; ++i) {
    root->onIdle();
    passes.push_back({position(gain), position(level), position(q)});
  }
  EXPECT_EQ(passes[0], (std::vector<float>{0.1f, before[1], before[2]}));
  EXPECT_EQ(passes[1], (std::vector<float>{0.1f, 0.2f, before[2]}));
  EXPECT_EQ(passes[2], (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(net.count(kPacketVP), 0);
}

TEST_F(ClientRoot, SubscriptionLostSubscribesAgainAfterCancellingTheLinksCalls) {
  auto lost = makeObject<MessageAttributes>("SubscriptionLost");
  deliver(*lost.get(), kPacketMJ);
  EXPECT_TRUE(net.sent.empty());

  ASSERT_TRUE(root->subscribe(7));
  PendingCallRegistry& calls = *PendingCallRegistry::instance();
  auto call = makeObject<PendingCall>(calls.allocateCallId(), root->getLinkId(), 7);
  ASSERT_TRUE(calls.registerCall(call.get()));
  deliver(*lost.get(), kPacketMJ);
  EXPECT_EQ(call->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(net.messages("Subscribe").size(), 2u);
  EXPECT_EQ(root->getServerId(), 7u);

  // A "MethodResponse" reaches the pending calls.
  auto answered = makeObject<PendingCall>(calls.allocateCallId(), root->getLinkId(), 7);
  ASSERT_TRUE(calls.registerCall(answered.get()));
  auto response = makeObject<MessageAttributes>("MethodResponse");
  response->setInt64(CString("callid"), answered->getCallId());
  response->setInt64(CString("result"), 12);
  deliver(*response.get());
  EXPECT_EQ(answered->getState(), IAsyncOperation::kCompleted);
  EXPECT_EQ(answered->getResult().asInt64(), 12);

  root->unsubscribe(true);
  EXPECT_EQ(net.messages("Unsubscribe").size(), 1u);
  EXPECT_EQ(net.linkCalls.back().open, 0);
  EXPECT_EQ(net.endOfLinkCalls, 1);
  EXPECT_EQ(root->getServerId(), 0u);
}

TEST_F(ClientRoot, MessagesAreRoutedByUrlAndRecordsByCode) {
  auto part = makeObject<MessageAttributes>("SynchronizePart");
  auto values = object();
  values->setAttribute(CString("freq"), Variant(0.5), IAttributeList::kNone);
  part->setCString(CString("part"), CString("ch1/eq"));
  put(*part.get(), "values", values.get());
  // Urls that do not name a component below the root are dropped.
  for (const char* url : {"..", "/ch1", "ch1/", "ch1//eq", "nothing"}) {
    part->setCString(CString("url"), CString(url));
    deliver(*part.get());
  }
  EXPECT_EQ(position(freq), 0.f);
  part->removeAttribute(CString("url"));
  deliver(*part.get());
  EXPECT_FLOAT_EQ(position(freq), 0.5f);

  MeterPacket meters{};
  meters.header = {kPacketBM, sizeof meters, 9, 0};
  EXPECT_EQ(net.deliver(meters.header), 0);
  EXPECT_EQ(root->meters, 1);
  FileReplyPacket file{};
  file.header = {kPacketDF, sizeof file, 9, 1};
  EXPECT_EQ(net.deliver(file.header), 5);
  EXPECT_EQ(net.fileRecords, 1);
  PacketHeader unknown{makePacketCode('Q', 'Q'), 16, 9, 1};
  EXPECT_EQ(net.deliver(unknown), 7);
  EXPECT_EQ(net.defaultHandled, 1);
}

TEST_F(ClientRoot, AnnouncedClassesReplaceMutableComponentsOnlyWhenNamed) {
  auto* slot = new RemoteComponent(String("slot"));
  slot->setFlag(Component::kMutableComponent, true);
  publicParam(slot->getParams().addFloat(0, 1, "x", 1));
  ASSERT_TRUE(root->addChild(slot));
  auto sync = makeObject<MessageAttributes>("Synchronize");
  auto children = object(), content = object();
  put(*children.get(), "slot", content.get());
  put(*sync.get(), "children", children.get());

  deliver(*sync.get());
  EXPECT_EQ(root->findChild(String("slot")), slot);
  content->setCString(CString("classId"), CString("{11111111-2222-3333-4444-555555555555}"));
  deliver(*sync.get());
  ObjectNode* replaced = root->findChild(String("slot"));
  ASSERT_NE(replaced, nullptr);
  EXPECT_NE(replaced, slot);
  EXPECT_EQ(root->replaced, (std::vector<std::string>{"slot"}));
  // The same class again keeps the replacement.
  deliver(*sync.get());
  EXPECT_EQ(root->findChild(String("slot")), replaced);
}

TEST_F(ClientRoot, UserChangesGoOutAsRecordsOfTheirKind) {
  ASSERT_TRUE(root->subscribe(3));
  net.clearSent();
  gain->setNormalized(0.5f, true);
  name->fromString(stringOf("Foyer"), true);
  queryReference<IColorParam>(color)->setColor(0xFF0000FF, true);
  secret->setNormalized(0.5f, true);
  ASSERT_EQ(net.count(kPacketVP), 1);
  const auto& vp = net.withCode(kPacketVP)[0]->as<ParamValuePacket>();
  EXPECT_EQ(readText(vp.path), "gain");
  EXPECT_EQ(vp.flags, 0);
  EXPECT_FLOAT_EQ(vp.value, 0.5f);
  EXPECT_EQ(vp.header.sender, root->getLinkId());
  EXPECT_EQ(vp.header.receiver, 3u);
  ASSERT_EQ(net.count(kPacketSP), 1);
  EXPECT_EQ(readText(net.withCode(kPacketSP)[0]->as<ParamStringPacket>().text), "Foyer");
  ASSERT_EQ(net.count(kPacketCP), 1);
  EXPECT_EQ(net.withCode(kPacketCP)[0]->as<ParamColorPacket>().color, 0xFF0000FFu);
  EXPECT_EQ(root->transfers, (std::vector<std::string>{"out gain", "out name", "out color"}));

  // A value action goes out at once; the parameter keeps its own value.
  net.clearSent();
  EXPECT_TRUE(root->handleAction(gain, {ParamAction::kSetValue, Variant(2.5)}));
  ASSERT_EQ(net.count(kPacketVP), 1);
  EXPECT_FLOAT_EQ(net.withCode(kPacketVP)[0]->as<ParamValuePacket>().value, 0.25f);
  EXPECT_FLOAT_EQ(position(gain), 0.5f);
  // With sending suspended, nothing goes out.
  root->getImplementation().setSendingSuspended(true);
  gain->setNormalized(0.1f, true);
  EXPECT_FALSE(root->handleAction(gain, {ParamAction::kSetValue, Variant(2.5)}));
  EXPECT_EQ(net.count(kPacketVP), 1);
  root->getImplementation().setSendingSuspended(false);

  // The whole tree as the client's "Synchronize".
  net.clearSent();
  root->sendSynchronize();
  auto sync = net.messages("Synchronize");
  ASSERT_EQ(sync.size(), 1u);
  ASSERT_EQ(net.sent[0].code(), kPacketMZ);
  Attributes* values = sync[0]->getAttributes(CString("values"));
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->countAttributes(), 6);  // every public parameter, not "secret"
  EXPECT_EQ(toUtf8(values->getString(CString("name"))), "Foyer");
  EXPECT_EQ(values->getInt64(CString("color")), 0xFF0000FF);
  Attributes* children = sync[0]->getAttributes(CString("children"));
  ASSERT_NE(children, nullptr);
  EXPECT_NE(children->getAttributes(CString("ch1")), nullptr);
}

TEST_F(ClientRoot, DeviceMenusGoThroughThePopupServiceAndBackAsInvokeMenu) {
  HeadlessPopupMenuService& service = *HeadlessPopupMenuService::instance();
  service.clear();
  ASSERT_TRUE(root->subscribe(3));
  EXPECT_TRUE(root->handleAction(name, {ParamAction::kOpenMenu, Variant()}));
  auto asked = net.messages("UpdateMenu");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(toUtf8(asked[0]->getString(CString("paramName"))), "name");
  EXPECT_FALSE(root->handleAction(gain, {ParamAction::kOpenMenu, Variant()}));

  struct Listener : Object {
    void notify(ISubject*, IMessage& message) override {
      if (messageHasId(message, "updateMenu")) menu = queryInterfaceOf<IMenu>(message.getArg(0).asObject());
    }
    IMenu* menu = nullptr;
  };
  auto listener = makeObject<Listener>();
  unknownCast<Parameter>(name)->addObserver(listener->asObserver());
  auto menu = makeObject<MessageAttributes>("UpdateMenu");
  menu->setCString(CString("paramName"), CString("name"));
  menu->setInt64(CString("entries"), 2);
  deliver(*menu.get(), kPacketMJ);
  menu->setCString(CString("paramName"), CString("nothing"));
  deliver(*menu.get(), kPacketMJ);
  ASSERT_EQ(service.countRequests(), 1);
  const HeadlessPopupMenuService::Request& request = *service.getRequest(0);
  EXPECT_EQ(request.description->getInt64(CString("entries")), 2);
  pump();
  ASSERT_NE(listener->menu, nullptr);
  EXPECT_EQ(static_cast<IUnknown*>(listener->menu), request.menu.get());
  listener->menu->release();
  unknownCast<Parameter>(name)->removeObserver(listener->asObserver());

  net.clearSent();
  EXPECT_TRUE(request.handler->interpretCommand({CString("Preset"), CString("Load 1"), nullptr, true}));
  EXPECT_TRUE(net.sent.empty());
  EXPECT_TRUE(request.handler->interpretCommand({CString("Preset"), CString("Load 1"), nullptr, false}));
  auto invoked = net.messages("InvokeMenu");
  ASSERT_EQ(invoked.size(), 1u);
  EXPECT_EQ(toUtf8(invoked[0]->getString(CString("paramName"))), "name");
  EXPECT_EQ(toUtf8(invoked[0]->getString(CString("commandCategory"))), "Preset");
  EXPECT_EQ(toUtf8(invoked[0]->getString(CString("commandName"))), "Load 1");
  service.clear();
}

TEST_F(ClientRoot, OversizedDeviceMenusAreRefusedAndClosedOnesForgotten) {
  HeadlessPopupMenuService& service = *HeadlessPopupMenuService::instance();
  service.clear();
  // Too many entries, or one text too long: no menu, nothing kept.
  deliver(*menuOf(ClientRootComponent::kMaxMenuValues, 8).get(), kPacketMJ);
  deliver(*menuOf(2, ClientRootComponent::kMaxMenuText + 1).get(), kPacketMJ);
  pump();
  EXPECT_EQ(service.countRequests(), 0);

  // A menu is kept while someone shows it (holds it), and let go after.
  struct Shower : Object {
    void notify(ISubject*, IMessage& message) override {
      if (messageHasId(message, "updateMenu")) shown = ObjectReference<IUnknown>(message.getArg(0).asObject());
    }
    ObjectReference<IUnknown> shown;
  };
  auto shower = makeObject<Shower>();
  unknownCast<Parameter>(name)->addObserver(shower->asObserver());
  deliver(*menuOf(100, ClientRootComponent::kMaxMenuText).get(), kPacketMJ);
  pump();
  ASSERT_TRUE(shower->shown);
  ASSERT_EQ(service.countRequests(), 1);
  shower->shown.reset();
  EXPECT_EQ(service.countRequests(), 0);
  unknownCast<Parameter>(name)->removeObserver(shower->asObserver());
}

TEST_F(ClientRoot, WarningsAboutWhatWasNotSentOrShownEndTheirLine) {
  // Each warning is a line of its own: the next console line starts on a
  // line of its own too.
  IParameter* deep = publicParam(root->getParams().addFloat(0, 1, std::string(200, 'p').c_str(), 20));
  const std::function<void()> causes[] = {
      [&] { deliver(*menuOf(ClientRootComponent::kMaxMenuValues, 8).get(), kPacketMJ); },
      [&] {  // its path does not fit a record
        ParamWireAccess::setDisplayPosition(deep, 0.5f);
        deep->performUpdate();
      },
  };
  for (const auto& cause : causes) {
    DebugOutputLog printed(0);
    cause();
    ASSERT_EQ(printed.lines.size(), 1u);
    EXPECT_EQ(printed.lines[0].rfind("### Warning: ", 0), 0u) << printed.lines[0];
    EXPECT_EQ(printed.lines[0].back(), '\n') << printed.lines[0];
  }
}

TEST(ClientRootAtExit, AProgramEndingWithoutTerminateAfterADeviceMenuExitsCleanly) {
  // The menu's command handler holds the root, the popup service holds the
  // handler until the registry lets go of it at exit; the root's link
  // handler then leaves the process-wide network manager.
  EXPECT_EXIT(
      {
        auto root = makeObject<ClientRootComponent>(String());
        publicParam(root->getParams().addString("name", 1));
        auto menu = makeObject<MessageAttributes>("UpdateMenu");
        menu->setCString(CString("paramName"), CString("name"));
        root->notify(nullptr, *menu.get());
        root.reset();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ClientRoot, ACopyStartsUnlinkedAndWaitsForItsOwnParameters) {
  ASSERT_TRUE(root->subscribe(5));
  gain->beginEdit();
  deliver(valueRecord("gain", 0.3f));
  auto copy = ObjectReference<ClientRootComponent>::adopt(static_cast<ClientRootComponent*>(root->clone()));
  EXPECT_NE(copy->getLinkId(), root->getLinkId());
  EXPECT_NE(copy->getLinkId(), 0u);
  EXPECT_EQ(copy->getServerId(), 0u);
  EXPECT_FALSE(copy->isLinkOpen());
  ASSERT_EQ(copy->getDeferredValues().size(), 1u);
  EXPECT_EQ(copy->getDeferredValues()[0].parameter.get(), copy->findParameter(CString("gain")));
  EXPECT_EQ(net.handlers.size(), 2u);
  copy.reset();
  // The original's handler is still there and still hears its link.
  ASSERT_EQ(net.handlers.size(), 1u);
  deliver(valueRecord("level", 0.5f));
  EXPECT_FLOAT_EQ(position(level), 0.5f);
  gain->endEdit();
}

namespace {
class TestClipboardItem : public ClipboardItem {
  DECLARE_CLASS_ABSTRACT(TestClipboardItem, ClipboardItem)
 public:
  void setText(const char* text) {
    MemoryStreamObject& buffer = getTextBuffer();
    buffer.seek(0, 0);
    ASSERT_TRUE(buffer.setLength(0));
    buffer.write(text, static_cast<int32_t>(std::strlen(text)));
  }
};
DEFINE_CLASS_ABSTRACT(TestClipboardItem, ClipboardItem, "TestClipboardItem");
}  // namespace

TEST_F(ClientRoot, PastingTextThatIsNoCopyOfSettingsChangesNothing) {
  for (IParameter* p : {gain, level}) p->setFlag(ParamFlags::kStorable, true);
  gain->setNormalized(0.5f, false);
  auto item = makeObject<TestClipboardItem>();
  ASSERT_TRUE(item->copyFromComponent(*root.get()));
  gain->setNormalized(0.1f, false);
  level->setNormalized(0.7f, false);
  for (const char* bad : {"{\"gain\": 3", "not json", "", "{\"gain\": 3}}"}) {
    item->setText(bad);
    EXPECT_FALSE(item->pasteToComponent(*root.get())) << bad;
    EXPECT_FLOAT_EQ(position(gain), 0.1f) << bad;
    EXPECT_FLOAT_EQ(position(level), 0.7f) << bad;
  }
  // Text from elsewhere that parses but is no copy of settings would reset
  // every setting it lacks: it is refused whole.
  for (const char* foreign : {"{}", "[1, 2]", "3", "\"gain\"", "{\"gain\": [3]}", "{\"gain\": 3, \"level\": null}",
                              "{\"gain\": 3, \"line\": {\"x\": [1]}}", "{\"line\": {}, \"gain\": {\"a\": null}}"}) {
    item->setText(foreign);
    EXPECT_FALSE(item->pasteToComponent(*root.get())) << foreign;
    EXPECT_FLOAT_EQ(position(gain), 0.1f) << foreign;
    EXPECT_FLOAT_EQ(position(level), 0.7f) << foreign;
  }
  // Beyond the bound: refused before it is read.
  std::string huge = "{\"gain\": 3, \"pad\": \"";
  huge.append(static_cast<size_t>(ClipboardItem::kMaxTextBytes), 'x');
  huge += "\"}";
  item->setText(huge.c_str());
  EXPECT_FALSE(item->pasteToComponent(*root.get()));
  EXPECT_FLOAT_EQ(position(gain), 0.1f);
  item->setText("{\"gain\": 2.5, \"level\": 10}");
  EXPECT_TRUE(item->pasteToComponent(*root.get()));
  EXPECT_FLOAT_EQ(position(gain), 0.25f);
  EXPECT_FLOAT_EQ(position(level), 0.1f);
}

TEST_F(ClientRoot, ADevicesListMeansTheModelsDefaultByItsTextOrHasNone) {
  // The model's list is "a", "b" with "b" its default; each device list
  // replaces it by "LP" record, and a reset takes what the default means.
  mode->setFlag(ParamFlags::kStorable, true);
  const struct {
    const char* entries;
    const char* afterReset;  ///< null: no default, the value stays
  } cases[] = {
      {"b\nc", "b"},      // the same text at another position
      {"c\nd\nb", "b"},   // further down
      {"x\ny", nullptr},  // no entry means "b"
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ParamWireAccess::replaceEntries(mode, {stringOf("a"), stringOf("b")}));
    mode->setDefault(Variant(int64_t{1}));
    auto record = makeRecord<ParamListPacket>(kPacketLP, "mode");
    writeText(record.entries, c.entries);
    record.value = 1.f;
    deliver(record);
    const std::string before = textOf(mode);
    std::vector<CString> left;
    root->resetToDefaults(&left);
    if (c.afterReset) {
      EXPECT_EQ(textOf(mode), c.afterReset) << c.entries;
      EXPECT_TRUE(left.empty()) << c.entries;
      continue;
    }
    EXPECT_EQ(textOf(mode), before) << c.entries;
    ASSERT_EQ(left.size(), 1u) << c.entries;
    EXPECT_EQ(std::string(left[0].str()), "mode");
    // Its entries told again, the list still has none; a range the device
    // announces gives it the device's own.
    deliver(record);
    left.clear();
    root->resetToDefaults(&left);
    EXPECT_EQ(left.size(), 1u);
    auto range = makeRecord<ParamRangePacket>(kPacketRP, "mode");
    range.min = 0;
    range.max = 1;
    range.def = 0;
    range.value = 1.f;
    deliver(range);
    left.clear();
    root->resetToDefaults(&left);
    EXPECT_EQ(textOf(mode), "x");
    EXPECT_TRUE(left.empty());
  }
}

TEST_F(ClientRoot, AListTheDeviceDescribesWithoutEntriesIsNeitherSentNorStored) {
  mode->setFlag(ParamFlags::kStorable, true);
  ASSERT_TRUE(root->subscribe(42));
  auto sync = makeObject<MessageAttributes>("Synchronize");
  auto values = object(), strings = object();
  auto none = makeObject<AttributeQueue>();
  values->setAttribute(CString("mode"), Variant(0.0), IAttributeList::kNone);
  strings->setAttribute(CString("mode"), Variant().setObject(static_cast<IObject*>(none.get())),
                        IAttributeList::kShare);
  put(*sync.get(), "values", values.get());
  put(*sync.get(), "strings", strings.get());
  deliver(*sync.get());
  ASSERT_TRUE(root->isDeviceStateApplied());
  ASSERT_TRUE(entriesOf(mode).empty());
  net.clearSent();
  mode->setValue(Variant(int64_t{1}), true);
  mode->performUpdate();
  EXPECT_TRUE(root->handleAction(mode, {ParamAction::kSetValue, Variant(int64_t{0})}));
  gain->setValue(Variant(3.0), true);  // a neighbour goes out as ever
  ASSERT_EQ(net.count(kPacketVP), 1);
  EXPECT_EQ(readText(net.withCode(kPacketVP)[0]->as<ParamValuePacket>().path), "gain");

  auto stored = object();
  Storage storage(*stored.get());
  EXPECT_TRUE(root->save(storage));
  EXPECT_FALSE(stored->contains("mode"));
  std::vector<CString> left;
  root->resetToDefaults(&left);
  EXPECT_TRUE(left.empty()) << "a list without entries has no value to name";
}
