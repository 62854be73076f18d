/*
 * Checks trees of named nodes: how paths are built and resolved, who holds a node as it moves,
 * what a clone takes over, and how iterators, messages and the class registry reach nodes. A
 * parent holds the reference to each child, and the child points back without keeping the parent
 * alive. Adding a child therefore passes the caller's reference to the tree, removing it passes
 * the reference back, and a refused call leaves it where it was. Several tests start from the same
 * small tree and use its raw pointers while the tree, or the test itself, holds the nodes.
 */
#include "core/object/objectnode.h"

#include <gtest/gtest.h>

#include "core/containers/containerclasses.h"
#include "core/containers/iterator.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

String text(const char* s) { return String(s); }

/// speaker / {input / {gain, x}, output}
struct Tree {
  // addChild takes over the reference from new, so only the root needs an owner. The order of the
  // calls fixes the indexes the tests use: input is child 0 of the root and output is child 1.
  Tree() {
    root = makeObject<ObjectNode>(text("speaker"));
    input = new ObjectNode(text("input"));
    output = new ObjectNode(text("output"));
    gain = new ObjectNode(text("gain"));
    x = new ObjectNode(text("x"));
    (void)root->addChild(input);
    (void)root->addChild(output);
    (void)input->addChild(gain);
    (void)input->addChild(x);
  }
  ObjectReference<ObjectNode> root;
  ObjectNode *input, *output, *gain, *x;  ///< lent: the tree holds them
};

TEST(ObjectNode, PathsUpAndDown) {
  Tree t;
  String path;
  // The path begins with the root's own name, but findByPath starts below the node it is called
  // on. The same node is therefore "speaker/input/gain" here and "input/gain" in the lookup from
  // the root.
  ASSERT_TRUE(t.gain->getPath(path));
  EXPECT_TRUE(path.equals(text("speaker/input/gain")));
  EXPECT_EQ(t.root->findByPath(text("input/gain")), t.gain);
  EXPECT_EQ(t.gain->findByPath(text("../x")), t.x);
  EXPECT_EQ(t.root->findByPath(text("input//gain")), t.gain);  // empty parts are skipped
  EXPECT_EQ(t.root->findByPath(text("")), nullptr);
  // The root has no parent to step up to.
  EXPECT_EQ(t.root->findByPath(text("..")), nullptr);
  EXPECT_EQ(t.root->findByPath(text("input/none")), nullptr);
  EXPECT_EQ(t.gain->getRoot(), t.root);
  EXPECT_EQ(t.root->getRoot(), t.root);

  // A root without a name makes getPath fail, although it still writes to the output.
  auto anonymous = makeObject<ObjectNode>();
  auto* leaf = new ObjectNode(text("leaf"));
  (void)anonymous->addChild(leaf);
  EXPECT_FALSE(leaf->getPath(path));
  EXPECT_TRUE(path.equals(text("/leaf")));  // the part built so far
}

TEST(ObjectNode, AddingAndRemovingChildrenMovesTheReference) {
  Tree t;
  auto other = makeObject<ObjectNode>(text("other"));
  EXPECT_FALSE(other->addChild(t.gain));  // already has a parent: not moved
  EXPECT_EQ(t.gain->getParent(), t.input);
  EXPECT_FALSE(other->addChild(nullptr));
  EXPECT_FALSE(t.gain->addChild(t.root.get()));  // an ancestor would close a cycle
  EXPECT_FALSE(t.gain->addChild(t.gain));

  // The reference goes back to the caller instead of being released, so the pointer stays valid
  // and the count below is 1.
  ASSERT_TRUE(t.input->removeChild(t.gain));
  EXPECT_EQ(t.gain->getParent(), nullptr);
  EXPECT_EQ(t.input->countChildren(), 1);
  EXPECT_FALSE(t.input->removeChild(t.gain));
  EXPECT_EQ(t.gain->getRetainCount(), 1);  // ours now

  // The node has no children yet, so index 2 is out of range while index 0, equal to the count,
  // appends. After the refusal the test still owns the node.
  EXPECT_FALSE(other->insertChild(2, t.gain));
  EXPECT_EQ(t.gain->getParent(), nullptr);
  ASSERT_TRUE(other->insertChild(0, t.gain));
  EXPECT_EQ(t.gain->getParentNode(), other);
  EXPECT_EQ(other->getChildIndex(t.gain), 0);
  EXPECT_EQ(t.root->getChildIndex(t.output), 1);
  EXPECT_EQ(t.root->getChildIndex(t.gain), -1);
  EXPECT_EQ(t.root->findChild(text("output")), t.output);
  // Names are compared with regard to case.
  EXPECT_EQ(t.root->findChild(text("Output")), nullptr);
  EXPECT_EQ(t.root->getChild(2), nullptr);
}

TEST(ObjectNode, SurvivingChildrenForgetTheirDeadParent) {
  auto* parent = new ObjectNode(text("parent"));
  auto* child = new ObjectNode(text("child"));
  (void)parent->addChild(child);
  // The count is now 2, so the child outlives its parent and its back pointer must be cleared, or
  // it would point to freed memory.
  child->retain();  // kept elsewhere
  parent->release();
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(child->getParentNode(), nullptr);
  EXPECT_EQ(child->getRoot(), child);
  child->release();

  auto* again = new ObjectNode(text("again"));
  auto* kept = new ObjectNode(text("kept"));
  (void)again->addChild(kept);
  kept->retain();
  // Unlike removeChild, this releases the children, so the extra reference taken above is what
  // keeps the node usable.
  again->removeAllChildren();
  EXPECT_EQ(again->countChildren(), 0);
  EXPECT_EQ(kept->getParent(), nullptr);
  again->release();
  kept->release();
}

TEST(ObjectNode, CloneCopiesTheShapeWithNewIdentities) {
  Tree t;
  // The clone comes with its own reference, which the test releases at the end.
  auto* copy = static_cast<ObjectNode*>(t.root->clone());
  ASSERT_EQ(copy->countChildren(), 2);
  ObjectNode* copiedInput = copy->getChild(0);
  EXPECT_NE(copiedInput, t.input);
  EXPECT_EQ(copiedInput->getParent(), copy);
  EXPECT_EQ(copy->getParent(), nullptr);
  ObjectNode* copiedGain = copiedInput->getChild(0);
  ASSERT_NE(copiedGain, nullptr);
  EXPECT_EQ(copy->findByPath(text("input/gain")), copiedGain);
  EXPECT_NE(copiedGain, t.gain);
  EXPECT_TRUE(copiedGain->getName().equals(t.gain->getName()));
  const UID& first = t.gain->getUID();
  EXPECT_FALSE(first.isNull());
  EXPECT_EQ(t.gain->getUID(), first);  // stable once made
  // The name is copied but the identity is not: a clone with the same UID could not be told from
  // its source.
  EXPECT_NE(copiedGain->getUID(), first);
  copy->release();
}

TEST(ObjectNode, ChildIteratorsAndScripting) {
  Tree t;
  // A node without children gives an iterator that is already done, not null.
  ObjectReference<Iterator> leaf = t.gain->newChildIterator();
  EXPECT_TRUE(leaf->done());
  EXPECT_EQ(leaf->next(), nullptr);
  leaf.reset();
  ObjectReference<Iterator> children = t.root->newChildIterator();
  EXPECT_EQ(children->next(), t.input);
  EXPECT_EQ(children->next(), t.output);
  EXPECT_TRUE(children->done());
  children.reset();

  Variant result;
  Message find("find", Variant("input/x"));
  // A script call takes the path as its argument and returns the node in the result. The result
  // does not own the node, since the tree holds it.
  ASSERT_TRUE(t.root->invokeMethod(result, find));
  EXPECT_EQ(unknownCast<ObjectNode>(result.asObject()), t.x);
  EXPECT_FALSE(result.isOwned());
  EXPECT_EQ(t.root->findChildOfClass(&ObjectNode::kClassInfo), t.input);
  EXPECT_TRUE(t.root->nameOf(nullptr).isEmpty());
  EXPECT_TRUE(t.root->nameOf(t.x).equals(text("x")));

  ClassRegistry registry;  // the process registry may be torn down by other tests
  ContainerClasses::registerClasses(registry);
  ObjectReference<Object> byName = registry.createObject("ObjectNode");
  ASSERT_NE(byName, nullptr);
  auto node = queryReference<IObjectNode>(byName->asUnknown());
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->getName().isEmpty());
}

}  // namespace
