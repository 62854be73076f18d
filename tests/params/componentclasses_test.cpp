#include <algorithm>
#include <string>
#include <vector>

#include "core/classregistry.h"
#include "core/formatterfactory.h"
#include "core/iformatter.h"
#include "core/iformatterrange.h"
#include "core/string.h"
#include "params/component.h"
#include "params/componentclasses.h"
#include "paramfixtures.h"

namespace {

class ComponentClassesTest : public ParamTest {};

TEST_F(ComponentClassesTest, ClassesAreCreatableByName) {
  const char* names[] = {"ListParam",     "MenuParam",  "PaletteParam", "CommandParam",
                         "ScrollParam",   "ColorParam", "ImageProvider", "AliasParam",
                         "MultiParamProxyHandler", "ParamContainer", "Component"};
  for (const char* name : names) {
    Object* object = ClassRegistry::instance().createObject(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_STREQ(object->getClassInfo()->getName(), name);
    object->release();
  }
}

TEST_F(ComponentClassesTest, AliasMethodTableIsBuiltByItsInitializer) {
  ClassRegistry registry;
  ComponentClasses::registerInitializers(registry);
  std::vector<std::string> pending = registry.pendingInitializers();
  EXPECT_NE(std::find(pending.begin(), pending.end(), "AliasParam"), pending.end());
  EXPECT_TRUE(registry.runInitializers());
}

TEST_F(ComponentClassesTest, ComponentPropertyNames) {
  struct Names : public IPropertyCollector {
    std::vector<std::string> names;
    tresult queryInterface(const UID&, void** out) override {
      *out = nullptr;
      return kNoInterface;
    }
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void addPropertyName(const char* name) override { names.push_back(name); }
    void addProperty(const CString&, const CString&, int32_t) override {}
  } collector;
  Owned<Component> c(new Component);
  EXPECT_TRUE(c->getPropertyNames(collector));
  EXPECT_EQ(collector.names, (std::vector<std::string>{"name", "title", "parent"}));
}

TEST_F(ComponentClassesTest, UnitFormattersReachParametersThroughTheFactory) {
  IFormatter* f = FormatterFactory::createFormatter("ratio");
  ASSERT_NE(f, nullptr);
  IFormatterRange* range = queryInterfaceOf<IFormatterRange>(f);
  ASSERT_NE(range, nullptr);
  range->setRange(Variant(1.0), Variant(50.0));
  range->release();
  String s;
  EXPECT_TRUE(f->print(s, Variant(50.0)));
  EXPECT_EQ(text(s), "inf:1");
  Variant v;
  EXPECT_TRUE(f->scan(v, String("inf")));
  EXPECT_EQ(v.asDouble(), 50.0);
  f->release();
}

}  // namespace
