// The configuration registry, its loader from XML documents and the
// configuration component that mirrors values as parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/persistentattributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "params/parameters/iparameter.h"
#include "params/paramslibrary.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/settings/configurationcomponent.h"
#include "persistence/settings/configurationloader.h"
#include "persistence/settings/configurationregistry.h"
#include "tests/persistence/xmltesthelpers.h"

namespace {

// Records the "changed" messages of a subject as "section/key".
class ChangeLog : public Object {
 public:
  // The message id is tested first, so other messages leave no trace. Repeats are kept, so a value
  // announced twice shows up as two entries, in the order the messages came.
  void notify(ISubject*, IMessage& message) override {
    if (!(message.getID() == Signals::kChanged)) return;
    seen.push_back(toUtf8(message.getArg(0).asString()) + "/" + toUtf8(message.getArg(1).asString()));
  }
  std::vector<std::string> seen;
};

// Ties the observation to a scope. The registry is one instance shared by the tests, so the log
// has to be taken off again before it dies, and the destructor does that even when a failed ASSERT
// leaves the test early.
struct Observing {
  ChangeLog log;
  Observing() { Configuration::Registry::instance()->addObserver(log.asObserver()); }
  ~Observing() { Configuration::Registry::instance()->removeObserver(log.asObserver()); }
};

// Turns whatever type is stored into text, so the integer 7 and the text "7" both read as "7". The
// word "missing" stands for a getValue that returned false.
std::string registryValue(const char* section, const char* key) {
  Variant v;
  if (!Configuration::Registry::instance()->getValue(v, section, key)) return "missing";
  String t;
  v.toString(t);
  return toUtf8(t);
}

// The callback is a plain function without a context argument, so the count has to live in a
// global. A test sets it back to 0 before it starts counting.
int callbackCalls = 0;
void countCallback() { ++callbackCalls; }

}  // namespace

TEST(ConfigurationRegistry, ValuesAreSetReplacedAndAnnounced) {
  Observing o;
  Configuration::Registry* registry = Configuration::Registry::instance();
  EXPECT_EQ(registry, Configuration::Registry::instance());
  registry->setValue("Reg.Section", "key", Variant(int64_t(1)));
  // The second set changes the type from integer to text and is announced like the first, which is
  // why the log holds the same entry twice.
  registry->setValue("Reg.Section", "key", Variant("two"));
  EXPECT_EQ(o.log.seen, (std::vector<std::string>{"Reg.Section/key", "Reg.Section/key"}));
  EXPECT_EQ(registryValue("Reg.Section", "key"), "two");
  EXPECT_EQ(registryValue("Reg.Section", "other"), "missing");

  // Scripting: an unknown section answers an empty value and is handled.
  Message call{CString("getValue"), Variant("Reg.Unknown"), Variant("k")};
  // Starts at 5 so that the empty result below proves that the call cleared it rather than left it
  // alone.
  Variant result(int64_t(5));
  EXPECT_TRUE(registry->invokeMethod(result, call));
  EXPECT_TRUE(result.isEmpty());
  Message known{CString("getValue"), Variant("Reg.Section"), Variant("key")};
  EXPECT_TRUE(registry->invokeMethod(result, known));
  EXPECT_EQ(toUtf8(result.asString()), "two");
  Message other{CString("setValue")};
  EXPECT_FALSE(registry->invokeMethod(result, other));

  const uint32_t version[4] = {1, 2, 3, 4};
  EXPECT_EQ(toUtf8(Configuration::formatShortVersion(version)), "1.2");
}

TEST(ConfigurationRegistry, ConfigurationElementsOfDocumentsSetValues) {
  Observing o;
  // The id is split at its last dot: "Load.Section.key" becomes section "Load.Section" with key
  // "key", and "a.b.c" becomes "a.b" with "c". "nodot" has nothing to split, so it is neither
  // stored nor announced.
  auto in = memoryStream(
      "<Doc><Configuration>"
      "<Attribute id=\"Load.Section.key\" value=\"7\"/>"
      "<Attribute id=\"nodot\" value=\"x\"/>"
      "<Attribute id=\"a.b.c\" value=\"deep\"/>"
      "</Configuration></Doc>");
  auto list = makeObject<Attributes>();
  XmlArchive archive(in.get());
  archive.setObjectClasses({&Configuration::Loader::kClassInfo, &Attribute::kClassInfo});  // and its records
  ASSERT_TRUE(archive.loadAttributes(CString("Doc"), *list));
  EXPECT_EQ(registryValue("Load.Section", "key"), "7");
  EXPECT_EQ(registryValue("a.b", "c"), "deep");
  EXPECT_EQ(o.log.seen, (std::vector<std::string>{"Load.Section/key", "a.b/c"}));
  // Asks for the id without a dot in both ways it could have been stored by mistake: as a key
  // without a section and as a section without a key.
  EXPECT_EQ(registryValue("", "nodot"), "missing");
  EXPECT_EQ(registryValue("nodot", ""), "missing");
}

TEST(ConfigurationComponent, MirrorsRegistryValuesBothWays) {
  ParamsLibrary::registerLibrary();
  Observing o;
  auto component = makeObject<ConfigurationComponent>();
  EXPECT_EQ(toUtf8(String(component->getName())), "Configuration");
  // The parameter's name carries the registry address by the same rule as the loader's ids:
  // section "XML.Parsers", key "definitions".
  IParameter* definitions = component->getParams().addString("XML.Parsers.definitions", 1);
  IParameter* level = component->getParams().addInteger(0, 100, "Comp.level", 2);
  IParameter* plain = component->getParams().addInteger(0, 100, "nodot", 3);
  ASSERT_TRUE(definitions && level && plain);
  component->addCallback(level, &countCallback);
  callbackCalls = 0;

  // Editing a parameter writes the registry; other observers hear it.
  definitions->setValue(Variant("FEATURE_X"), true);
  EXPECT_EQ(registryValue("XML.Parsers", "definitions"), "FEATURE_X");
  EXPECT_EQ(o.log.seen, (std::vector<std::string>{"XML.Parsers/definitions"}));
  level->setValue(Variant(int64_t(42)), true);
  EXPECT_EQ(registryValue("Comp", "level"), "42");
  EXPECT_EQ(callbackCalls, 1);

  // A name without "." writes nothing.
  EXPECT_FALSE(component->paramChanged(plain));
  o.log.seen.clear();
  plain->setValue(Variant(int64_t(5)), true);
  EXPECT_TRUE(o.log.seen.empty());

  // A change made elsewhere reaches the parameter without coming back.
  Configuration::Registry::instance()->setValue("Comp", "level", Variant(int64_t(17)));
  Variant v;
  EXPECT_EQ(level->getValue(v).asInt64(), 17);
  // Still 1: the callback runs for an edit of the parameter, not for a value that arrives from the
  // registry.
  EXPECT_EQ(callbackCalls, 1);
  // The single entry is the test's own setValue. Had the component written the value back, a
  // second one would follow.
  EXPECT_EQ(o.log.seen, (std::vector<std::string>{"Comp/level"}));
  // A change of a key without parameter changes nothing.
  Configuration::Registry::instance()->setValue("Comp", "unmirrored", Variant(int64_t(1)));
  EXPECT_EQ(level->getValue(v).asInt64(), 17);

  // The XML reader's "defined" condition sees what the component wrote.
  auto doc = memoryStream("<Doc><?defined FEATURE_X?><Attributes x:id=\"on\"/></Doc>");
  auto list = makeObject<Attributes>();
  XmlArchive archive(doc.get());
  ASSERT_TRUE(archive.loadAttributes(CString("Doc"), *list));
  EXPECT_TRUE(list->contains(CString("on")));

  // A clone mirrors too, with a table of its own.
  auto* copy = static_cast<ConfigurationComponent*>(component->clone());
  EXPECT_EQ(copy->findCallback(level), nullptr);
  // The original goes before the next change, so the value 3 can only have reached the clone
  // through the clone's own observation.
  component.reset();
  Configuration::Registry::instance()->setValue("Comp", "level", Variant(int64_t(3)));
  // Looked up by name, because level belonged to the component that was just released.
  IParameter* copied = copy->findParameter("Comp.level");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getValue(v).asInt64(), 3);
  // clone() handed out a reference that the test owns. The setValue after this has no expectation
  // of its own; it passes by not reaching a destroyed component.
  copy->release();
  // Gone components hear nothing any more.
  Configuration::Registry::instance()->setValue("Comp", "level", Variant(int64_t(4)));
}
