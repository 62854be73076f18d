/*
 * Exercises Component as a tree node, a script target, a command handler and the controller of its
 * own parameters. A new component starts with one reference: roots are adopted by a smart
 * reference, while children are handed to addChild and not released by the tests afterwards.
 * initialize, terminate and commands travel from a root down to its children, which the logging
 * subclass makes visible as one ordered log. The storage tests write into an attribute list and
 * read it back, and the last test checks that a clone shares nothing its source's death could
 * break.
 */
#include "params/components/component.h"

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/storage/archive.h"
#include "core/storage/storage.h"
#include "paramfixtures.h"
#include "params/components/commandmsg.h"
#include "params/parameters/aliasparam.h"
#include "params/parameters/ialiasparam.h"
#include "params/parameters/intparam.h"
#include "platform/guivalues/rect.h"

namespace {

class ComponentTest : public ParamTest {};

/// A component that logs its life calls into a shared log and can fail.
class LoggingComponent : public Component {
 public:
  // result is what initialize() will return; anything but kResultOk makes this node the one that
  // fails. The log is a bare pointer and must outlive the component.
  LoggingComponent(const char* name, std::vector<std::string>* log, tresult result = kResultOk)
      : Component(String(name), String()), log_(log), result_(result) {}
  tresult initialize(IUnknown* context) override {
    // Logged before the result is looked at, so a failing call shows up as well.
    log_->push_back(std::string("init ") + name());
    // A failing node returns before the base class has initialized anything, so it has nothing to
    // terminate.
    if (result_ != kResultOk) return result_;
    return Component::initialize(context);
  }
  tresult terminate() override {
    log_->push_back(std::string("term ") + name());
    return Component::terminate();
  }
  // Accepts any category; a plain component without children answers false here.
  bool checkCommandCategory(const CString&) const override { return true; }
  bool interpretCommand(const CommandMsg& c) override {
    // The suffix shows how the command came: "!" for a real run, "?" for checkOnly, and "+" when
    // an invoker was passed. A check of Save with an invoker reads "cmd c Save?+".
    log_->push_back(std::string("cmd ") + name() + " " + c.name.str() + (c.checkOnly ? "?" : "!") +
                    (c.invoker ? "+" : ""));
    return handles;
  }
  // While false, a command is logged but passed over, so the next sibling gets its turn.
  bool handles = false;

 private:
  std::string name() const { return toUtf8(getName()); }
  std::vector<std::string>* log_;
  tresult result_;
};

/// An archive that only carries a mode.
class ModeArchive : public Archive {
 public:
  // The mode is what loadIdentity reacts to in these tests; the save and load overrides do no
  // work.
  explicit ModeArchive(const char* mode) : Archive(nullptr) { setMode(CString(mode)); }
  int32_t getFormat() const override { return kJsonFormat; }
  bool isAnonymous() const override { return true; }
  bool saveAttributes(const CString&, const Attributes&) override { return true; }
  bool loadAttributes(const CString&, Attributes&) override { return true; }
};

// The caller receives the one reference and must adopt it or hand it to a parent.
Component* makeComponent(const char* name, const char* title = "") {
  return new Component(String(name), String(title));
}

bool property(Component& c, const char* name, Variant& value) { return c.getProperty(value, CString(name)); }

TEST_F(ComponentTest, ScriptingProperties) {
  auto root = adoptReference<Component>(makeComponent("root"));
  Component* a = makeComponent("a", "Input A");
  Component* b = makeComponent("b");
  ASSERT_TRUE(root->addChild(a));
  ASSERT_TRUE(a->addChild(b));
  IParameter* gain = a->getParams().addInteger(0, 10, "gain", 1);
  gain->setValue(Variant(4), false);
  IParameter* locked = a->getParams().addInteger(0, 10, "locked", 2);
  locked->setFlag(ParamFlags::kReadOnly, true);
  IParameter* off = a->getParams().addInteger(0, 10, "off", 3);
  off->enable(false);

  Variant v;
  // answered is the return value of getProperty, and value is compared only when that is true.
  // "hasParam[gain" is refused for its missing bracket, while "hasParam[gain]b]" is read up to the
  // first closing bracket and finds gain. "numChildrenX" is answered because a matching start is
  // enough. For an unknown parameter paramValue answers 0, but paramMin reports failure.
  struct Case {
    const char* name;
    bool answered;
    int64_t value;
  } cases[] = {
      {"hasParam[gain]", true, 1},        {"hasParam[gain", false, 0},     {"hasParam[gain]b]", true, 1},
      {"hasParam[x]", true, 0},           {"paramValue[gain]", true, 4},   {"paramValue[x]", true, 0},
      {"paramMin[x]", false, 0},          {"paramMax[gain]", true, 10},    {"paramMin[gain]", true, 0},
      {"paramEnabled[off]", true, 0},     {"paramEnabled[gain]", true, 1}, {"paramEditable[gain]", true, 1},
      {"paramEditable[locked]", true, 0}, {"paramEditable[off]", true, 0}, {"hasChild[b]", true, 1},
      {"hasChild[..]", true, 1},          {"hasChild[c]", true, 0},        {"numChildren", true, 1},
      {"numChildrenX", true, 1},          {"hasObject[list]", true, 0},    {"unknown", false, 0},
  };
  for (const Case& c : cases) {
    // Clearing keeps a value left by the previous case from satisfying this one.
    v.clear();
    EXPECT_EQ(property(*a, c.name, v), c.answered) << c.name;
    if (c.answered) {
      EXPECT_EQ(v.asInt64(), c.value) << c.name;
    }
  }
  // The bracket takes a path, so a grandchild can be tested from the root.
  EXPECT_TRUE(property(*root, "hasChild[a/b]", v));
  EXPECT_EQ(v.asInt64(), 1);
  // The root has no parent, so ".." is a valid question with the answer 0.
  EXPECT_TRUE(property(*root, "hasChild[..]", v));
  EXPECT_EQ(v.asInt64(), 0);

  EXPECT_TRUE(property(*a, "title", v));
  EXPECT_EQ(toUtf8(v.asString()), "Input A");
  // b was made with an empty title, so its name is answered instead.
  EXPECT_TRUE(property(*b, "title", v));
  EXPECT_EQ(toUtf8(v.asString()), "b");
  EXPECT_TRUE(property(*a, "name", v));
  EXPECT_EQ(toUtf8(v.asString()), "a");
  EXPECT_TRUE(property(*a, "parent", v));
  EXPECT_EQ(unknownCast<Component>(v.asObject()), root.get());
  // A missing parent is still an answer: the call returns true and the variant holds a null
  // object.
  EXPECT_TRUE(property(*root, "parent", v));
  EXPECT_EQ(v.asObject(), nullptr);
  EXPECT_TRUE(property(*a, "self", v));
  EXPECT_EQ(unknownCast<Component>(v.asObject()), a);
  EXPECT_TRUE(property(*a, "children[b]", v));
  EXPECT_EQ(unknownCast<Component>(v.asObject()), b);
  // The title can be read through the property interface but not written.
  EXPECT_FALSE(a->setProperty(CString("title"), Variant("x")));
  EXPECT_EQ(root->findChildComponent(String("a")), a);

  String s;
  a->toString(s);
  EXPECT_EQ(toUtf8(s), "Input A");
  b->toString(s);
  EXPECT_EQ(toUtf8(s), "b");
}

TEST_F(ComponentTest, ScriptingMethods) {
  // Declared before root so that it is destroyed after it, since the child keeps a pointer into
  // it.
  std::vector<std::string> log;
  auto root = adoptReference<Component>(makeComponent("root"));
  LoggingComponent* child = new LoggingComponent("c", &log);
  child->handles = true;
  (void)root->addChild(child);
  IParameter* p = root->getParams().addInteger(0, 1, "p", 0);

  Variant result;
  Message find(CString("findParameter"), Variant("p"));
  EXPECT_TRUE(root->invokeMethod(result, find));
  EXPECT_EQ(result.asObject(), static_cast<IUnknown*>(p));
  // The variant holds its own reference to the parameter, which clear() gives back.
  EXPECT_TRUE(result.isOwned());
  result.clear();
  // The arguments are category and name, then optionally the checkOnly flag and the invoker. Left
  // out, they mean a real run with no invoker.
  Message command(CString("interpretCommand"), Variant("File"), Variant("Save"));
  EXPECT_TRUE(root->invokeMethod(result, command));
  // Two answers are kept apart: invokeMethod returns whether the method exists, and result tells
  // whether a component handled the command.
  EXPECT_TRUE(result.asBool());
  Object invoker;
  Message check(CString("interpretCommand"), Variant("File"), Variant("Save"), Variant(true),
                Variant().setObject(invoker.asUnknown()));
  EXPECT_TRUE(root->invokeMethod(result, check));
  EXPECT_EQ(log, (std::vector<std::string>{"cmd c Save!", "cmd c Save?+"}));
  Message findNode(CString("find"), Variant("c"));
  EXPECT_TRUE(root->invokeMethod(result, findNode));
  EXPECT_NE(result.asObject(), nullptr);
  Message unknown(CString("nothing"));
  EXPECT_FALSE(root->invokeMethod(result, unknown));
}

TEST_F(ComponentTest, CommandsRunDownToChildrenWithCategories) {
  std::vector<std::string> log;
  auto root = adoptReference<Component>(makeComponent("root"));
  Component* leaf = makeComponent("leaf");
  LoggingComponent* first = new LoggingComponent("first", &log);
  LoggingComponent* second = new LoggingComponent("second", &log);
  second->handles = true;
  (void)root->addChild(leaf);
  (void)root->addChild(first);
  (void)root->addChild(second);
  EXPECT_FALSE(leaf->checkCommandCategory("any"));
  // A parent answers for its children: root accepts the category because the logging children do,
  // while the childless leaf refuses it.
  EXPECT_TRUE(root->checkCommandCategory("any"));
  CommandMsg command;
  command.category = "Edit";
  command.name = "Undo";
  EXPECT_TRUE(root->interpretCommand(command));
  // first is asked and declines, second handles it. leaf leaves no trace, since it has no log.
  EXPECT_EQ(log, (std::vector<std::string>{"cmd first Undo!", "cmd second Undo!"}));
  second->handles = false;
  // With no child willing, the root reports the command as unhandled.
  EXPECT_FALSE(root->interpretCommand(command));
}

TEST_F(ComponentTest, FailingInitializeUnwinds) {
  std::vector<std::string> log;
  auto root = adoptReference<Component>(makeComponent("root"));
  (void)root->addChild(new LoggingComponent("one", &log));
  (void)root->addChild(new LoggingComponent("two", &log));
  (void)root->addChild(new LoggingComponent("three", &log, kNotImplemented));
  (void)root->addChild(new LoggingComponent("four", &log));
  auto context = makeObject<Object>();
  EXPECT_EQ(root->initialize(context->asUnknown()), kNotImplemented);
  // three fails, so two and one are terminated in reverse order. three itself is not terminated,
  // and four is never reached.
  EXPECT_EQ(log, (std::vector<std::string>{"init one", "init two", "init three", "term two", "term one"}));
  EXPECT_EQ(root->getContext(), nullptr);
  // Just the test's own reference is left, so the failed initialize kept no hold on the context.
  EXPECT_EQ(context->getRetainCount(), 1);

  auto good = adoptReference<Component>(makeComponent("good"));
  log.clear();
  (void)good->addChild(new LoggingComponent("x", &log));
  (void)good->addChild(new LoggingComponent("y", &log));
  EXPECT_EQ(good->initialize(context->asUnknown()), kResultOk);
  EXPECT_EQ(good->getContext(), context->asUnknown());
  EXPECT_TRUE(good->canTerminate());
  EXPECT_EQ(good->terminate(), kResultOk);
  // Children start in the order they were added and stop in the opposite one.
  EXPECT_EQ(log, (std::vector<std::string>{"init x", "init y", "term y", "term x"}));
  EXPECT_EQ(good->getContext(), nullptr);
}

TEST_F(ComponentTest, IdentityInArchives) {
  auto c = adoptReference<Component>(makeComponent("speaker"));
  auto list = makeObject<Attributes>();
  {
    Storage storage(*list);
    c->saveIdentity(storage);
  }
  EXPECT_EQ(list->countAttributes(), 1);  // a fresh node writes only its name
  // Asking for the UID creates it, and from then on saveIdentity writes it next to the name.
  const UID uid = c->getUID();
  list->removeAll();
  {
    Storage storage(*list);
    c->saveIdentity(storage);
  }
  EXPECT_TRUE(list->contains("uniqueID"));

  auto other = adoptReference<Component>(makeComponent("other"));
  {
    // In "copy" mode neither name nor UID is taken over, since a copy must not share the identity
    // of its source.
    ModeArchive copy("copy");
    Storage storage(*list, &copy);
    other->loadIdentity(storage);
  }
  EXPECT_EQ(toUtf8(other->getName()), "other");
  EXPECT_FALSE(other->hasUID());
  // Gives other a UID of its own, which makes the following load in "undo" mode leave it alone.
  other->getUID();
  {
    ModeArchive undo("undo");
    Storage storage(*list, &undo);
    other->loadIdentity(storage);  // it has a UID: nothing read
  }
  EXPECT_EQ(toUtf8(other->getName()), "other");
  EXPECT_FALSE(other->getUID() == uid);

  auto fresh = adoptReference<Component>(makeComponent("fresh"));
  {
    ModeArchive undo("undo");
    Storage storage(*list, &undo);
    fresh->loadIdentity(storage);
  }
  // fresh has no UID yet and the mode is "undo", so this time both name and UID are restored.
  EXPECT_EQ(toUtf8(fresh->getName()), "speaker");
  EXPECT_TRUE(fresh->getUID() == uid);
}

TEST_F(ComponentTest, ChildrenInArchives) {
  auto root = adoptReference<Component>(makeComponent("root"));
  Component* a = makeComponent("a");
  Component* empty = makeComponent("empty");
  (void)root->addChild(a);
  (void)root->addChild(empty);
  IParameter* pa = a->getParams().addInteger(0, 10, "level", 0);
  pa->setFlag(ParamFlags::kStorable, true);
  pa->setValue(Variant(7), false);
  IParameter* pe = empty->getParams().addInteger(0, 10, "unsaved", 0);
  // Not storable at this point, so the node "empty" has nothing to save.
  pe->setValue(Variant(3), false);

  auto list = makeObject<Attributes>();
  {
    Storage storage(*list);
    EXPECT_TRUE(root->saveChildren(storage));
  }
  // One entry for two children: a child that writes nothing leaves no empty list behind.
  EXPECT_EQ(list->countAttributes(), 1);
  EXPECT_NE(list->getAttributes("a"), nullptr);

  // Moves the value away from what was saved, so that the load has something to restore: 7 in the
  // range 0 to 10 is 0.7 normalized.
  pa->setValue(Variant(1), false);
  // Now pe could be loaded, but the list has no entry for its component. The flag passed to
  // loadChildren decides whether such a child is skipped or loaded from an empty list.
  pe->setFlag(ParamFlags::kStorable, true);
  {
    Storage storage(*list);
    EXPECT_TRUE(root->loadChildren(storage, false));
  }
  EXPECT_EQ(pa->getNormalized(), 0.7f);
  EXPECT_EQ(pe->getNormalized(), 0.3f);  // skipped
  {
    Storage storage(*list);
    EXPECT_TRUE(root->loadChildren(storage, true));  // from an empty list: absent keys change nothing
  }
  EXPECT_EQ(pe->getNormalized(), 0.3f);

  // The component's own save writes its storable parameters.
  auto own = makeObject<Attributes>();
  {
    Storage storage(*own);
    EXPECT_TRUE(a->save(storage));
  }
  EXPECT_TRUE(own->contains("level"));
}

TEST_F(ComponentTest, ComponentIsTheControllerOfItsParameters) {
  auto c = adoptReference<Component>(makeComponent("c"));
  IParameter* p = c->getParams().addInteger(0, 10, "p", 5);
  EXPECT_EQ(p->getController(), c->asParameterController());
  EXPECT_EQ(c->findParameterByTag(5), p);
  EXPECT_EQ(c->countParameters(), 1);
  EXPECT_EQ(c->getParameterAt(0), p);
  // The plain component does not handle parameter changes; false says so.
  EXPECT_FALSE(c->paramChanged(p));
  auto controller = queryReference<IController>(c->asUnknown());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->findParameter("p"), p);
  // This reference and the two interface references below must be given back, or c.reset() would
  // not destroy the component.
  controller.reset();
  auto menuHandler = queryReference<IContextMenuHandler>(c->asUnknown());
  ASSERT_NE(menuHandler, nullptr);
  EXPECT_EQ(menuHandler->appendContextMenu(nullptr), kNotImplemented);
  menuHandler.reset();
  auto provider = queryReference<INamedObjectProvider>(c->asUnknown());
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->getNamedObject("x"), nullptr);
  provider.reset();
  EXPECT_EQ(c->createView("x", Variant(), Rect()), nullptr);

  // A parameter that outlives its component has no controller.
  p->retain();
  c.reset();
  EXPECT_EQ(p->getController(), nullptr);
  // Asking for notification with no controller left must simply set the value; a stale pointer
  // would be called here.
  p->setValue(Variant(3), true);
  p->release();
}

TEST_F(ComponentTest, NamedObjectsStayWhileRegistered) {
  auto c = adoptReference<Component>(makeComponent("c"));
  // The raw pointer carries one reference, held by the test until it is released below.
  auto* list = new Object;
  EXPECT_TRUE(c->addObject("list", static_cast<IObject*>(list)));
  auto second = makeObject<Object>();
  // A second object under the same name is accepted, but lookups keep returning the first.
  EXPECT_TRUE(c->addObject("list", static_cast<IObject*>(second.get())));
  EXPECT_FALSE(c->addObject("none", nullptr));
  list->release();  // the registrant lets go: the component still holds it
  second.reset();
  IUnknown* found = c->getObject("list", UID());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(unknownCast<Object>(found), list);  // the first one wins
  Variant v;
  EXPECT_TRUE(c->getProperty(v, "hasObject[list]"));
  EXPECT_EQ(v.asInt64(), 1);
}

TEST_F(ComponentTest, PropertyChangeSignals) {
  auto c = adoptReference<Component>(makeComponent("c"));
  Component* child = makeComponent("speaker 1");
  (void)c->addChild(child);
  struct Listener : public Object {
    std::vector<std::string> heard;
    void notify(ISubject*, IMessage& m) override {
      heard.push_back(std::string(m.getID().str()) + ":" + toUtf8(m.getArg(0).asString()));
    }
  } listener;
  c->addObserver(listener.asObserver());
  // The child's name is wrapped as "hasChild[speaker 1]", the same form getProperty answers, so a
  // listener can query the name it receives.
  c->signalHasChildChanged(child);
  c->signalPropertyChanged("title");
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"propertyChanged:hasChild[speaker 1]", "propertyChanged:title"}));
  // listener is destroyed before c, being declared later, so it has to be taken off the observer
  // list first.
  c->removeObserver(listener.asObserver());
}

TEST_F(ComponentTest, ClonesOwnTheirParametersAndDieInAnyOrder) {
  // Order 0 destroys the source first, order 1 the copy; the survivor must keep working either
  // way.
  for (int order = 0; order < 2; ++order) {
    Component* source = makeComponent("src", "Source");
    (void)source->addChild(makeComponent("child"));
    IParameter* level = source->getParams().addInteger(0, 10, "level", 1);
    level->setValue(Variant(2), false);
    IAliasParam* alias = source->getParams().addAlias("levelAlias", 2);
    alias->setOriginal(level);
    auto named = makeObject<Object>();
    (void)source->addObject("named", static_cast<IObject*>(named.get()));
    // From here the component's own reference keeps the named object alive.
    named.reset();

    auto* copy = static_cast<Component*>(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(toUtf8(copy->getTitle()), "Source");
    EXPECT_EQ(copy->countChildren(), 1);
    IParameter* copyLevel = copy->findParameter("level");
    ASSERT_NE(copyLevel, nullptr);
    EXPECT_NE(copyLevel, level);
    EXPECT_EQ(copyLevel->getController(), copy->asParameterController());
    auto* copyAlias = unknownCast<AliasParam>(copy->findParameter("levelAlias"));
    ASSERT_NE(copyAlias, nullptr);
    // The alias is pointed at the copy's own level. If it still followed the source's, its value
    // would depend on a component that may die first.
    EXPECT_EQ(copyAlias->getDirectOriginal(), copyLevel);
    EXPECT_EQ(copyAlias->getController(), copy->asParameterController());
    // Registered objects stay with the source and are not carried into the clone.
    EXPECT_EQ(copy->getObject("named", UID()), nullptr);

    Component* first = order == 0 ? source : copy;
    Component* last = order == 0 ? copy : source;
    first->release();
    IParameter* p = last->findParameter("levelAlias");
    // Setting 9 through the alias and reading it from level shows that the link inside the
    // surviving tree is intact.
    p->setValue(Variant(9), true);
    Variant v;
    EXPECT_EQ(last->findParameter("level")->getValue(v).asInt64(), 9);
    // Delivers the queued change while the component still exists; the second pump() runs after
    // both trees have been released.
    pump();
    last->release();
    pump();
  }
}

}  // namespace
