/*
 * Checks a handler that lets one master parameter stand for several targets. Target changes travel
 * to the master through a posted sync, so they show after pump() or an explicit sync(), while a
 * change of the master reaches the targets at once and is also passed to the outer controller. The
 * second test covers lifetimes, with the outer controller destroyed before the handler.
 */
#include "params/parameters/multiparamproxyhandler.h"

#include "core/object/objectreference.h"
#include "paramfixtures.h"
#include "params/parameters/intparam.h"

namespace {

class MultiParamProxyHandlerTest : public ParamTest {};

TEST_F(MultiParamProxyHandlerTest, CombinesTargetsAfterThePostAndDistributes) {
  TestController outer;
  auto handler = makeObject<MultiParamProxyHandler>();
  auto master = makeObject<IntParam>(0, 10, "master");
  handler->setMaster(master->asParameter());
  handler->setOuterController(outer.asController());
  handler->setMode(MultiParamProxyHandler::kMaximum);
  auto t1 = makeObject<IntParam>(0, 10, "t1");
  auto t2 = makeObject<IntParam>(0, 10, "t2");
  auto t3 = makeObject<IntParam>(0, 10, "t3");
  t1->setValue(Variant(2), false);
  t2->setValue(Variant(7), false);
  t3->setValue(Variant(5), false);
  (void)handler->addTarget(t1->asParameter());
  (void)handler->addTarget(t2->asParameter());
  (void)handler->addTarget(t3->asParameter());
  // Delivers the sync posted by addTarget; the maximum of 2, 7 and 5 is 7.
  pump();
  Variant v;
  EXPECT_EQ(master->getValue(v).asInt64(), 7);
  EXPECT_TRUE(master->isEnabled());

  t3->setValue(Variant(9), false);
  EXPECT_EQ(master->getValue(v).asInt64(), 7);  // not before the posted sync
  pump();
  EXPECT_EQ(master->getValue(v).asInt64(), 9);

  master->setValue(Variant(4), true);  // distributed to the targets
  EXPECT_EQ(outer.changedValues.size(), 1u);
  EXPECT_EQ(t1->getValue(v).asInt64(), 4);
  EXPECT_EQ(t3->getValue(v).asInt64(), 4);
  pump();

  handler->setMode(MultiParamProxyHandler::kAnyAboveMinimum);
  // Runs at once, without a pump: the targets are at 4, above their minimum 0, so the master
  // becomes 1.
  handler->sync();
  EXPECT_EQ(master->getValue(v).asInt64(), 1);
  EXPECT_TRUE(master->isEnabled());
  master->setValue(Variant(0), true);  // any-above-minimum: each target to its minimum
  EXPECT_EQ(t2->getValue(v).asInt64(), 0);
  pump();
  handler->sync();
  EXPECT_FALSE(master->isEnabled());

  auto copy = adoptReference<MultiParamProxyHandler>(static_cast<MultiParamProxyHandler*>(handler->clone()));
  EXPECT_EQ(copy->countTargets(), 3);
  EXPECT_EQ(copy->getMaster(), master->asParameter());
  handler.reset();
  // The clone refers to the same master but is not its controller, so the master is left with
  // none.
  EXPECT_EQ(master->getController(), nullptr);
  pump();
}

TEST_F(MultiParamProxyHandlerTest, OuterControllerDestroyedFirstIsNotCalled) {
  auto handler = makeObject<MultiParamProxyHandler>();
  auto master = makeObject<IntParam>(0, 10, "master");
  handler->setMaster(master->asParameter());
  auto outer = makeObject<TestController>();
  handler->setOuterController(outer->asController());
  // Cloned while the controller lives, so the copy must notice its end as well.
  auto copy = adoptReference<MultiParamProxyHandler>(static_cast<MultiParamProxyHandler*>(handler->clone()));
  outer.reset();
  master->setValue(Variant(4), true);  // reaches the handler, which must not call the gone controller
  master->beginEdit();
  master->endEdit();
  // Called directly, since the master reports only to the original handler.
  copy->paramChanged(master->asParameter());
  Variant v;
  EXPECT_EQ(master->getValue(v).asInt64(), 4);
}

}  // namespace
