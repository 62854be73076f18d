// Building component trees from templates: the shipped model's speakers, and
// the builder's rules (repetitions, names, templates, class names, class
// data, warnings).

#include "remote/builder/componentbuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formatters/iformatter.h"
#include "core/values/variant.h"
#include "params/components/componentfactoryregistry.h"
#include "params/curves/iparamcurve.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/paramshape.h"
#include "params/parameters/stringparam.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/client/paramwireaccess.h"
#include "remote/model/templateelement.h"
#include "tests/remote/remotetestsupport.h"

namespace {

// Goes through the static entry point and so the process-wide builder. A failed build is reported
// but the root is returned all the same, so the caller's own checks then show what is absent from
// the tree.
ObjectReference<RemoteComponent> build(const char* templateName) {
  ObjectReference<RemoteComponent> root = makeRoot();
  EXPECT_TRUE(ComponentBuilder::buildFromTemplate(root.get(), templateName, &RemoteComponent::kClassInfo));
  return root;
}

// Lists the tags in index order, so comparisons against it check the order of the parameters as
// well as their numbers. A null component gives an empty list, which turns a missing child into a
// failed comparison instead of a crash.
std::vector<int32_t> tagsOf(Component* c) {
  std::vector<int32_t> tags;
  for (int32_t i = 0; c && i < c->countParameters(); ++i) tags.push_back(c->getParameterAt(i)->getTag());
  return tags;
}

// Both ends are included: range(1, 3) gives 1, 2, 3. With first above last the result is empty.
std::vector<int32_t> range(int32_t first, int32_t last) {
  std::vector<int32_t> out;
  for (int32_t i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// The first list is taken by value and extended, so the caller's list is left as it was.
std::vector<int32_t> join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Keeps the order of the children, which the tests compare along with the names; null gives an
// empty list, as in tagsOf.
std::vector<std::string> childNames(Component* c) {
  std::vector<std::string> names;
  for (int32_t i = 0; c && i < c->countChildren(); ++i) names.push_back(toUtf8(c->getChild(i)->getName()));
  return names;
}

// A product component answers with the class name it was created under, which its class info need
// not tell; other components answer with their class info. Null gives "none", so a wrong path
// fails with a readable text.
std::string classOf(Component* c) {
  auto* product = unknownCast<ProductComponent>(c ? c->asUnknown() : nullptr);
  return product ? product->className : (c ? c->getClassInfo()->getName() : "none");
}

// The cast is not checked: root has to be a universal component, which the roots and subtrees
// passed in here are. The path is slash-separated with the parameter's name last, as in
// "line/ch1/volume".
IParameter* param(Component* root, const char* path) {
  return static_cast<UniversalComponent*>(root)->findParameterByPath(CString(path));
}

// Takes the getter as a member pointer, so one helper reads minimum, maximum and default alike.
// The parameter must not be null.
double number(IParameter* p, void (IParameter::*get)(Variant&) const) {
  Variant v;
  (p->*get)(v);
  return v.asDouble();
}

/// Builds one template of a document of the test's own with a builder of
/// its own (the process-wide builder holds the shipped model).
ObjectReference<RemoteComponent> buildOwn(ComponentModel* model, const char* templateName) {
  ObjectReference<RemoteComponent> root = makeRoot();
  // The builder is also passed to its own buildTemplate as the last argument. This function's
  // reference to it ends on return, so the callers look at a tree that must stand without it.
  auto builder = ObjectReference<UniversalComponentBuilder>::adopt(new UniversalComponentBuilder(model));
  TemplateElement* element = model->findTemplate(templateName);
  EXPECT_TRUE(element) << templateName;
  if (element) builder->buildTemplate(root.get(), *element, *builder.get());
  return root;
}

class ComponentBuilderTest : public ::testing::Test {
 protected:
  // Runs after the test body has returned, when the trees held by its local references have
  // already been let go.
  void TearDown() override { pump(); }
};

}  // namespace

TEST_F(ComponentBuilderTest, SpeakerBuildsTheQvTree) {
  auto root = build("Speaker");
  // 36 parameters with running tags, then two more at 100 and 101: 38 in all, in this order.
  EXPECT_EQ(tagsOf(root.get()), join(range(1, 36), {100, 101}));
  EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"line", "output"}));

  Component* line = childAt(root.get(), "line");
  EXPECT_EQ(classOf(line), "RemoteComponent");
  EXPECT_EQ(line->countParameters(), 0);
  Component* input = childAt(root.get(), "line/ch1");
  EXPECT_EQ(classOf(input), "InputComponent");
  // 14 tags from 1 to 14 and 7 from 100 to 106. The second group therefore starts at index 14,
  // which is why "amplevel1" is looked up there below.
  EXPECT_EQ(tagsOf(input), join(range(1, 14), range(100, 106)));
  EXPECT_STREQ(input->getParameterAt(0)->getName().str(), "volume");
  EXPECT_STREQ(input->getParameterAt(14)->getName().str(), "amplevel1");
  EXPECT_EQ(childNames(input), (std::vector<std::string>{"limit", "eq", "notch", "geq"}));
  EXPECT_EQ(classOf(childAt(input, "limit")), "LimiterComponent");
  EXPECT_EQ(classOf(childAt(input, "notch")), "VemlaEqComponent");
  EXPECT_EQ(classOf(childAt(input, "geq")), "RemoteComponent");  // "GEQComponent" is not registered
  auto* eq = unknownCast<ProductComponent>(childAt(input, "eq")->asUnknown());
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->className, "DovrinEqComponent");
  // The class data arrives in one call that carries all five names, not in one call for each name.
  EXPECT_EQ(eq->classDataCalls, 1);
  EXPECT_EQ(eq->classDataNames, (std::vector<std::string>{"numBands", "bands", "biquads", "displayRange", "active"}));

  EXPECT_EQ(childNames(childAt(root.get(), "output")), (std::vector<std::string>{"ch1", "ch2", "ch3", "ch4"}));
  // The four outputs come out alike, so the same expectations run for each; the path in the
  // message tells which one differs.
  for (const char* path : {"output/ch1", "output/ch2", "output/ch3", "output/ch4"}) {
    Component* out = childAt(root.get(), path);
    EXPECT_EQ(classOf(out), "OutputComponent") << path;
    EXPECT_EQ(tagsOf(out), join(range(1, 14), {200})) << path;
    EXPECT_EQ(childNames(out), std::vector<std::string>{"multilimiter"}) << path;
    EXPECT_EQ(classOf(childAt(out, "multilimiter")), "MultiLimiterComponent") << path;
    EXPECT_EQ(tagsOf(childAt(out, "multilimiter")), range(0, 9)) << path;
  }
}

TEST_F(ComponentBuilderTest, ProductSpeakersBuildWithTheirCountsAndTags) {
  auto k6 = build("DovrinSpeaker");
  EXPECT_EQ(tagsOf(k6.get()), join(range(1, 50), {100, 101}));
  Component* input = childAt(k6.get(), "line/ch1");
  // 15 tags followed by 10 from 100 to 109, against 14 and 7 for the same channel of "Speaker":
  // the lists must not be mixed up between templates.
  EXPECT_EQ(tagsOf(input), join(range(1, 15), range(100, 109)));
  EXPECT_EQ(childNames(input), (std::vector<std::string>{"hpf", "inputfilters", "limit", "eq", "comp"}));
  EXPECT_EQ(classOf(childAt(input, "eq")), "DovrinEqComponent");
  EXPECT_EQ(childNames(childAt(k6.get(), "output")), (std::vector<std::string>{"ch1", "ch2", "ch3", "ch4"}));
  // The last of the four channels is examined, so a repetition that stops early or changes along
  // the way would show.
  Component* out = childAt(k6.get(), "output/ch4");
  EXPECT_EQ(tagsOf(out), join(range(1, 15), range(200, 202)));
  EXPECT_EQ(childNames(out), (std::vector<std::string>{"xover", "deveq", "devcomp", "devlimit"}));
  EXPECT_EQ(tagsOf(childAt(out, "deveq")), range(0, 48));
  EXPECT_EQ(classOf(childAt(k6.get(), "firmwareupdate")), "FirmwareUpdateComponent");
  EXPECT_EQ(tagsOf(childAt(k6.get(), "firmwareupdate")), range(0, 7));

  auto k7 = build("DovrinK7Speaker");
  // Two more tags, 200 and 201, follow the 52 this template has in common with "DovrinSpeaker",
  // while the outputs go down from four to two.
  EXPECT_EQ(tagsOf(k7.get()), join(join(range(1, 50), {100, 101}), {200, 201}));
  EXPECT_EQ(childNames(childAt(k7.get(), "output")), (std::vector<std::string>{"ch1", "ch2"}));

  auto group = build("GroupSettings");
  EXPECT_EQ(classOf(childAt(group.get(), "line/ch1/eq")), "DovrinGroupEqComponent");
  // 52 is again 50 running tags plus two, the count that "DovrinSpeaker" has at its root.
  EXPECT_EQ(tagsOf(group.get()).size(), 52u);
}

TEST_F(ComponentBuilderTest, NotchTagsAndFixedQ) {
  auto root = build("Speaker");
  Component* notch = childAt(root.get(), "line/ch1/notch");
  // One switch for all bands plus four parameters for each of eight bands: 1 + 8 * 4 = 33.
  ASSERT_EQ(notch->countParameters(), 33);
  EXPECT_EQ(notch->findParameter("notchallon")->getTag(), 0);
  for (int n = 1; n <= 8; ++n) {
    // Each band starts six tags after the one before but uses four of them: band 1 has 2 to 5,
    // band 2 has 8 to 11, band 8 has 44 to 47. The gaps belong to the numbering, so tags cannot be
    // derived from a parameter's index.
    const int32_t t = 6 * n - 4;
    const std::string band = std::to_string(n);
    EXPECT_EQ(notch->findParameter(CString(("notchgain" + band).c_str()))->getTag(), t);
    IParameter* q = notch->findParameter(CString(("notchq" + band).c_str()));
    EXPECT_EQ(q->getTag(), t + 1);
    // Equal minimum and maximum pin the value: the parameter is there with its tag, yet has no
    // room to move from 24.
    EXPECT_EQ(number(q, &IParameter::getMin), 24.0);
    EXPECT_EQ(number(q, &IParameter::getMax), 24.0);
    EXPECT_EQ(notch->findParameter(CString(("notchfreq" + band).c_str()))->getTag(), t + 2);
    EXPECT_EQ(notch->findParameter(CString(("notchbandon" + band).c_str()))->getTag(), t + 3);
  }
}

TEST_F(ComponentBuilderTest, ParametersAsTheModelDescribesThem) {
  auto qv = build("Speaker");
  auto k6 = build("DovrinSpeaker");

  IParameter* contour = param(qv.get(), "contour");
  auto* list = unknownCast<ListParam>(contour);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->countEntries(), 3);
  String entry;
  // List values are indexes from zero, so 2 selects the third and last entry; the maximum checked
  // below is 2 for the same reason.
  contour->valueToString(entry, Variant(int32_t{2}));
  EXPECT_EQ(toUtf8(entry), "Floor Monitor");
  EXPECT_EQ(number(contour, &IParameter::getDefault), 0.0);
  EXPECT_EQ(number(contour, &IParameter::getMax), 2.0);
  EXPECT_TRUE(contour->hasFlag(ParamFlags::kStorable) && contour->hasFlag(ParamFlags::kMutable) &&
              contour->hasFlag(ParamFlags::kPublic));
  String title;
  // The title is asked of the component by parameter name. It is a text apart from the name, with
  // spaces and capitals that the name does not have.
  EXPECT_TRUE(static_cast<UniversalComponent*>(qv.get())->getParamTitle("grill_led_on", title));
  EXPECT_EQ(toUtf8(title), "grill LED on");

  IParameter* threshold = param(k6.get(), "line/ch1/comp/threshold");
  ASSERT_TRUE(unknownCast<FloatParam>(threshold));
  EXPECT_EQ(number(threshold, &IParameter::getMin), -56.0);
  EXPECT_EQ(number(threshold, &IParameter::getMax), 0.0);
  EXPECT_EQ(number(threshold, &IParameter::getDefault), 0.0);
  ASSERT_TRUE(threshold->getFormatter());
  EXPECT_STREQ(threshold->getFormatter()->getName(), "gain");
  ASSERT_TRUE(threshold->getCurve());
  EXPECT_STREQ(threshold->getCurve()->getInterpolatorName(), "linear");
  EXPECT_EQ(threshold->hasFlag(ParamFlags::kStorable | ParamFlags::kLinkable | ParamFlags::kPublic), true);
  EXPECT_FALSE(threshold->hasFlag(ParamFlags::kReadOnly));
  EXPECT_TRUE(param(k6.get(), "line/ch1/comp/reduction")->hasFlag(ParamFlags::kReadOnly));

  // The bits that the flag words of a model decide. Others a parameter may carry are left out of
  // the comparison below.
  const uint32_t modelFlags = ParamFlags::kBipolar | ParamFlags::kStorable | ParamFlags::kLinkable |
                              ParamFlags::kPublic | ParamFlags::kMutable | ParamFlags::kReadOnly;
  // Each row gives the complete expected set within modelFlags, so a bit absent from a row must be
  // clear; "gain7", for example, must be neither linkable nor mutable.
  const struct {
    Component* root;
    const char* path;
    uint32_t flags;
  } flagCases[] = {
      {qv.get(), "networkstatus", 0},            // "private": not public
      {qv.get(), "clip", ParamFlags::kPublic},   // no words: public and nothing else
      {k6.get(), "wifion", 0},                   // "private user1"
      {k6.get(), "model", ParamFlags::kPublic},  // "user1" has no effect
      {qv.get(), "line/ch1/geq/gain7", ParamFlags::kBipolar | ParamFlags::kStorable | ParamFlags::kPublic},
  };
  for (const auto& c : flagCases) {
    IParameter* p = param(c.root, c.path);
    ASSERT_TRUE(p) << c.path;
    // Walks the 32 bits one by one so that a failure names the single bit. Shifting the highest
    // bit out of the unsigned value gives 0, which ends the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
      if (modelFlags & bit) {
        EXPECT_EQ(p->hasFlag(bit), (c.flags & bit) != 0) << c.path << " bit " << bit;
      }
    }
  }

  IParameter* fahrenheit = param(qv.get(), "temperature_f");
  String shown;
  fahrenheit->toString(shown);
  EXPECT_EQ(toUtf8(shown), "63 F");  // the device formatter, registered by this library
  // The step count is read from the second output, so it also has to survive the repetition that
  // made the channel.
  EXPECT_EQ(param(qv.get(), "output/ch2/multilimiter/ratio")->getStepCount(), 100);
  EXPECT_EQ(number(param(k6.get(), "line/ch1/eq/eqfreq3"), &IParameter::getDefault), 240.0);
}

// Trees of one model share their parameters' names, formatters, curves and
// titles; what a device later changes in one tree stays in that tree.
TEST_F(ComponentBuilderTest, TreesOfOneModelShareWhatIsFixedAndKeepTheirOwnChanges) {
  auto a = build("DovrinSpeaker");
  auto b = build("DovrinSpeaker");
  IParameter* pa = param(a.get(), "line/ch1/comp/threshold");
  IParameter* pb = param(b.get(), "line/ch1/comp/threshold");
  // The trees must have distinct parameter objects, or the sharing checked next would prove
  // nothing.
  ASSERT_TRUE(pa && pb && pa != pb);
  // Compares the addresses of the two texts, not their letters: the name is stored once for both
  // trees.
  EXPECT_EQ(pa->getName().str(), pb->getName().str());
  // Checked first because two null pointers would also compare equal.
  ASSERT_TRUE(pa->getFormatter() && pa->getCurve());
  EXPECT_EQ(pa->getFormatter(), pb->getFormatter());
  EXPECT_EQ(pa->getCurve(), pb->getCurve());

  // A range from the device gives a's parameter a formatter and curve of
  // its own; b's keeps the model's, and shows its values as before.
  const IFormatter* formatter = pb->getFormatter();
  const IParamCurve* curve = pb->getCurve();
  String before, after;
  pb->valueToString(before, Variant(-50.0));
  // Taken before the range changes and narrowed to float, as the later reading is, so that the two
  // can be compared exactly.
  const float position = static_cast<float>(pb->getCurve()->normalizedToPosition(0.25));
  // Moves the lower end of a's parameter from -56 to -20. Had the shared objects been altered in
  // place, b's minimum, shown text and curve position would all change with it.
  ASSERT_TRUE(ParamWireAccess::applyRange(pa, -20.f, 0.f, -10.f, -3.f, "log", "gain"));
  EXPECT_NE(pa->getFormatter(), formatter);
  EXPECT_NE(pa->getCurve(), curve);
  EXPECT_EQ(pb->getFormatter(), formatter);
  EXPECT_EQ(pb->getCurve(), curve);
  EXPECT_EQ(number(pb, &IParameter::getMin), -56.0);
  pb->valueToString(after, Variant(-50.0));
  EXPECT_EQ(toUtf8(after), toUtf8(before));
  EXPECT_EQ(static_cast<float>(pb->getCurve()->normalizedToPosition(0.25)), position);

  // Titles stay with the trees that are left, and new trees find them.
  auto qv1 = build("Speaker");
  auto qv2 = build("Speaker");
  // One of two living trees is dropped and its removal given time to finish before the third is
  // built, so a title table that went with the first tree would show in both of the others.
  qv1 = nullptr;
  pump();
  auto qv3 = build("Speaker");
  for (RemoteComponent* qv : {qv2.get(), qv3.get()}) {
    String title;
    EXPECT_TRUE(static_cast<UniversalComponent*>(qv)->getParamTitle("grill_led_on", title));
    EXPECT_EQ(toUtf8(title), "grill LED on");
  }
  pump();
}

// What the trees of one model have in common is held once: a further tree
// makes no new parameter shapes, and its lists are the same entries. A
// device's own list or range reaches only its own tree, and speakers that
// announce the same list or range share that too.
TEST_F(ComponentBuilderTest, TreesOfOneModelHoldListsAndShapesOnce) {
  auto a = build("Speaker");
  // Counted with the first tree alive, so its shapes are already included; any shape the second
  // build makes for itself raises the number.
  const size_t shapes = ParamShape::countLive();
  auto b = build("Speaker");
  EXPECT_EQ(ParamShape::countLive(), shapes);

  auto* la = unknownCast<ListParam>(param(a.get(), "contour"));
  auto* lb = unknownCast<ListParam>(param(b.get(), "contour"));
  ASSERT_TRUE(la && lb && la != lb);
  // Without this check two missing lists would pass as a shared one.
  ASSERT_TRUE(la->getEntries());
  EXPECT_EQ(la->getEntries(), lb->getEntries());

  // One speaker's own list and range.
  lb->setValue(Variant(int32_t{2}), false);
  const std::vector<String> own{String("Flat"), String("Stage")};
  // Two entries take the place of three in one tree. The other tree has just selected index 2,
  // which the shorter list does not have, so its selection is lost if the change reaches it.
  ASSERT_TRUE(ParamWireAccess::replaceEntries(la, own));
  IParameter* ga = param(a.get(), "line/ch1/volume");
  IParameter* gb = param(b.get(), "line/ch1/volume");
  ASSERT_TRUE(ga && gb);
  // Read before the neighbour's range is changed, so the later comparison does not depend on what
  // the model gives as maximum.
  const double gbMax = number(gb, &IParameter::getMax);
  ASSERT_TRUE(ParamWireAccess::applyRange(ga, -30.f, 6.f, 0.f, 0.f, "", "gain"));

  EXPECT_EQ(la->countEntries(), 2);
  // Replacing the entries also moves the maximum to the last index: two entries, so 1.
  EXPECT_EQ(number(la, &IParameter::getMax), 1.0);
  EXPECT_EQ(number(ga, &IParameter::getMax), 6.0);
  ASSERT_EQ(lb->countEntries(), 3);
  String entry;
  lb->valueToString(entry, Variant(int32_t{2}));
  EXPECT_EQ(toUtf8(entry), "Floor Monitor");
  Variant selected;
  EXPECT_EQ(lb->getValue(selected).asInt(), 2);
  EXPECT_EQ(number(gb, &IParameter::getMax), gbMax);

  // The other speaker announces the same: both hold it once.
  ASSERT_TRUE(ParamWireAccess::replaceEntries(lb, own));
  // The arguments repeat those given to the first speaker exactly; the common formatter expected
  // below rests on the two announcements being equal.
  ASSERT_TRUE(ParamWireAccess::applyRange(gb, -30.f, 6.f, 0.f, 0.f, "", "gain"));
  EXPECT_EQ(la->getEntries(), lb->getEntries());
  EXPECT_EQ(ga->getFormatter(), gb->getFormatter());
  pump();
}

TEST_F(ComponentBuilderTest, CompositeEqGetsClassDataButNoParameters) {
  auto root = build("CompositeEQ");
  auto* compeq = unknownCast<ProductComponent>(childAt(root.get(), "compeq")->asUnknown());
  ASSERT_TRUE(compeq);
  EXPECT_EQ(compeq->className, "EqCompositeComponent");
  // Class data and parameters are independent of each other: this component gets its data in one
  // call although it has no parameter at all.
  EXPECT_EQ(compeq->countParameters(), 0);
  EXPECT_EQ(compeq->classDataCalls, 1);
}

TEST_F(ComponentBuilderTest, TemplateWarningsDifferInCapitalisation) {
  // Set up before the builds whose messages are looked up in it.
  DebugLog log;
  auto root = makeRoot();
  EXPECT_FALSE(ComponentBuilder::buildFromTemplate(root.get(), "NoSuchSpeaker", &RemoteComponent::kClassInfo));
  EXPECT_TRUE(log.contains("ZEL Component template not found: NoSuchSpeaker"));
  // An unknown template fails before anything is added, so the caller's root stays as it was.
  EXPECT_EQ(root->countChildren(), 0);

  bool ok = false;
  auto model = loadModel("missing-template.xml", modelText(R"(
  <zel:Templates>
    <zel:Template id="Missing">
      <zel:Component id="holder" template="NoSuchTemplate"><zel:Component id="own"/></zel:Component>
    </zel:Template>
  </zel:Templates>)"),
                         &ok);
  ASSERT_TRUE(ok);
  auto built = buildOwn(model.get(), "Missing");
  // The capital T marks the message for a template named by a component. The one above, with a
  // small t, is for the template asked for by the caller, so a search for either text must match
  // its case.
  EXPECT_TRUE(log.contains("ZEL Component Template not found: NoSuchTemplate"));
  EXPECT_TRUE(childAt(built.get(), "holder/own"));  // still created with its own children
}

TEST_F(ComponentBuilderTest, RepetitionsNamesAndTemplatesInsideComponents) {
  bool ok = false;
  // The placeholder is replaced in id, name and group alike, so the second pass gives "ch2",
  // "Channel 2" and "g2". In "ForParams" the component "mid" comes first, because the repetitions
  // after it look up the parameters of "mid/target" in what has been built so far.
  auto model = loadModel("repeat.xml", modelText(R"(
  <zel:Parameters>
    <zel:ParamList id="P">
      <zel:Param id="x" name="X title" type="float" flags="storable"/>
      <zel:Param id="y" name="Y title" type="float" flags="linkable"/>
    </zel:ParamList>
  </zel:Parameters>
  <zel:Templates>
    <zel:Template id="Repeat">
      <zel:foreach id="#" min="1" max="3"><zel:Component id="ch#" name="Channel #" group="g#"/></zel:foreach>
      <zel:foreach id="#" min="3" max="1"><zel:Component id="never#"/></zel:foreach>
      <zel:Component id="a/b"/>
    </zel:Template>
    <zel:Template id="Inner"><zel:Component id="target" paramlist="P"/></zel:Template>
    <zel:Template id="ForParams">
      <zel:Component id="mid" template="Inner"/>
      <zel:foreachparam id="$id" name="$name" component="mid/target" flags="linkable">
        <zel:Component id="copy_$id" name="Copy of $name"/>
      </zel:foreachparam>
      <zel:foreachparam id="$id" name="$name" component="mid/target"><zel:Component id="all_$id"/></zel:foreachparam>
      <zel:foreachparam id="$id" name="$name" component="mid/none"><zel:Component id="none_$id"/></zel:foreachparam>
    </zel:Template>
    <zel:Template id="Loop"><zel:Component id="again" template="Loop"/></zel:Template>
  </zel:Templates>)"),
                         &ok);
  ASSERT_TRUE(ok);

  auto repeated = buildOwn(model.get(), "Repeat");
  // The repetition from 3 to 1 yields nothing and is no error. The slash in "a/b" becomes a dot,
  // since a slash inside a name would be read as a step in a path.
  EXPECT_EQ(childNames(repeated.get()), (std::vector<std::string>{"ch1", "ch2", "ch3", "a.b"}));
  auto* ch2 = static_cast<UniversalComponent*>(childAt(repeated.get(), "ch2"));
  EXPECT_EQ(toUtf8(ch2->getTitle()), "Channel 2");
  EXPECT_EQ(toUtf8(ch2->getGroup()), "g2");

  auto perParam = buildOwn(model.get(), "ForParams");
  // Of the two parameters only y is linkable, so the filtered repetition makes just "copy_y";
  // without flags both x and y pass. The path "mid/none" leads to no component and adds nothing.
  EXPECT_EQ(childNames(perParam.get()), (std::vector<std::string>{"mid", "copy_y", "all_x", "all_y"}));
  // The name placeholder stands for the parameter's title, "Y title", while the id placeholder
  // gives its plain name.
  EXPECT_EQ(toUtf8(static_cast<Component*>(childAt(perParam.get(), "copy_y"))->getTitle()), "Copy of Y title");
  EXPECT_EQ(childAt(perParam.get(), "mid/target")->countParameters(), 2);

  // A template that names itself is expanded once, not without end.
  DebugLog log;
  // Building "Loop" creates "again", whose template is the one already being expanded. That inner
  // use is refused with a message and the component stays, empty.
  auto loop = buildOwn(model.get(), "Loop");
  EXPECT_TRUE(childAt(loop.get(), "again"));
  EXPECT_EQ(childAt(loop.get(), "again")->countChildren(), 0);
  EXPECT_TRUE(log.contains("ZEL Component Template recursion: Loop"));
}

TEST_F(ComponentBuilderTest, RepetitionsAndComponentsOfOneBuildAreBounded) {
  // One repetition past the bound fails the load.
  const std::string wide = std::to_string(ComponentModel::kMaxRepetitions);
  // The smallest number that must be refused; the bound itself is accepted in the nested model
  // further down.
  const std::string tooWide = std::to_string(ComponentModel::kMaxRepetitions + 1);
  // Starts as true, so the failing load has to set it; the later load starts from false for the
  // same reason.
  bool ok = true;
  (void)loadModel("wide.xml",
                  modelText((R"(<zel:Templates><zel:Template id="T">
      <zel:foreach id="#" min="1" max=")" +
                             tooWide + R"("><zel:Component id="c#"/></zel:foreach>
    </zel:Template></zel:Templates>)")
                                .c_str()),
                  &ok);
  EXPECT_FALSE(ok);

  // Nested repetitions within the bound of one, and repetitions that build
  // nothing, stop at the bound of a build: the build fails, keeping what it
  // made up to there.
  ok = false;
  // Each repetition here stays within its own bound, so the load succeeds and the product of the
  // nested counts matters only when building. The inner and outer placeholders differ, so each is
  // replaced by its own count: the first component is "c1_1".
  auto model = loadModel("nested.xml",
                         modelText((R"(<zel:Templates>
    <zel:Template id="Nested">
      <zel:foreach id="#a" min="1" max=")" +
                                    wide + R"("><zel:foreach id="#b" min="1" max=")" + wide +
                                    R"("><zel:Component id="c#a_#b"/></zel:foreach></zel:foreach>
    </zel:Template>
    <zel:Template id="Empty">
      <zel:foreach id="#a" min="1" max=")" +
                                    wide + R"("><zel:foreach id="#b" min="1" max=")" + wide +
                                    R"("><zel:foreach id="#c" min="1" max=")" + wide +
                                    R"("/></zel:foreach></zel:foreach>
    </zel:Template>
    <zel:Template id="Small"><zel:foreach id="#" min="1" max="3"><zel:Component id="c#"/></zel:foreach></zel:Template>
  </zel:Templates>)")
                                       .c_str()),
                         &ok);
  ASSERT_TRUE(ok);
  DebugLog log;
  // One builder serves the three builds below, because a count carried over from one to the next
  // would make "Small" fail.
  auto builder = ObjectReference<UniversalComponentBuilder>::adopt(new UniversalComponentBuilder(model.get()));
  for (const char* name : {"Nested", "Empty"}) {
    ObjectReference<RemoteComponent> root = makeRoot();
    // "Empty" makes no component at any depth, so counting components would never stop it; the
    // passes themselves have to count towards the bound.
    EXPECT_FALSE(builder->buildTemplate(root.get(), *model->findTemplate(name), *builder.get())) << name;
    // Not an exact number: a build that stops keeps what it has made, and for "Empty" that is
    // nothing.
    EXPECT_LE(root->countChildren(), ComponentModel::kMaxBuiltComponents) << name;
  }
  EXPECT_TRUE(log.contains("ZEL Component model builds too much: Nested"));
  // The bound is per build: the next one starts afresh.
  ObjectReference<RemoteComponent> root = makeRoot();
  EXPECT_TRUE(builder->buildTemplate(root.get(), *model->findTemplate("Small"), *builder.get()));
  // Three children is the full result of this template, so the build was not cut short by the two
  // that failed before it.
  EXPECT_EQ(root->countChildren(), 3);
}

TEST_F(ComponentBuilderTest, ClassNamesFallBackAndClassDataIsRead) {
  // The registry belongs to the process and outlives this test, so the flag keeps a repeated run
  // from adding the same factory again.
  static bool registered = false;
  if (!registered) {
    registered = true;
    // A registered class that is no universal component.
    (void)ComponentFactoryRegistry::instance()->addFactory(
        CString("PlainComponent"), [](const CString&, IUnknown*, int32_t) -> Object* { return new Component; });
  }
  bool ok = false;
  // "BadJson" breaks off after its colon and is used by one component. The other data block stands
  // inside its component and needs no id to be found.
  auto model = loadModel("classes.xml", modelText(R"(
  <zel:Definitions><zel:Data id="BadJson">{"a": </zel:Data></zel:Definitions>
  <zel:Templates>
    <zel:Template id="Classes">
      <zel:Component id="unknown" classname="NoSuchClass"/>
      <zel:Component id="plain" classname="PlainComponent"/>
      <zel:Component id="product" classname="InputComponent" flags="mutable" storagetag="5" group="grp"/>
      <zel:Component id="bad" classname="InputComponent" classdata="BadJson"/>
      <zel:Component id="inline" classname="InputComponent">
        <zel:Data>{"k": 1}</zel:Data>
        <zel:ParamList starttag="50"><zel:Param id="z" type="string" def="5"/></zel:ParamList>
      </zel:Component>
    </zel:Template>
  </zel:Templates>)"),
                         &ok);
  ASSERT_TRUE(ok);
  // Created once the load has succeeded: malformed JSON does not fail the model, and is reported
  // when a component asks for it.
  DebugLog log;
  auto root = buildOwn(model.get(), "Classes");
  EXPECT_EQ(classOf(childAt(root.get(), "unknown")), "RemoteComponent");
  // A registered name is not enough: what the factory makes must be a universal component, or the
  // builder falls back to RemoteComponent just as for an unknown name.
  EXPECT_EQ(classOf(childAt(root.get(), "plain")), "RemoteComponent");
  auto* product = static_cast<UniversalComponent*>(childAt(root.get(), "product"));
  EXPECT_EQ(classOf(product), "InputComponent");
  EXPECT_TRUE(product->hasFlag(Component::kMutableComponent));
  EXPECT_EQ(product->getStorageTag(), 5);
  EXPECT_EQ(toUtf8(product->getGroup()), "grp");
  // The counterpart of the check above: a component without the flag word stays without the flag,
  // so it is not simply set on all of them.
  EXPECT_FALSE(static_cast<Component*>(childAt(root.get(), "unknown"))->hasFlag(Component::kMutableComponent));

  EXPECT_TRUE(log.contains("Failed to parse JSON data \"BadJson\" from ZEL XML!"));
  // The component is still built as its product class. It is just never handed the data that could
  // not be read.
  EXPECT_EQ(unknownCast<ProductComponent>(childAt(root.get(), "bad")->asUnknown())->classDataCalls, 0);
  auto* inlined = unknownCast<ProductComponent>(childAt(root.get(), "inline")->asUnknown());
  EXPECT_EQ(inlined->classDataNames, std::vector<std::string>{"k"});
  IParameter* z = inlined->findParameter("z");
  ASSERT_TRUE(z);
  // The list's start tag gives its first parameter its tag: 50 here, with no tag written at the
  // parameter itself.
  EXPECT_EQ(z->getTag(), 50);
  Variant def;
  z->getDefault(def);
  EXPECT_EQ(toUtf8(def.asString()), "");  // a string keeps its own empty default
}
