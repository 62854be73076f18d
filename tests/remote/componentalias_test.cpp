// Component aliases: an object made elsewhere standing in a component tree.

#include "remote/components/componentalias.h"

#include <gtest/gtest.h>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "platform/guivalues/rect.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/unknownimplementation.h"
#include "remote/components/deepcomponentalias.h"
#include "tests/remote/remotetestsupport.h"

TEST(ComponentAlias, WithoutWrappedObjectItIsAPlainComponent) {
  auto alias = ObjectReference<ComponentAlias>::adopt(new ComponentAlias);
  // Tag 1 goes into the alias's own controller, so a count of 0 and a failed lookup below prove
  // that parameter queries never fall back to it.
  alias->getParams().addFloat(0, 1, "own", 1);  // the controller answers for the wrapped object only
  EXPECT_FALSE(alias->hasPlugIn());
  EXPECT_EQ(alias->countParameters(), 0);
  EXPECT_EQ(alias->findParameter("own"), nullptr);
  EXPECT_EQ(alias->createView("Any", Variant(), Rect()), nullptr);
  EXPECT_TRUE(alias->canTerminate());
  auto* list = new Attributes;
  {
    // The inner scope ends the Storage before the attributes it refers to are released. Both
    // directions must report success with nothing wrapped, so an empty alias does not fail the
    // loading or saving of a tree.
    Storage storage(*list);
    EXPECT_TRUE(alias->load(storage));
    EXPECT_TRUE(alias->save(storage));
  }
  list->release();
}

TEST(ComponentAlias, ForwardsToTheWrappedComponent) {
  // Adopting takes over the reference that comes with new, so the count starts at 1; the last
  // check of this test builds on that.
  auto wrapped = ObjectReference<Component>::adopt(new Component(String("device"), String()));
  wrapped->getParams().addFloat(0, 1, "gain", 7);
  auto alias = ObjectReference<ComponentAlias>::adopt(new ComponentAlias);
  EXPECT_TRUE(alias->setPlugIn(wrapped->asUnknown()));
  EXPECT_EQ(toUtf8(alias->getName()), "device");
  EXPECT_EQ(alias->countParameters(), 1);
  // Compares pointers: the alias hands out the wrapped component's own parameter, not a copy, so a
  // change made through either side is the same change.
  EXPECT_EQ(alias->findParameterByTag(7), wrapped->findParameter("gain"));
  // The cast picks the IObjectNode base of the wrapped component, so that both sides of the
  // comparison have the same pointer type.
  EXPECT_EQ(alias->findByPath(String("plugInUnknown")), static_cast<IObjectNode*>(wrapped.get()));
  auto context = ObjectReference<Object>::adopt(new Object);
  ASSERT_EQ(alias->initialize(context->asUnknown()), kResultOk);
  EXPECT_EQ(wrapped->getContext(), context->asUnknown());
  alias->terminate();
  EXPECT_EQ(wrapped->getContext(), nullptr);
  alias->releasePlugIn();
  // The alias is still alive here, so a count of 1 shows that releasePlugIn gave back what
  // setPlugIn took, without waiting for the alias's destruction.
  EXPECT_EQ(wrapped->getRetainCount(), 1);
}

namespace {

// The two ids differ in their last byte alone, and just this one is registered below, so a lookup
// has to compare the whole id.
constexpr UID kMeterClass{0x5A0E3B71, 0x1C42, 0x4D8E, 0x9B, 0x27, 0x60, 0xF1, 0x3D, 0x88, 0xA4, 0x0C};
constexpr UID kUnknownClass{0x5A0E3B71, 0x1C42, 0x4D8E, 0x9B, 0x27, 0x60, 0xF1, 0x3D, 0x88, 0xA4, 0x0D};

/// A plug-in object that is no node: only its class tells what it is.
class PlugInMeter final : public UnknownImplementation<IPlugInClass> {
 public:
  explicit PlugInMeter(const UID& classId) : classId_(classId) {}
  UID getPlugInClassId() const override { return classId_; }

 private:
  UID classId_;
};

}  // namespace

TEST(ComponentAlias, AnObjectThatIsNoNodeIsNamedByThePlugInManager) {
  ASSERT_EQ(PlugInManager::instance().registerClass(
                kMeterClass, []() -> IUnknown* { return new PlugInMeter(kMeterClass); }, "Meter Bridge"),
            kResultOk);
  void* made = nullptr;
  // The instance comes back as an untyped pointer to the interface asked for; the cast on the next
  // line must name that same interface.
  ASSERT_EQ(GetPlugInManager()->createInstance(kMeterClass, IPlugInClass::iid, &made), kResultOk);
  auto* meter = static_cast<IPlugInClass*>(made);
  auto alias = ObjectReference<ComponentAlias>::adopt(new ComponentAlias);
  // Read before anything is wrapped, as the value the alias must return to once the object is
  // gone.
  const UID ownClass = alias->getClassUID();
  EXPECT_TRUE(alias->setPlugIn(meter));
  EXPECT_EQ(toUtf8(alias->getName()), "Meter Bridge");
  EXPECT_EQ(alias->getClassUID(), kMeterClass);
  // Handed back: only the test's reference is left.
  alias->releasePlugIn();
  EXPECT_FALSE(alias->hasPlugIn());
  EXPECT_EQ(alias->getClassUID(), ownClass);
  // release returns the count that is left, so a retain and release pair reads it without changing
  // it; 2 would mean that the alias still holds the meter.
  meter->retain();
  EXPECT_EQ(meter->release(), 1);
  GetPlugInManager()->releaseInstance(meter);

  // An object of a class the manager never entered keeps the alias's own.
  auto* stranger = new PlugInMeter(kUnknownClass);
  EXPECT_TRUE(alias->setPlugIn(stranger));
  // The name is left over from the first meter: neither releasePlugIn nor an object of an unknown
  // class resets it, while the class id does go back.
  EXPECT_EQ(toUtf8(alias->getName()), "Meter Bridge");
  EXPECT_EQ(alias->getClassUID(), ownClass);
  alias->releasePlugIn();
  stranger->release();
  // The manager is one instance for the whole process, so the entry must go or registering the
  // class again would meet the old one.
  EXPECT_TRUE(PlugInManager::instance().unregisterClass(kMeterClass));
}

TEST(DeepComponentAlias, MirrorsTheChildNodes) {
  auto wrapped = ObjectReference<Component>::adopt(new Component(String("top"), String()));
  auto* first = new Component(String("first"), String());
  auto* second = new Component(String("second"), String());
  (void)wrapped->addChild(first);
  (void)wrapped->addChild(second);
  (void)first->addChild(new Component(String("nested"), String()));

  auto alias = ObjectReference<DeepComponentAlias>::adopt(new DeepComponentAlias);
  alias->setPlugIn(wrapped->asUnknown());
  // The children are checked after both setPlugIn and initialize; a null context is enough for the
  // mirroring.
  ASSERT_EQ(alias->initialize(nullptr), kResultOk);
  ASSERT_EQ(alias->countChildren(), 2);
  auto* mirrored = static_cast<ComponentAlias*>(alias->getChild(0));
  EXPECT_EQ(toUtf8(mirrored->getName()), "first");
  EXPECT_EQ(mirrored->getPlugIn(), first->asUnknown());
  EXPECT_EQ(toUtf8(alias->getChild(1)->getName()), "second");
  // A node two levels down is also reached from the alias by the path it has in the wrapped tree.
  EXPECT_TRUE(alias->findByPath(String("first/nested")));

  alias->terminate();
  // The pointer taken before terminate is still used here: the mirrored children stay in the tree
  // and merely let go of what they wrapped.
  EXPECT_FALSE(mirrored->hasPlugIn());
  EXPECT_FALSE(static_cast<ComponentAlias*>(alias->getChild(1))->hasPlugIn());
  EXPECT_EQ(second->getRetainCount(), 1);  // only its own parent holds it again
  pump();
}
