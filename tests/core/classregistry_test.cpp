/*
 * Checks the registry's whole life cycle: classes go in by record and come back by key, start and
 * shutdown callbacks run by order number, and singletons are released at a time set by when and
 * how they were added. Tests of ordering build a ClassRegistry of their own, while others go
 * through the shared instance, whose contents carry over from one test to the next. The callbacks
 * capture nothing, so they report through one shared vector that has to be cleared before a run is
 * compared.
 */
#include "core/object/classregistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/boxed/boxedclasses.h"
#include "core/containers/containerclasses.h"
#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "core/text/cstring.h"

namespace {

namespace Boxed {
class Point : public Object {
  DECLARE_CLASS(Point, Object)
};
// The two names differ on purpose, so a lookup shows which of them the registry uses as its key.
DEFINE_CLASS(Point, Object, "Boxed::Point", .persistentName = "Point");
}  // namespace Boxed

class Abstract : public Object {
  DECLARE_CLASS_ABSTRACT(Abstract, Object)
};
DEFINE_CLASS_ABSTRACT(Abstract, Object, "Abstract");

// Logs its release.
class Tracked : public Object {
 public:
  Tracked(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  // Writes through a raw pointer, so the log has to outlive every Tracked object that refers to
  // it.
  ~Tracked() override { log->push_back(name); }
  std::string name;
  std::vector<std::string>* log;
};

std::vector<std::string> gCalls;

}  // namespace

TEST(ClassRegistry, PersistentNameIsTheKey) {
  ClassRegistry registry;
  EXPECT_TRUE(registry.registerClass(Boxed::Point::kClassInfo));
  // Registering the same record again is refused and adds nothing, which is why the count below is
  // 3 after four calls.
  EXPECT_FALSE(registry.registerClass(Boxed::Point::kClassInfo));
  EXPECT_TRUE(registry.registerClass(Object::kClassInfo));
  EXPECT_TRUE(registry.registerClass(Abstract::kClassInfo));
  EXPECT_EQ(registry.countClasses(), 3);
  EXPECT_EQ(registry.findClass("Point"), &Boxed::Point::kClassInfo);
  // The display name is not a key, the comparison is case-sensitive, and a null name gives null
  // instead of being read.
  EXPECT_EQ(registry.findClass("Boxed::Point"), nullptr);
  EXPECT_EQ(registry.findClass("point"), nullptr);
  EXPECT_EQ(registry.findClass(nullptr), nullptr);

  ObjectReference<Object> p = registry.createObject("Point");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isClass(&Boxed::Point::kClassInfo));
  p.reset();
  // An abstract class is registered but cannot be made, so the caller gets the same null as for an
  // unknown name.
  EXPECT_EQ(registry.createObject("Abstract"), nullptr);
  EXPECT_EQ(registry.createObject("Nothing"), nullptr);

  ITypeLibrary* lib = registry.getTypeLibrary();
  EXPECT_STREQ(lib->getName(), "Native Classes");
  // The iterator is a raw pointer, so it has to be released by hand. Calling next() after the last
  // class gives null.
  IClassIterator* it = lib->newIterator();
  std::vector<std::string> names;
  while (!it->done()) names.push_back(it->next()->getName());
  EXPECT_EQ(it->next(), nullptr);
  it->release();
  // The listing follows registration order and shows display names, so the first entry is
  // "Boxed::Point" although its key is "Point".
  EXPECT_EQ(names, (std::vector<std::string>{"Boxed::Point", "Object", "Abstract"}));

  // Property descriptions: {row name, "", 1} per row; the type code stays
  // behind.
  struct Descriptions final : IPropertyCollector {
    std::vector<std::string> rows;
    // The collector lives on the stack, so its reference counting is a constant and can never
    // delete it.
    tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void addPropertyName(const char*) override {}
    void addProperty(const CString& name, const CString& type, int32_t field) override {
      rows.push_back(std::string(name.str()) + "|" + type.str() + "|" + std::to_string(field));
    }
  } collector;
  // The row with the null name ends the table; the two rows before it are the ones reported.
  static const PropertyRow kRows[] = {{"count", 0, 0}, {"name", 0x301, 0}, {nullptr, 0, 0}};
  static constinit ClassInfo described{
      ClassInfo::Record{.parent = &Object::kClassInfo, .name = "Described", .properties = kRows}};
  // Described was not added to this registry: the rows come from the description passed in, not
  // from a lookup by name.
  EXPECT_EQ(lib->getProperties(collector, *described.description()), kResultOk);
  EXPECT_EQ(collector.rows, (std::vector<std::string>{"count||1", "name||1"}));
}

TEST(ClassRegistry, CoreLibraryRegistersObject) {
  // Nothing is registered here; the test relies on the core library having been registered in the
  // shared instance before it runs.
  EXPECT_EQ(ClassRegistry::instance().findClass("Object"), &Object::kClassInfo);
}

TEST(ClassRegistry, RuntimeRecordsRegisterUnlessFlagged) {
  // Both records are static because the registry hands back the address of the record itself,
  // which must stay valid after this test ends.
  static ClassInfo registered(&Object::kClassInfo, "RuntimeClass", nullptr, nullptr, 0);
  static ClassInfo unregistered(&Object::kClassInfo, "HiddenClass", nullptr, nullptr, 1);
  EXPECT_EQ(ClassRegistry::instance().findClass("RuntimeClass"), &registered);
  EXPECT_EQ(ClassRegistry::instance().findClass("HiddenClass"), nullptr);
  // The 1 passed to the constructor only keeps the class out of the registry; it does not show up
  // in the stored flags.
  EXPECT_EQ(unregistered.getStoredFlags(), 0);
}

TEST(ClassRegistry, NameHash) {
  // Short keys hash every character.
  auto manual = [](const char* s) {
    uint32_t h = 0;
    size_t n = std::strlen(s);
    // The cast through signed char fixes the result for bytes above 127 whatever the platform's
    // plain char is: 0xE9 counts as -23. The unsigned arithmetic then wraps without undefined
    // behaviour.
    for (size_t i = 0; i < n; ++i) h = h * 257u + static_cast<uint32_t>(static_cast<signed char>(s[i]));
    // The length enters through the shift, and the mask clears the top bit so the remainder is not
    // negative. For "a", h is 97 and n is 1, so 97 + 194 = 291 gives bucket 91. The shift is only
    // defined for keys shorter than 32 characters.
    return static_cast<int32_t>(((h + (h << n)) & 0x7FFFFFFFu) % 100);
  };
  for (const char* key : {"", "a", "ab", "abc", "\xe9t"}) EXPECT_EQ(ClassRegistry::bucketOf(key), manual(key)) << key;
  // Long keys of equal length with the same first two and last two
  // characters share a bucket.
  EXPECT_EQ(ClassRegistry::bucketOf("abXXXyz"), ClassRegistry::bucketOf("abQRSyz"));
  // Five characters already count as long: only the middle one differs, and it is skipped.
  EXPECT_EQ(ClassRegistry::bucketOf("Point"), ClassRegistry::bucketOf("Pofnt"));
  // ((('P'*257+'o')*257+'n')*257+'t'), plus itself shifted left by 5.
  uint32_t h = ((80u * 257u + 111u) * 257u + 110u) * 257u + 116u;
  EXPECT_EQ(ClassRegistry::bucketOf("Point"), static_cast<int32_t>(((h + (h << 5)) & 0x7FFFFFFFu) % 100));
}

// The order numbers arrive as 100, 900, 100, 0, 100, so neither plain insertion order nor an
// unstable sort would pass.
TEST(ClassRegistry, InitializersRunAscendingEqualOrdersInRegistrationOrder) {
  ClassRegistry registry;
  gCalls.clear();
  registry.addInitializer(
      [] {
        gCalls.push_back("b100");
        return true;
      },
      100, "b100");
  registry.addInitializer(
      [] {
        gCalls.push_back("runtime");
        return true;
      },
      900, "Runtime");
  registry.addInitializer(
      [] {
        gCalls.push_back("c100");
        return true;
      },
      100, "c100");
  registry.addInitializer(
      [] {
        gCalls.push_back("alias");
        return true;
      },
      0, "AliasParam");
  registry.addInitializer(
      [] {
        gCalls.push_back("d100");
        return true;
      },
      100, "d100");
  EXPECT_TRUE(registry.runInitializers());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"alias", "b100", "c100", "d100", "runtime"}));
}

TEST(ClassRegistry, FailingInitializerStopsTheStart) {
  ClassRegistry registry;
  gCalls.clear();
  registry.addInitializer(
      [] {
        gCalls.push_back("a");
        return true;
      },
      1, "a");
  registry.addInitializer(
      [] {
        gCalls.push_back("fail");
        return false;
      },
      2, "fail");
  registry.addInitializer(
      [] {
        gCalls.push_back("never");
        return true;
      },
      3, "never");
  EXPECT_FALSE(registry.runInitializers());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "fail"}));
  // The initializer that failed stays pending together with those behind it; only the one that
  // succeeded has left the list.
  EXPECT_EQ(registry.pendingInitializers(), (std::vector<std::string>{"fail", "never"}));
}

TEST(ClassRegistry, TerminatorsRunHighestFirstEqualOrdersReversed) {
  ClassRegistry registry;
  gCalls.clear();
  registry.addInitializer([] { return true; }, 5, "init");
  registry.addTerminator([] { gCalls.push_back("list100"); }, 100);
  registry.addTerminator([] { gCalls.push_back("options1000"); }, 1000);
  registry.addTerminator([] { gCalls.push_back("runtime900"); }, 900);
  registry.addTerminator([] { gCalls.push_back("second100"); }, 100);
  EXPECT_TRUE(registry.runInitializers());
  registry.terminate();
  // Shutdown mirrors the start: the highest order goes first, and of the two terminators at 100
  // the one added last runs first.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"options1000", "runtime900", "second100", "list100"}));
  // Both lists are whole again: a second start and shutdown repeat the order.
  EXPECT_EQ(registry.pendingInitializers(), (std::vector<std::string>{"init"}));
  gCalls.clear();
  EXPECT_TRUE(registry.runInitializers());
  registry.terminate();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"options1000", "runtime900", "second100", "list100"}));
}

TEST(ClassRegistry, SingletonsLiveByWhenTheyWereMade) {
  std::vector<std::string> log;
  // Made on the heap so the test decides when the registry is destroyed, separately from
  // terminate().
  auto* registry = new ClassRegistry;
  registry->addSingleton(adoptReference((new Tracked("early", &log))->asUnknown()));
  registry->keepUntilExit(adoptReference((new Tracked("settings", &log))->asUnknown()));
  (void)registry->runInitializers();
  // From here on the registry has been started, so plain singletons belong to this run and
  // terminate() releases them, newest first. Those added before the start, or through
  // keepUntilExit at either time, last until the registry itself is deleted.
  registry->addSingleton(adoptReference((new Tracked("late1", &log))->asUnknown()));
  registry->addSingleton(adoptReference((new Tracked("late2", &log))->asUnknown()));
  registry->keepUntilExit(adoptReference((new Tracked("settings2", &log))->asUnknown()));
  registry->terminate();
  EXPECT_EQ(log, (std::vector<std::string>{"late2", "late1"}));
  delete registry;  // what destroyInstance does at exit
  EXPECT_EQ(log, (std::vector<std::string>{"late2", "late1", "settings2", "settings", "early"}));
}

TEST(ClassRegistry, DestroyInstanceTwiceReleasesOnce) {
  std::vector<std::string> log;
  // The log is a local variable, so the shared instance has to let go of this object before the
  // test returns.
  ClassRegistry::instance().addSingleton(adoptReference((new Tracked("one", &log))->asUnknown()));
  ClassRegistry::destroyInstance();
  ClassRegistry::destroyInstance();
  EXPECT_EQ(log, (std::vector<std::string>{"one"}));
  // The next kernel holds the library's classes again, as at start-up, so the
  // tests that run after this one find them.
  ClassRegistry& fresh = ClassRegistry::instance();
  fresh.registerClass(Object::kClassInfo);
  ContainerClasses::registerClasses(fresh);
  BoxedClasses::registerClasses(fresh);
}

namespace {
class Service : public Object, public Singleton<Service> {
 public:
  // Counts constructions, which tells a newly made instance from the earlier one even if both get
  // the same address.
  static int made;
  Service() { ++made; }
};
int Service::made = 0;
}  // namespace

TEST(ClassRegistry, SingletonPartClearsTheInstance) {
  (void)ClassRegistry::instance().runInitializers();
  Service& first = *Service::instance();
  EXPECT_EQ(Service::instance(), &first);
  EXPECT_EQ(Service::made, 1);
  ClassRegistry::instance().terminate();  // made after the start: released here
  // peekInstance looks without creating, whereas instance() would make a new Service and hide
  // whether the pointer was cleared. The reference taken above is dangling by now.
  EXPECT_EQ(Service::peekInstance(), nullptr);
  (void)Service::instance();
  EXPECT_EQ(Service::made, 2);
}
