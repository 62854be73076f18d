// Component aliases: an object made elsewhere standing in a component tree.

#include "remote/components/componentalias.h"

#include <gtest/gtest.h>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "platform/gui/graphics/rect.h"
#include "remote/components/deepcomponentalias.h"
#include "tests/remote/remotetestsupport.h"

TEST(ComponentAlias, WithoutWrappedObjectItIsAPlainComponent) {
  auto alias = ObjectReference<ComponentAlias>::adopt(new ComponentAlias);
  alias->getParams().addFloat(0, 1, "own", 1);  // the controller answers for the wrapped object only
  EXPECT_FALSE(alias->hasPlugIn());
  EXPECT_EQ(alias->countParameters(), 0);
  EXPECT_EQ(alias->findParameter("own"), nullptr);
  EXPECT_EQ(alias->createView("Any", Variant(), Rect()), nullptr);
  EXPECT_TRUE(alias->canTerminate());
  auto* list = new Attributes;
  {
    Storage storage(*list);
    EXPECT_TRUE(alias->load(storage));
    EXPECT_TRUE(alias->save(storage));
  }
  list->release();
}

TEST(ComponentAlias, ForwardsToTheWrappedComponent) {
  auto wrapped = ObjectReference<Component>::adopt(new Component(String("device"), String()));
  wrapped->getParams().addFloat(0, 1, "gain", 7);
  auto alias = ObjectReference<ComponentAlias>::adopt(new ComponentAlias);
  EXPECT_TRUE(alias->setPlugIn(wrapped->asUnknown()));
  EXPECT_EQ(text(alias->getName()), "device");
  EXPECT_EQ(alias->countParameters(), 1);
  EXPECT_EQ(alias->findParameterByTag(7), wrapped->findParameter("gain"));
  EXPECT_EQ(alias->findByPath(String("plugInUnknown")), static_cast<IObjectNode*>(wrapped.get()));
  auto context = ObjectReference<Object>::adopt(new Object);
  ASSERT_EQ(alias->initialize(context->asUnknown()), kResultOk);
  EXPECT_EQ(wrapped->getContext(), context->asUnknown());
  alias->terminate();
  EXPECT_EQ(wrapped->getContext(), nullptr);
  alias->releasePlugIn();
  EXPECT_EQ(wrapped->getRetainCount(), 1);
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
  ASSERT_EQ(alias->initialize(nullptr), kResultOk);
  ASSERT_EQ(alias->countChildren(), 2);
  auto* mirrored = static_cast<ComponentAlias*>(alias->getChild(0));
  EXPECT_EQ(text(mirrored->getName()), "first");
  EXPECT_EQ(mirrored->getPlugIn(), first->asUnknown());
  EXPECT_EQ(text(alias->getChild(1)->getName()), "second");
  EXPECT_TRUE(alias->findByPath(String("first/nested")));

  alias->terminate();
  EXPECT_FALSE(mirrored->hasPlugIn());
  EXPECT_FALSE(static_cast<ComponentAlias*>(alias->getChild(1))->hasPlugIn());
  EXPECT_EQ(second->getRetainCount(), 1);  // only its own parent holds it again
  pump();
}
