/*
 * Checks what other code relies on by name or number: interface ids, class names in the registry,
 * property names and formatter names. These are compared with literals, so changing an id or
 * renaming a class fails here even when the code still compiles. The registry tests use the
 * process-wide registry for creation and a local one where initializers must still be pending.
 */
#include "params/components/componentclasses.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/formatters/formatterfactory.h"
#include "core/formatters/iformatter.h"
#include "core/formatters/iformatterrange.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "paramfixtures.h"
#include "params/components/component.h"
#include "params/components/icommandhandler.h"
#include "params/components/icomponent.h"
#include "params/components/icontroller.h"
#include "params/parameters/ialiasparam.h"
#include "params/parameters/icolorparam.h"
#include "params/parameters/icommandparam.h"
#include "params/parameters/iimageprovider.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/imenuextender.h"
#include "params/parameters/iobjectholder.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/iscrollparam.h"

namespace {

class ComponentClassesTest : public ParamTest {};

// Views, scripts and peers ask for these interfaces by id: each must be the
// fixed one.
TEST_F(ComponentClassesTest, InterfaceIdsAreTheFixedOnes) {
  // Each row pairs an interface's id with its text form. A new interface that others look up by id
  // needs its own row.
  const struct {
    UID iid;
    const char* text;
  } cases[] = {
      {IParameter::iid, "{0A9A3DD8-1262-4152-BEFA-CDCB8D1A1EF6}"},
      {IParameterController::iid, "{31971683-812B-4ECE-91EC-79FBBD1CEAF0}"},
      {IListParam::iid, "{143641B5-92A0-4A2E-B70C-84C57E8FBDB3}"},
      {IMenuExtender::iid, "{A019385A-E02C-46E1-9FE9-E08352860244}"},
      {IObjectHolder::iid, "{9226D84D-AE00-4BAA-B838-FFF01702B334}"},
      {ICommandParam::iid, "{A99CC915-729D-4ED8-A8A2-549A6D309A13}"},
      {IScrollParam::iid, "{E7B2515E-0937-4A79-AFC2-0A5873F06D6F}"},
      {IColorParam::iid, "{82B6BB43-B4ED-4D1C-B1AB-1B25254CC373}"},
      {IImageProvider::iid, "{9E539BC2-6155-4851-8ADD-5B1083570AB1}"},
      {IAliasParam::iid, "{18DE48EE-1B7A-462F-9E24-F9386DB892EA}"},
      {IController::iid, "{46EE5C3A-6A49-4EBC-A074-4FC4C592EED9}"},
      {IComponent::iid, "{11688BDB-F961-4535-ACDA-1D29758EC6C8}"},
      {ICommandHandler::iid, "{CB8108A9-DC88-4152-ADE0-C3AE489D75B5}"},
  };
  for (const auto& c : cases) {
    UID expected;
    // An ASSERT, because comparing with an id that failed to parse would say nothing.
    ASSERT_TRUE(expected.fromCString(c.text));
    EXPECT_TRUE(c.iid == expected) << c.text;
  }
}

TEST_F(ComponentClassesTest, ClassesAreCreatableByName) {
  const char* names[] = {"ListParam",  "MenuParam",     "PaletteParam", "CommandParam", "ScrollParam",
                         "ColorParam", "ImageProvider", "AliasParam",   "Component"};
  for (const char* name : names) {
    ObjectReference<Object> object = ClassRegistry::instance().createObject(name);
    ASSERT_NE(object, nullptr) << name;
    // The created object must report the name it was asked for, so a factory registered under the
    // wrong name is caught.
    EXPECT_STREQ(object->getClassInfo()->getName(), name);
  }
  // Made only by their owners: no document or script names them.
  for (const char* name : {"MultiParamProxyHandler", "ParamContainer", "InterpolatorCurve", "ConcaveCurve"})
    EXPECT_EQ(ClassRegistry::instance().findClass(name), nullptr) << name;
}

TEST_F(ComponentClassesTest, AliasMethodTableIsBuiltByItsInitializer) {
  // A fresh registry is used because its initializers have not run yet, so the pending list can be
  // inspected first.
  ClassRegistry registry;
  ComponentClasses::registerInitializers(registry);
  std::vector<std::string> pending = registry.pendingInitializers();
  // Pending initializers are listed under the class they belong to; running them afterwards must
  // succeed.
  EXPECT_NE(std::find(pending.begin(), pending.end(), "AliasParam"), pending.end());
  EXPECT_TRUE(registry.runInitializers());
}

TEST_F(ComponentClassesTest, ComponentPropertyNames) {
  struct Names : public IPropertyCollector {
    std::vector<std::string> names;
    tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
    // The collector lives on the stack, so retain and release return a constant and the count
    // never destroys it.
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void addPropertyName(const char* name) override { names.push_back(name); }
    void addProperty(const CString&, const CString&, int32_t) override {}
  } collector;
  auto c = makeObject<Component>();
  EXPECT_TRUE(c->getPropertyNames(collector));
  // Just the plain names are listed. Bracketed queries such as hasParam[...] are answered by
  // getProperty but are not announced here.
  EXPECT_EQ(collector.names, (std::vector<std::string>{"name", "title", "parent"}));
}

TEST_F(ComponentClassesTest, UnitFormattersReachParametersThroughTheFactory) {
  ObjectReference<IFormatter> f = FormatterFactory::createFormatter("ratio");
  ASSERT_NE(f, nullptr);
  // The range is set through a second interface of the same formatter, so the effect shows in f.
  auto range = queryReference<IFormatterRange>(f.get());
  ASSERT_NE(range, nullptr);
  range->setRange(Variant(1.0), Variant(50.0));
  range.reset();
  String s;
  EXPECT_TRUE(f->print(s, Variant(50.0)));
  // 50 is the upper end of the range and prints as infinite. Scanning "inf" goes the other way and
  // returns that same limit, 50.
  EXPECT_EQ(toUtf8(s), "inf:1");
  Variant v;
  EXPECT_TRUE(f->scan(v, String("inf")));
  EXPECT_EQ(v.asDouble(), 50.0);
}

}  // namespace
