// The component-model document: reading elements, effective ranges, list and
// template chains, and loading files with their includes.

#include "remote/model/componentmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/urls/url.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/model/componentelement.h"
#include "remote/model/dataelement.h"
#include "remote/model/paramelement.h"
#include "remote/model/paramlistelement.h"
#include "remote/model/templateelement.h"
#include "remote/remotelibrary.h"
#include "tests/remote/remotetestsupport.h"

namespace {

// Flattens the list with collectParams and answers the first parameter with this id, or null when
// there is none. Inherited parameters come first in that order, so an ancestor's parameter would
// win over a later one of the same id. The result points into the model's tree, so the model must
// stay alive while it is used.
ParamElement* paramOf(ComponentModel& model, const char* list, const char* id) {
  std::vector<ParamElement*> params;
  model.collectParams(list, params);
  for (ParamElement* p : params)
    if (p->getId() == id) return p;
  return nullptr;
}

std::vector<std::string> ids(const std::vector<ParamElement*>& params) {
  std::vector<std::string> out;
  for (const ParamElement* p : params) out.push_back(p->getId());
  return out;
}

}  // namespace

// One list holds a parameter for each way a range can be given or missed, and getRange is compared
// with the table below. An attribute on the parameter itself wins over the named range; what
// neither gives falls back to min 0, max 1, mid 0 and empty texts, with def equal to min.
TEST(ComponentModel, ParamsReadTheirOwnValuesAndOverlayNamedRanges) {
  bool ok = false;
  auto model = loadModel("ranges.xml", modelText(R"(
  <zel:Definitions>
    <zel:StringList id="Modes"><zel:String text="A"/></zel:StringList>
    <zel:Range id="NotchFreq" min="20" max="20000" def="2000" curve="log" units="freq"/>
    <zel:Range id="Eq8Q" min="0.1" max="4.0" mid="0.71" def="0.71" curve="skew"/>
  </zel:Definitions>
  <zel:Parameters>
    <zel:ParamList id="L">
      <zel:Param id="i" type="int" min="0.5" max="9.7"/>
      <zel:Param id="f" type="float" range="NotchFreq" def="60"/>
      <zel:Param id="q" type="float" range="Eq8Q" units="eqq"/>
      <zel:Param id="m" type="float" range="NotchFreq" min="100"/>
      <zel:Param id="s" type="float" range="Modes"/>
      <zel:Param id="n" type="float" range="Nothing" max="5"/>
      <zel:Param id="h" type="float" min="#10" max="x"/>
      <zel:Param id="t" type="toggle" flags="storable linkable" tag=" 7"/>
    </zel:ParamList>
  </zel:Parameters>)"),
                         &ok);
  // Stops here on a failed load, because the loop below would otherwise search a model without the
  // list.
  ASSERT_TRUE(ok);
  // Each row is the expected effective range. For "m" the own min of 100 replaces the range's 20,
  // while max 20000 and def 2000 still come from NotchFreq. For "h" the text "#10" reads as
  // hexadecimal 16 and "x" leaves max at its default 1, so min may end up above max: getRange does
  // not reorder them.
  const struct {
    const char* id;
    double min, max, mid, def;
    const char* units;
    const char* curve;
  } cases[] = {
      {"i", 0, 9, 0, 0, "", ""},                   // int: floored, def = min
      {"f", 20, 20000, 0, 60, "freq", "log"},      // the range, own def
      {"q", 0.1, 4.0, 0.71, 0.71, "eqq", "skew"},  // the range, own units
      {"m", 100, 20000, 0, 2000, "freq", "log"},   // own min, the range's def
      {"s", 0, 1, 0, 0, "", ""},                   // names a string list: own values
      {"n", 0, 5, 0, 0, "", ""},                   // names nothing: own values
      {"h", 16, 1, 0, 16, "", ""},                 // hash form present, letters absent
  };
  for (const auto& c : cases) {
    ParamElement* p = paramOf(*model.get(), "L", c.id);
    ASSERT_TRUE(p) << c.id;
    RangeInfo r;
    p->getRange(r);
    // These comparisons allow a few units of rounding, which decimal texts such as 0.1 and 0.71
    // may need after parsing.
    EXPECT_DOUBLE_EQ(r.min, c.min) << c.id;
    EXPECT_DOUBLE_EQ(r.max, c.max) << c.id;
    EXPECT_DOUBLE_EQ(r.mid, c.mid) << c.id;
    EXPECT_DOUBLE_EQ(r.def, c.def) << c.id;
    EXPECT_EQ(r.units, c.units) << c.id;
    EXPECT_EQ(r.curve, c.curve) << c.id;
  }
  ParamElement* t = paramOf(*model.get(), "L", "t");
  // The two flag names together give 0x0A, and the presence of a tag attribute adds kHasTag to the
  // same word. The blank in " 7" is skipped when the number is read.
  EXPECT_EQ(t->getFlags(), 0x0A | ParamElement::kHasTag);
  EXPECT_EQ(t->getTag(), 7);
  // A parameter without the attribute must be told apart through hasTag, not by comparing getTag
  // with some value.
  EXPECT_FALSE(paramOf(*model.get(), "L", "i")->hasTag());
}

// An element of an unknown name must not break the tree: it is kept with its id and children, so
// content nested below it can still be reached.
TEST(ComponentModel, EveryElementIsStoredAndTextsAreCut) {
  // Longer than the 63 characters an id keeps, so 17 of the 80 are expected to be dropped without
  // failing the load.
  const std::string longId(80, 'x');
  bool ok = false;
  auto model = loadModel("elements.xml", modelText(R"(
  <zel:Templates>
    <zel:Template id=")" + longId + R"(">
      <zel:Bogus id="b"><zel:Component id="c" group="g"/></zel:Bogus>
    </zel:Template>
  </zel:Templates>)"),
                         &ok);
  ASSERT_TRUE(ok);
  ModelElement* templ = model->getTemplates()->getChild(0);
  ASSERT_TRUE(templ && templ->is(ElementType::kTemplate));
  EXPECT_EQ(templ->getId(), std::string(63, 'x'));
  ModelElement* bogus = templ->getChild(0);
  ASSERT_TRUE(bogus);
  // An unknown element reports an empty name instead of the one in the XML, though its id is still
  // read.
  EXPECT_STREQ(bogus->getElementName(), "");
  EXPECT_EQ(bogus->getId(), "b");
  ASSERT_EQ(bogus->countChildren(), 1);
  // The cast is unchecked and relies on zel:Component becoming a ComponentElement under an unknown
  // parent too.
  EXPECT_EQ(static_cast<ComponentElement*>(bogus->getChild(0))->getGroup(), "g");
  // The document is found from any depth, here from a grandchild of the template whose parent is
  // the unknown element.
  EXPECT_EQ(bogus->getChild(0)->getDocument(), &model->getRoot());
}

// Order matters to users of a chain: ancestors come first, then the mixin, then the list itself.
// The zel:String inside L must not show up among the parameters. Lists A and B, and templates TA
// and TB, name each other, so the walk has to end by noticing a repeat.
TEST(ComponentModel, ChainsPutAncestorsFirstAndStopAtARepeat) {
  bool ok = false;
  auto model = loadModel("chains.xml", modelText(R"(
  <zel:Parameters>
    <zel:ParamList id="P" starttag="1"><zel:Param id="p"/></zel:ParamList>
    <zel:ParamList id="M" inherit="P"><zel:Param id="m"/></zel:ParamList>
    <zel:ParamList id="L" inherit="P" mixin="M"><zel:Param id="l"/><zel:String text="x"/></zel:ParamList>
    <zel:ParamList id="A" inherit="B"><zel:Param id="a"/></zel:ParamList>
    <zel:ParamList id="B" inherit="A"><zel:Param id="b"/></zel:ParamList>
    <zel:ParamList id="S" inherit="S"><zel:Param id="s"/></zel:ParamList>
    <zel:ParamList id="G" inherit="Gone" mixin="None"><zel:Param id="g"/></zel:ParamList>
  </zel:Parameters>
  <zel:Templates>
    <zel:Template id="TA" inherit="TB"/>
    <zel:Template id="TB" inherit="TA"/>
    <zel:Template id="TC" inherit="TB"/>
  </zel:Templates>)"),
                         &ok);
  ASSERT_TRUE(ok);
  std::vector<ParamElement*> params;
  const struct {
    const char* list;
    std::vector<std::string> expected;
  } cases[] = {
      {"L", {"p", "m", "l"}},  // P, M, L; the mixin's own inherit is not followed
      {"A", {"b", "a"}},       // a cyclic inherit stops at the repeat
      {"S", {"s"}},            // a list inheriting itself
      {"G", {"g"}},            // missing inherit and mixin
      {"Nope", {}},
  };
  // The same vector serves every row, so equality also requires collectParams to drop earlier
  // results. "Nope" must empty it although no such list exists.
  for (const auto& c : cases) {
    model->collectParams(c.list, params);
    EXPECT_EQ(ids(params), c.expected) << c.list;
  }
  std::vector<TemplateElement*> chain;
  // The walk goes TC, TB, TA and stops when TA names TB again; reversed, that gives TA, TB, TC.
  model->collectTemplates("TC", chain);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0]->getId(), "TA");
  EXPECT_EQ(chain[2]->getId(), "TC");
  // Starting inside the cycle gives TB, TA: the starting template stays last and is not entered a
  // second time. The old three entries must be gone.
  model->collectTemplates("TA", chain);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0]->getId(), "TB");
}

TEST(ComponentModel, LoadFailsForAnotherRootOrBadXml) {
  // Starts as true so that the first check can pass only if loadModel writes the failure.
  bool ok = true;
  loadModel("other-root.xml", "<zel:Model/>", &ok);
  EXPECT_FALSE(ok);
  loadModel("broken.xml", modelText("<zel:Definitions>"), &ok);
  EXPECT_FALSE(ok);
  // This model is loaded straight from a Url, since the case needs a path with no file behind it.
  auto missing = ObjectReference<ComponentModel>::adopt(new ComponentModel);
  Url url;
  url.fromPosixPath("/nonexistent/model.xml", UrlType::File);
  EXPECT_FALSE(missing->load(url));
}

// A failed include is forgiven when its fallback delivers, and otherwise fails the load. Both
// cases share one folder, because the href values are relative to the including file.
TEST(ComponentModel, IncludesMergeWithOrWithoutFallback) {
  writeModelFile("inc/part.xml", modelText(R"(
  <zel:Definitions><zel:Range id="fromPart"/></zel:Definitions>
  <zel:Templates><zel:Template id="PartTemplate"/></zel:Templates>)"));
  writeModelFile("inc/second.xml", modelText(R"(<zel:Definitions><zel:Range id="fromSecond"/></zel:Definitions>)"));

  bool ok = false;
  // missing.xml cannot be read, so the fallback's include is tried. "./sub/../part.xml" reduces to
  // inc/part.xml; no sub folder is created here, so the path must be resolved as text.
  auto merged = loadModel("inc/main.xml", modelText(R"(
  <xi:include href="missing.xml"><xi:fallback><xi:include href="./sub/../part.xml"/></xi:fallback></xi:include>
  <zel:Definitions><zel:Range id="own"/></zel:Definitions>)"),
                          &ok);
  EXPECT_TRUE(ok);
  ModelElement* definitions = merged->getDefinitions();
  // The include stands before the definitions in the XML, yet its range is appended after the
  // file's own.
  ASSERT_EQ(definitions->countChildren(), 2);
  EXPECT_EQ(definitions->getChild(0)->getId(), "own");  // the main file's come first
  EXPECT_EQ(definitions->getChild(1)->getId(), "fromPart");
  EXPECT_TRUE(merged->findTemplate("PartTemplate"));

  // Created before the load so that it catches the message written while loading.
  DebugLog log;
  auto failed = loadModel("inc/main2.xml", modelText(R"(
  <xi:include href="missing.xml"/>
  <xi:include href="second.xml"/>)"),
                          &ok);
  EXPECT_FALSE(ok);
  const std::string expected = "Failed to include component model '" + modelPath("inc/missing.xml") + "'!";
  // The message must name the resolved path, not the href as written. The empty check keeps the
  // failure text from indexing a log without lines.
  EXPECT_TRUE(log.contains(expected)) << (log.lines.empty() ? "" : log.lines[0]);
  EXPECT_EQ(failed->getDefinitions()->countChildren(), 0);  // later includes are skipped
}

TEST(ComponentModel, DataTextAndConditionalContent) {
  bool ok = false;
  auto model = loadModel("data.xml", modelText(R"(
  <zel:Definitions>
    <zel:Data id="d" type="application/json">
      {"a": 1,
       "b": [1, 2]}
    </zel:Data>
    <zel:Data id="e"> [1, <?note?> 2] </zel:Data>
    <?platform windows?><zel:Range id="elsewhere"/>
    <?platform linux?><zel:Range id="here"/>
  </zel:Definitions>)"),
                         &ok);
  ASSERT_TRUE(ok);
  ModelElement* definitions = model->getDefinitions();
  // Of the two ranges behind platform instructions only the linux one is kept, which makes three
  // children with the two data elements. This expectation holds for a Linux build.
  ASSERT_EQ(definitions->countChildren(), 3);
  // Each piece of text the parser reports is trimmed at both ends; the
  // pieces are joined as they are.
  auto* data = static_cast<DataElement*>(definitions->getChild(0));
  // The outer blanks and line breaks are gone, while the inner line break and its seven spaces
  // stay.
  EXPECT_EQ(data->getText(), "{\"a\": 1,\n       \"b\": [1, 2]}");
  EXPECT_TRUE(data->isJson());
  // The instruction splits the text into " [1, " and " 2] ". Trimmed separately they become "[1,"
  // and "2]", so the blank between them is lost on joining.
  EXPECT_EQ(static_cast<DataElement*>(definitions->getChild(1))->getText(), "[1,2]");
  EXPECT_EQ(definitions->getChild(2)->getId(), "here");
}

TEST(ComponentModel, AFailedModelLoadIsReportedOnTheConsole) {
  DebugLog log;
  auto builder = ObjectReference<UniversalComponentBuilder>::adopt(new UniversalComponentBuilder);
  Url missing;
  missing.fromPosixPath("/nonexistent/vemladefs.xml", UrlType::File);
  EXPECT_FALSE(builder->loadModel(missing));
  EXPECT_TRUE(log.contains("Error: Failed to load component model 'file:///nonexistent/vemladefs.xml'!"));
}

TEST(ComponentModel, ShippedModelLoadsBothFiles) {
  auto model = ObjectReference<ComponentModel>::adopt(new ComponentModel);
  ASSERT_TRUE(model->load(ResourceUrl(RemoteLibrary::kComponentModel)));
  EXPECT_EQ(model->getRoot().getNamespace(), "Korvalis:Vemla");
  ModelElement* definitions = model->getDefinitions();
  // The sums keep the two files' shares apart: indexes 0 to 13 come from the first file and 14 to
  // 36 from the second. Checking the ids on both sides of the seam catches a changed merge order
  // that the total would miss. A definition added to either file shifts these numbers.
  ASSERT_EQ(definitions->countChildren(), 14 + 23);
  EXPECT_EQ(definitions->getChild(0)->getId(), "SampleRateList");
  EXPECT_EQ(definitions->getChild(13)->getId(), "CompDefs");
  EXPECT_EQ(definitions->getChild(14)->getId(), "Eq8TypeList");
  EXPECT_EQ(definitions->getChild(36)->getId(), "HPFDef");
  ModelElement* lists = model->getParameters();
  // Again first file, then second: 0 to 11 and 12 to 19.
  ASSERT_EQ(lists->countChildren(), 12 + 8);
  EXPECT_EQ(lists->getChild(11)->getId(), "FirmwareUpdate");
  EXPECT_EQ(lists->getChild(12)->getId(), "Eq8Ext");
  EXPECT_EQ(lists->getChild(19)->getId(), "GEQ");
  ASSERT_EQ(model->getTemplates()->countChildren(), 11);
  EXPECT_EQ(model->getTemplates()->getChild(10)->getId(), "DovrinK7Speaker");
  // Every class data of the model is JSON the archive reads.
  for (int32_t i = 0; i < definitions->countChildren(); ++i) {
    // Definitions hold several element types, so the type is tested before the unchecked cast.
    if (definitions->getChild(i)->is(ElementType::kData)) {
      EXPECT_TRUE(static_cast<DataElement*>(definitions->getChild(i))->isJson());
    }
  }
}
