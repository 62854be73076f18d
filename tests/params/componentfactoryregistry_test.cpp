/*
 * Tests creation of components by name, with fallbacks for names that have no entry.
 * createComponent looks for an exact match first and, failing that, asks the fallback functions in
 * the order they were added until one returns an object. Most tests build a local registry, so
 * their entries do not leak into the shared one.
 */
#include "params/components/componentfactoryregistry.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "paramfixtures.h"
#include "params/components/component.h"

namespace {

class ComponentFactoryRegistryTest : public ParamTest {};

Object* makeNamed(const CString& name, IUnknown*, int32_t) {
  // The requested name becomes the component's name, so a test can see that it reached the
  // function.
  return new Component(String(name.str(), TextEncoding::ASCII), String());
}
// Stands for a factory that declines. Registered second under "Named", it would turn the result
// null if it were ever picked.
Object* makeNothing(const CString&, IUnknown*, int32_t) { return nullptr; }
Object* makeFallback(const CString& name, IUnknown*, int32_t) {
  return name == "Fallback" ? new Component(String("fallback"), String()) : nullptr;
}

TEST_F(ComponentFactoryRegistryTest, CreatesByExactNameFirstRegistrationWins) {
  ComponentFactoryRegistry registry;
  ASSERT_TRUE(registry.addFactory("XOverComponent", Component::kClassInfo.getFactory()));
  ASSERT_TRUE(registry.addFactory("Named", &makeNamed));
  ASSERT_TRUE(registry.addFactory("Named", &makeNothing));  // duplicates accepted, never used
  // The cast gives the null pointer a definite function type; a null function is refused and not
  // stored.
  EXPECT_FALSE(registry.addFactory("Null", static_cast<ComponentFactoryRegistry::CreateFunction>(nullptr)));
  // The duplicate counts as an entry, the refused null does not: 1 + 2 = 3.
  EXPECT_EQ(registry.countFactories(), 3);

  ObjectReference<Object> a = registry.createComponent("XOverComponent", nullptr);
  ObjectReference<Object> b = registry.createComponent("XOverComponent", nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Each call makes a new object; nothing is cached under the name.
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->canCast(&Component::kClassInfo));
  a.reset();
  b.reset();

  ObjectReference<Object> named = registry.createComponent("Named", nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(toUtf8(static_cast<Component*>(named.get())->getName()), "Named");
  named.reset();
  EXPECT_EQ(registry.findFactory("Named"), registry.findFactory("Named"));
  EXPECT_STREQ(registry.findFactory("Named")->getName().str(), "Named");

  // Names are case-sensitive, so the lower-case spelling finds nothing.
  EXPECT_EQ(registry.findFactory("xovercomponent"), nullptr);
  EXPECT_EQ(registry.createComponent("xovercomponent", nullptr), nullptr);
  EXPECT_EQ(registry.createComponent("", nullptr), nullptr);
}

TEST_F(ComponentFactoryRegistryTest, FallbacksServeUnknownNamesInOrder) {
  ComponentFactoryRegistry registry;
  (void)registry.addFactory("Known", &makeNothing);
  EXPECT_EQ(registry.createComponent("Fallback", nullptr), nullptr);  // the list starts empty
  ASSERT_TRUE(registry.addFallbackFactory(&makeNothing));
  ASSERT_TRUE(registry.addFallbackFactory(&makeFallback));
  EXPECT_FALSE(registry.addFallbackFactory(nullptr));
  // makeNothing is asked first and returns null, which passes the request on to makeFallback.
  ObjectReference<Object> made = registry.createComponent("Fallback", nullptr);
  ASSERT_NE(made, nullptr);
  made.reset();
  EXPECT_EQ(registry.createComponent("Known", nullptr), nullptr);  // an entry answers even with null
  EXPECT_EQ(registry.createComponent("", nullptr), nullptr);
}

TEST_F(ComponentFactoryRegistryTest, ProcessRegistryIsOneObject) {
  // Repeated calls must return the same pointer, or entries added through one would be missing
  // from the other.
  EXPECT_EQ(ComponentFactoryRegistry::instance(), ComponentFactoryRegistry::instance());
}

}  // namespace
