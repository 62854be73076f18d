// The table of the paths a device's value records named: a path found once
// is not walked again while the trees keep their shape, and a tree rebuilt
// under it is walked anew, never answered with a parameter that left.

#include "remote/client/parampathcache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/parameters/iparameter.h"
#include "remote/components/remotecomponent.h"
#include "tests/remote/remotetestsupport.h"

namespace {

/// A channel "chN" of root with a component "eq" of count parameters "pK".
RemoteComponent* addChannel(RemoteComponent& root, int n, int count) {
  auto* channel = new RemoteComponent(String(("ch" + std::to_string(n)).c_str()));
  auto* eq = new RemoteComponent(String("eq"));
  for (int k = 0; k < count; ++k) eq->getParams().addFloat(0, 1, ("p" + std::to_string(k)).c_str(), k + 1);
  EXPECT_TRUE(channel->addChild(eq));
  EXPECT_TRUE(root.addChild(channel));
  return channel;
}

std::string pathOf(int n, int k) { return "ch" + std::to_string(n) + "/eq/p" + std::to_string(k); }

// More paths than any small table holds, each walked once: the second
// round comes from the table, with the same parameters and texts.
TEST(ParamPathCache, EveryPathFoundBeforeIsAnsweredWithoutAWalk) {
  auto root = makeRoot();
  for (int n = 0; n < 8; ++n) addChannel(*root, n, 40);
  ParamPathCache cache;
  std::vector<IParameter*> first;
  CString text;
  for (int n = 0; n < 8; ++n)
    for (int k = 0; k < 40; ++k) {
      first.push_back(cache.find(root.get(), pathOf(n, k), text));
      ASSERT_NE(first.back(), nullptr) << pathOf(n, k);
      EXPECT_EQ(text.str(), pathOf(n, k));
    }
  EXPECT_EQ(cache.countWalks(), 320u);
  size_t i = 0;
  for (int n = 0; n < 8; ++n)
    for (int k = 0; k < 40; ++k) {
      EXPECT_EQ(cache.find(root.get(), pathOf(n, k), text), first[i++]);
      EXPECT_EQ(text.str(), pathOf(n, k));
    }
  EXPECT_EQ(cache.countWalks(), 320u);

  // A path that names nothing is not kept (a device cannot fill the table
  // with names its tree lacks), nor is a group's place.
  EXPECT_EQ(cache.find(root.get(), "ch0/eq/nothing", text), nullptr);
  EXPECT_EQ(cache.find(root.get(), "ch0/eq/nothing", text), nullptr);
  EXPECT_EQ(cache.countWalks(), 322u);
}

// Between two finds of the same paths the tree is rebuilt: its old
// parameters die (under ASan a find that still answered one would fail
// when its name is read), and the paths lead to their successors.
TEST(ParamPathCache, ATreeRebuiltBetweenTwoFindsIsWalkedAgain) {
  auto root = makeRoot();
  RemoteComponent* channel = addChannel(*root, 1, 4);
  ParamPathCache cache;
  CString text;
  for (int k = 0; k < 4; ++k) ASSERT_NE(cache.find(root.get(), pathOf(1, k), text), nullptr);
  const uint64_t walks = cache.countWalks();

  ASSERT_TRUE(root->removeChild(channel));
  channel->release();  // the tree's reference: gone with its parameters
  addChannel(*root, 1, 4);
  for (int k = 0; k < 4; ++k) {
    IParameter* found = cache.find(root.get(), pathOf(1, k), text);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->getName().str()), "p" + std::to_string(k));
    EXPECT_EQ(found, root->findParameterByPath(CString(pathOf(1, k).c_str())));
  }
  EXPECT_EQ(cache.countWalks(), walks + 4);

  // A root made anew (a speaker's tree built again) is its own table.
  auto other = makeRoot();
  addChannel(*other, 1, 4);
  IParameter* found = cache.find(other.get(), pathOf(1, 0), text);
  EXPECT_EQ(found, other->findParameterByPath(CString(pathOf(1, 0).c_str())));
  EXPECT_EQ(cache.countWalks(), walks + 5);

  // A parameter renamed in place no longer answers to its old path.
  found->setName(CString("renamed"));
  EXPECT_EQ(cache.find(other.get(), pathOf(1, 0), text), nullptr);
}

}  // namespace
