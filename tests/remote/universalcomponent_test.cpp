// Universal and remote components: parameter paths, filtered load and save,
// resets, the class UID, and forwarding to the device root.

#include "remote/components/universalcomponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/storage/archive.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "remote/builder/componentbuilder.h"
#include "remote/components/istoragefilter.h"
#include "remote/components/remotecomponent.h"
#include "tests/remote/remotetestsupport.h"

namespace {

/// An archive that carries only a context.
class ContextArchive : public Archive {
 public:
  // Puts the filter, which may be null for a save without one, under the name "filter" in the
  // context where the storing code looks for it. The final release gives up the reference from
  // new, leaving the context to the archive.
  explicit ContextArchive(IUnknown* filter) : Archive(nullptr) {
    auto* context = new Attributes;
    Variant value;
    value.setObject(filter);
    context->setAttribute(CString("filter"), value, IAttributeList::kShare);
    setContext(context);
    context->release();
  }
  int32_t getFormat() const override { return kJsonFormat; }
  bool isAnonymous() const override { return true; }
  // The storages in these tests work on an attribute list directly, so the archive has nothing to
  // read or write and just reports success.
  bool saveAttributes(const CString&, const Attributes&) override { return true; }
  bool loadAttributes(const CString&, Attributes&) override { return true; }
};

/// Rejects one kind and name (any name when name is empty) for both load and
/// save; records what it is asked.
class TestFilter : public Object, public IStorageFilter {
 public:
  TestFilter(const char* kind, const char* name) : kind_(kind), name_(name) {}
  // The interface is a second base with an address of its own, so the cast has to come before the
  // pointer is stored. The reference taken here belongs to the caller.
  tresult queryInterface(const UID& iid, void** out) override {
    if (iid == IStorageFilter::iid) {
      retain();
      *out = static_cast<IStorageFilter*>(this);
      return kResultOk;
    }
    return Object::queryInterface(iid, out);
  }
  // Both bases declare reference counting; this sends the interface's calls to the single count in
  // Object.
  DELEGATE_REFCOUNT(Object)
  bool acceptLoad(const char* kind, const char* name, IUnknown*) override { return accept(kind, name); }
  bool acceptSave(const char* kind, const char* name, IUnknown*) override { return accept(kind, name); }
  std::vector<std::string> asked;

 private:
  bool accept(const char* kind, const char* name) {
    // Recorded before the decision, so rejected questions are in the list too. With kind
    // "Parameter" and name "s2" just "Parameter:s2" is refused; with "Component" and an empty name
    // every component is.
    asked.push_back(std::string(kind) + ":" + name);
    return !(kind_ == kind && (name_.empty() || name_ == name));
  }
  std::string kind_, name_;
};

/// Records the calls forwarded to a device root.
class RootController : public Object, public IParameterController, public INamedObjectProvider {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    if (iid == IParameterController::iid) {
      retain();
      *out = static_cast<IParameterController*>(this);
      return kResultOk;
    }
    if (iid == INamedObjectProvider::iid) {
      retain();
      *out = static_cast<INamedObjectProvider*>(this);
      return kResultOk;
    }
    return Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  bool paramChanged(IParameter* p) override {
    log.push_back(std::string("changed ") + p->getName().str());
    return true;
  }
  void paramEdit(IParameter* p, bool begin) override {
    log.push_back(std::string(begin ? "begin " : "end ") + p->getName().str());
  }
  IUnknown* getNamedObject(const CString& name) override {
    // The log entry shows that the request arrived, and the answer is the controller itself, so a
    // test can compare identities.
    log.push_back(std::string("object ") + name.str());
    return asUnknown();
  }
  IParameterController* asController() { return static_cast<IParameterController*>(this); }
  std::vector<std::string> log;
};

/// A device root the way the client root is one: its remote root is its own
/// controller.
class DeviceRoot : public RemoteComponent {
 public:
  IParameterController* getRemoteRoot() const override { return controller.asController(); }
  // Mutable because getRemoteRoot is const but hands out a controller that can be changed.
  mutable RootController controller;
};

double valueOf(IParameter* p) {
  Variant v;
  p->getValue(v);
  return v.asDouble();
}

/// root (empty name) / a / b with a parameter in each; storable s1 and s2 in
/// b, which is mutable with a class UID of its own.
struct Tree {
  // The parents take over the new components, so a, b, s1 and s2 are plain pointers that are valid
  // while root lives. Note that a is a UniversalComponent and not a RemoteComponent; the
  // forwarding test depends on that gap between b and the root.
  Tree() {
    root = ObjectReference<DeviceRoot>::adopt(new DeviceRoot);
    a = new UniversalComponent(String("a"));
    b = new RemoteComponent(String("b"));
    (void)root->addChild(a);
    (void)a->addChild(b);
    root->getParams().addFloat(0, 1, "r", 1);
    b->getParams().addFloat(0, 1, "p", 1);
    s1 = b->getParams().addFloat(0, 1, "s1", 2);
    s2 = b->getParams().addFloat(0, 1, "s2", 3);
    // Just s1 and s2 become storable, with a default of 0.5 that differs from their starting
    // value; r and p stay out of load and save.
    for (IParameter* s : {s1, s2}) {
      s->setFlag(ParamFlags::kStorable, true);
      s->setDefault(Variant(0.5));
    }
    b->setFlag(Component::kMutableComponent, true);
    b->setClassUID(kClass);
  }
  ~Tree() {
    // The tree goes first, then the messages still pending are delivered, so none is left over for
    // the next test.
    root.reset();
    pump();
  }
  // Written as text, the first two of the eight bytes form the fourth group:
  // {12345678-9ABC-DEF0-0102-030405060708}.
  static constexpr UID kClass{0x12345678, 0x9ABC, 0xDEF0, 1, 2, 3, 4, 5, 6, 7, 8};
  ObjectReference<DeviceRoot> root;
  UniversalComponent* a;
  RemoteComponent* b;
  IParameter* s1;
  IParameter* s2;
};

}  // namespace

TEST(UniversalComponent, ParametersAreFoundByPathInsideTheTreeOnly) {
  Tree t;
  const struct {
    const char* path;
    const char* found;  // null: nothing
  } cases[] = {
      {"r", "r"},         {"a/b/p", "p"},        {"a/b/s2", "s2"},    {"a/x/p", nullptr},
      {"a/b/q", nullptr}, {"../a/b/p", nullptr}, {"a//b/p", nullptr}, {"a/b/", nullptr},
  };
  // The null cases cover an unknown component, an unknown parameter, a step upwards, an empty name
  // in the middle and an empty parameter name at the end.
  for (const auto& c : cases) {
    IParameter* p = t.root->findParameterByPath(CString(c.path));
    if (!c.found) {
      EXPECT_FALSE(p) << c.path;
    } else {
      ASSERT_TRUE(p) << c.path;
      EXPECT_STREQ(p->getName().str(), c.found) << c.path;
    }
  }
  EXPECT_EQ(t.b->findParameterByPath("../p"), nullptr);  // never upwards
  CString path;
  // The root's empty name adds nothing, not even a slash: "r" and not "/r". From b the path still
  // starts below the root, giving "a/b/s1".
  t.root->makeParamPath(path, t.root->findParameter("r"));
  EXPECT_STREQ(path.str(), "r");
  t.b->makeParamPath(path, t.s1);
  EXPECT_STREQ(path.str(), "a/b/s1");
  t.root->componentPath(path);
  EXPECT_STREQ(path.str(), "");
}

TEST(UniversalComponent, PathsMatchWholeNamesReadByteForCharacterAtAnyDepth) {
  Tree t;
  // Names that start like another one, a Latin-1 name (one byte in a path)
  // and one beyond it (written as '?', which names no such component).
  auto* ab = new UniversalComponent(String("ab"));
  // Three characters become three bytes in a path, 0xE9, 't', 0xE9. In the expected literal the
  // hex escapes end at 't' and '/', which are not hex digits.
  auto* latin = new UniversalComponent(String(u"\u00e9t\u00e9", 3));
  auto* wide = new UniversalComponent(String(u"\u4e2d", 1));
  for (UniversalComponent* c : {ab, latin, wide}) {
    ASSERT_TRUE(t.root->addChild(c));
    c->getParams().addFloat(0, 1, "p", 1);
  }
  // The sibling "a" is a prefix of "ab" and was added first; a search comparing just the start of
  // the name would go into the wrong component.
  EXPECT_EQ(t.root->findParameterByPath("ab/p"), ab->findParameter("p"));
  // The component a has no parameter of its own; p is one level further down, in b, and must not
  // be found from here.
  EXPECT_EQ(t.root->findParameterByPath("a/p"), nullptr);
  EXPECT_EQ(t.root->findParameterByPath("abc/p"), nullptr);
  EXPECT_EQ(t.root->findParameterByPath("a/b/pp"), nullptr);
  CString path;
  latin->makeParamPath(path, latin->findParameter("p"));
  EXPECT_STREQ(path.str(), "\xe9t\xe9/p");
  EXPECT_EQ(t.root->findParameterByPath(path), latin->findParameter("p"));
  wide->makeParamPath(path, wide->findParameter("p"));
  EXPECT_STREQ(path.str(), "?/p");
  // Such a path does not lead back: '?' is compared as an ordinary character, and no component has
  // that name.
  EXPECT_EQ(t.root->findParameterByPath(path), nullptr);

  // A chain deeper than most trees: the path goes all the way down and back.
  UniversalComponent* node = t.a;
  std::string expected = "a";
  // The expected text grows along with the chain, from "a/n0" to "a/n0/.../n39", 41 names in all.
  for (int i = 0; i < 40; ++i) {
    auto* child = new UniversalComponent(String(("n" + std::to_string(i)).c_str()));
    ASSERT_TRUE(node->addChild(child));
    node = child;
    expected += "/n" + std::to_string(i);
  }
  IParameter* deep = node->getParams().addFloat(0, 1, "deep", 1);
  node->componentPath(path);
  EXPECT_EQ(std::string(path.str()), expected);
  node->makeParamPath(path, deep);
  EXPECT_EQ(std::string(path.str()), expected + "/deep");
  EXPECT_EQ(t.root->findParameterByPath(path), deep);
}

TEST(UniversalComponent, LoadSetsWhatTheListHoldsAndLeavesWhatItLacks) {
  Tree t;
  t.s1->setValue(Variant(0.9), false);
  t.s2->setValue(Variant(0.75), false);
  // Holds s1 alone, so the load has to tell a missing value from a stored one.
  auto* list = new Attributes;
  list->setAttribute(CString("s1"), Variant(0.25), 0);
  {
    // The inner block ends the storage's use of the list before the list is released.
    Storage storage(*list);
    EXPECT_TRUE(t.b->load(storage));
  }
  list->release();
  EXPECT_DOUBLE_EQ(valueOf(t.s1), 0.25);
  EXPECT_DOUBLE_EQ(valueOf(t.s2), 0.75);                    // lacking: as it was, not its default 0.5
  EXPECT_DOUBLE_EQ(valueOf(t.b->findParameter("p")), 0.0);  // not storable: untouched
}

TEST(UniversalComponent, FiltersDecideWhatLoadsAndSaves) {
  Tree t;
  t.s1->setValue(Variant(0.75), false);
  // Saves the whole tree from the root into a new list and returns it. The archive is declared
  // before the storage that points to it, so it is destroyed after it. The save must report
  // success even when the filter refuses everything.
  auto saveWith = [&](TestFilter* filter) {
    auto* list = new Attributes;
    {
      ContextArchive archive(filter ? filter->asUnknown() : nullptr);
      Storage storage(*list, &archive);
      EXPECT_TRUE(t.root->save(storage));
    }
    return ObjectReference<Attributes>::adopt(list);
  };
  auto everything = saveWith(nullptr);
  // The saved lists are nested like the tree. This b belongs to the list it came from, which has
  // to stay alive while b is used.
  Attributes* b = everything->getAttributes("a") ? everything->getAttributes("a")->getAttributes("b") : nullptr;
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->contains("s1") && b->contains("s2"));
  String classId;
  EXPECT_TRUE(b->getString("__classid", classId));
  EXPECT_EQ(toUtf8(classId), "{12345678-9ABC-DEF0-0102-030405060708}");

  auto noS2 = ObjectReference<TestFilter>::adopt(new TestFilter("Parameter", "s2"));
  auto filtered = saveWith(noS2.get());
  b = filtered->getAttributes("a")->getAttributes("b");
  EXPECT_TRUE(b->contains("s1"));
  EXPECT_FALSE(b->contains("s2"));

  auto noComponents = ObjectReference<TestFilter>::adopt(new TestFilter("Component", ""));
  // The root is a component too, so refusing that kind leaves the list completely empty.
  EXPECT_TRUE(saveWith(noComponents.get())->isEmpty());
  // The list saved first still holds 0.75 for s1. A load that ignored the filter would bring that
  // back in place of 0.125.
  t.s1->setValue(Variant(0.125), false);
  {
    ContextArchive archive(noComponents->asUnknown());
    Storage storage(*everything.get(), &archive);
    EXPECT_TRUE(t.root->load(storage));
  }
  EXPECT_DOUBLE_EQ(valueOf(t.s1), 0.125);  // rejected: nothing loaded
  // The root has an empty name, hence nothing after the colon. As the last question asked it shows
  // that the load went no deeper than the root.
  EXPECT_EQ(noComponents->asked.back(), "Component:");
}

TEST(UniversalComponent, ResetAndClassUid) {
  Tree t;
  t.s1->setValue(Variant(0.9), false);
  // Called on the root, while s1 is two levels below: the reset has to pass through a and b.
  t.root->resetToDefaults();
  EXPECT_DOUBLE_EQ(valueOf(t.s1), 0.5);

  Variant uid;
  ASSERT_TRUE(t.b->getProperty(uid, "classUID"));
  EXPECT_EQ(toUtf8(uid.asString()), "{12345678-9ABC-DEF0-0102-030405060708}");
  ASSERT_TRUE(t.a->getProperty(uid, "classUID"));  // none of its own: its class record's
  String recordUid;
  UniversalComponent::kClassInfo.getClassUID().toString(recordUid);
  EXPECT_EQ(toUtf8(uid.asString()), toUtf8(recordUid));
}

TEST(UniversalComponent, AClonedTreeCarriesWhatTheModelGaveIt) {
  auto built = makeRoot();
  ASSERT_TRUE(ComponentBuilder::buildFromTemplate(built.get(), "Speaker", &RemoteComponent::kClassInfo));
  auto* input = static_cast<UniversalComponent*>(childAt(built.get(), "line/ch1"));
  // These values are set after the build, so the copy can have them from the cloning alone and not
  // from the template.
  input->setGroup(String("inputs"));
  input->setStorageTag(3);
  input->setFlag(Component::kMutableComponent, true);
  input->setClassUID(Tree::kClass);

  auto copy = ObjectReference<Object>::adopt(built->clone());
  auto* root = unknownCast<RemoteComponent>(copy.get() ? copy->asUnknown() : nullptr);
  ASSERT_TRUE(root);
  // The cast fails if the clone came back as a plain base class. The class name checked next was
  // set by the factory, and cloning has to carry it over.
  auto* copied = unknownCast<ProductComponent>(childAt(root, "line/ch1")->asUnknown());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->className, "InputComponent");
  EXPECT_EQ(toUtf8(copied->getGroup()), "inputs");
  EXPECT_EQ(copied->getStorageTag(), 3);
  EXPECT_TRUE(copied->hasFlag(Component::kMutableComponent));
  EXPECT_EQ(copied->getClassUID(), Tree::kClass);
  // The parameter count, the tag and the title were not set above: they come from the model and
  // must be in the copy as well.
  EXPECT_EQ(copied->countParameters(), 21);
  EXPECT_EQ(copied->findParameter("amplevel1")->getTag(), 100);
  String title;
  EXPECT_TRUE(copied->getParamTitle("amplevel1", title));
  EXPECT_EQ(toUtf8(title), "Horn Level");
  pump();
}

TEST(RemoteComponent, ChangesGoToTheDeviceRootOrNowhere) {
  Tree t;
  IParameter* p = t.b->findParameter("p");
  // b's parent "a" is no remote component: b has no remote root.
  EXPECT_EQ(t.b->getRemoteRoot(), nullptr);
  p->setValue(Variant(0.5), true);
  EXPECT_TRUE(t.root->controller.log.empty());

  // Directly under the device root, c has an unbroken line to it and gets the root's controller.
  auto* c = new RemoteComponent(String("c"));
  (void)t.root->addChild(c);
  IParameter* q = c->getParams().addFloat(0, 1, "q", 1);
  EXPECT_EQ(c->getRemoteRoot(), t.root->controller.asController());
  q->setValue(Variant(0.5), true);
  q->beginEdit();
  q->endEdit();
  EXPECT_EQ(c->getNamedObject("meters"), t.root->controller.asUnknown());
  // The whole log is compared, so it also proves the order, that no call was forwarded twice and
  // that the earlier change of p left no trace.
  EXPECT_EQ(t.root->controller.log, (std::vector<std::string>{"changed q", "begin q", "end q", "object meters"}));
}
