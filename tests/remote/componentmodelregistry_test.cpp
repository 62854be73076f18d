// Components for device-announced class ids: replacement in the tree, and
// templates found by class id.

#include "remote/components/componentmodelregistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/variant.h"
#include "remote/components/remoterootcomponent.h"
#include "tests/remote/remotetestsupport.h"

namespace {

/// Records "id:first argument" of what its subject signals.
class Watcher : public Object {
 public:
  // Reads the first argument unconditionally, so the subjects watched here must signal messages
  // that carry one. A change of property "colour" is stored as "propertyChanged:colour".
  void notify(ISubject*, IMessage& message) override {
    heard.push_back(std::string(message.getID().str()) + ":" + toUtf8(message.getArg(0).asString()));
  }
  std::vector<std::string> heard;
};

// No template may be registered under this id: the tests rely on it being unknown to the registry,
// which is one instance shared by them.
constexpr UID kAnnounced{0xA1B2C3D4, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
// This id and the next differ in the last byte alone, so a lookup must compare the whole id to
// pick the right template.
constexpr UID kInputClass{0x0C0FFEE0, 0x0001, 0x0002, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr UID kRootClass{0x0C0FFEE0, 0x0001, 0x0002, 0, 0, 0, 0, 0, 0, 0, 2};

// Gives each test an initialized parent "line" with one child "ch1" and a watcher on the parent,
// so that a replacement can be followed in the tree, in the context and in the signals.
class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = ObjectReference<RemoteComponent>::adopt(new RemoteComponent(String("line")));
    // Kept as a bare pointer because addChild takes over the creating reference. Once the child is
    // replaced, it stays valid only if the test holds its own reference.
    old = new RemoteComponent(String("ch1"));
    // Gives the old component a parameter, so that a count of 0 on the replacement shows nothing
    // was carried over.
    old->getParams().addFloat(0, 1, "volume", 1);
    (void)parent->addChild(old);
    context = ObjectReference<Object>::adopt(new Object);
    ASSERT_EQ(parent->initialize(context->asUnknown()), kResultOk);
    watcher = ObjectReference<Watcher>::adopt(new Watcher);
    // Observing starts after the tree is built, so heard contains just what the test itself
    // causes.
    parent->addObserver(watcher->asObserver());
  }
  // The observer leaves while both sides still exist, and the parent is terminated before its
  // reference is released.
  void TearDown() override {
    parent->removeObserver(watcher->asObserver());
    parent->terminate();
    parent.reset();
    pump();
  }
  ObjectReference<RemoteComponent> parent;
  RemoteComponent* old = nullptr;
  ObjectReference<Object> context;
  ObjectReference<Watcher> watcher;
};

}  // namespace

TEST_F(ReplaceTest, AnnouncedClassReplacesTheChild) {
  // Whoever still needs the old component holds it counted; it never dangles.
  ObjectReference<RemoteComponent> holder(old);
  RemoteComponent* placed = ComponentModelRegistry::instance()->replaceComponent(old, kAnnounced);
  ASSERT_TRUE(placed);
  EXPECT_EQ(parent->findChild(String("ch1")), placed);
  EXPECT_EQ(parent->countChildren(), 1);
  EXPECT_TRUE(placed->isClass(&RemoteComponent::kClassInfo));
  // The object is a plain RemoteComponent, yet it answers the announced id in place of its class's
  // own.
  EXPECT_EQ(placed->getClassUID(), kAnnounced);
  EXPECT_EQ(placed->countParameters(), 0);
  EXPECT_TRUE(placed->hasFlag(Component::kMutableComponent));
  // The replacement is initialized with the context its parent already had.
  EXPECT_EQ(placed->getContext(), context->asUnknown());
  // Comparing the whole list also demands that the swap signals once, not separately for removal
  // and insertion.
  EXPECT_EQ(watcher->heard, std::vector<std::string>{"propertyChanged:hasChild[ch1]"});

  EXPECT_EQ(holder->getParentNode(), nullptr);
  EXPECT_EQ(holder->getContext(), nullptr);  // terminated
  EXPECT_EQ(holder->getRetainCount(), 1);    // only the holder keeps it now
}

// A null id still replaces the child, but the new component then reports the class's own id.
// Without a parent there is no place to put a replacement, so the answer is null.
TEST_F(ReplaceTest, NullClassIdAndParentlessComponents) {
  RemoteComponent* placed = ComponentModelRegistry::instance()->replaceComponent(old, UID());
  ASSERT_TRUE(placed);
  EXPECT_TRUE(placed->isClass(&RemoteComponent::kClassInfo));
  EXPECT_TRUE(placed->getClassUID() == RemoteComponent::kClassInfo.getClassUID());

  auto orphan = ObjectReference<RemoteComponent>::adopt(new RemoteComponent(String("x")));
  EXPECT_EQ(ComponentModelRegistry::instance()->replaceComponent(orphan.get(), kAnnounced), nullptr);
}

// Registers a model whose template ids are class ids in text form, then builds one component from
// each template. The first takes its fallback class, the second names no class and becomes a root
// component.
TEST(ComponentModelRegistry, TemplatesByClassIdBuildTheReplacement) {
  // The ids must be printed by toCString, so that the template ids have the form the registry
  // looks up.
  CString inputId, rootId;
  kInputClass.toCString(inputId);
  kRootClass.toCString(rootId);
  bool ok = false;
  auto model = loadModel(
      "classes-by-id.xml",
      modelText(std::string(R"(
  <zel:Definitions><zel:Data id="D">{"numBands": 2}</zel:Data></zel:Definitions>
  <zel:Parameters><zel:ParamList id="P"><zel:Param id="gain" type="float"/></zel:ParamList></zel:Parameters>
  <zel:Templates>
    <zel:Template id=")") +
                inputId.str() + R"(" classname="NoSuchClass" classfallback="InputComponent" paramlist="P" classdata="D">
      <zel:Component id="inner"/>
    </zel:Template>
    <zel:Template id=")" +
                rootId.str() + R"(" paramlist="P"/>
  </zel:Templates>)"),
      &ok);
  ASSERT_TRUE(ok);
  ComponentModelRegistry& registry = *ComponentModelRegistry::instance();
  ASSERT_TRUE(registry.registerModel(model.get()));
  // A model already registered is refused.
  EXPECT_FALSE(registry.registerModel(model.get()));

  // createForClass hands its reference to the caller, hence adopt.
  auto input = ObjectReference<RemoteComponent>::adopt(registry.createForClass(kInputClass));
  auto* product = unknownCast<ProductComponent>(input.get() ? input->asUnknown() : nullptr);
  ASSERT_TRUE(product);
  EXPECT_EQ(product->className, "InputComponent");  // the fallback class
  EXPECT_EQ(product->getClassUID(), kInputClass);
  EXPECT_TRUE(product->findParameter("gain"));
  EXPECT_TRUE(product->findChild(String("inner")));
  // Class data "D" is found by name in the definitions and its JSON reaches the component, which
  // noted the one attribute name in it.
  EXPECT_EQ(product->classDataNames, std::vector<std::string>{"numBands"});

  auto root = ObjectReference<RemoteComponent>::adopt(registry.createForClass(kRootClass));
  auto* remoteRoot = unknownCast<RemoteRootComponent>(root.get() ? root->asUnknown() : nullptr);
  ASSERT_TRUE(remoteRoot);
  EXPECT_EQ(remoteRoot->getDocument(), model.get());
  auto watcher = ObjectReference<Watcher>::adopt(new Watcher);
  remoteRoot->addObserver(watcher->asObserver());
  // An undeclared property is accepted and kept on the root. Setting it signals once; the reads
  // below add nothing to heard.
  EXPECT_TRUE(remoteRoot->setProperty("colour", Variant("red")));
  Variant back;
  EXPECT_TRUE(remoteRoot->getProperty(back, "colour"));
  EXPECT_EQ(toUtf8(back.asString()), "red");
  EXPECT_FALSE(remoteRoot->getProperty(back, "unset"));
  EXPECT_EQ(watcher->heard, std::vector<std::string>{"propertyChanged:colour"});
  remoteRoot->removeObserver(watcher->asObserver());
  // With no template the registry builds nothing here, whereas replaceComponent falls back to a
  // plain component for the same id.
  EXPECT_EQ(registry.createForClass(kAnnounced), nullptr);
  pump();
}
