// The QV speaker's tree as the application builds it from its component model
// ("Speaker") against the tree plindor serves, compared in one process.
//
// Every difference is listed. The two sides were written from two separate
// descriptions of the same device; where those descriptions themselves
// disagree both sides keep what their description says, and the difference
// is expected below with the reason. Any other difference is a transcription
// fault on one side.
//
// Flag words are read as each side defines them: the simulator's bit 1 is
// read-only, 2 persistent, 4 private (8 and 16 have no counterpart in the
// application); the application's flags are storable, public and read-only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/formatters/iformatter.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/curves/interpolatorcurve.h"
#include "params/curves/iparamcurve.h"
#include "params/parameters/listparam.h"
#include "platform/system/kernel/signalhandler.h"
#include "remote/builder/componentbuilder.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/components/remotecomponent.h"
#include "remote/model/paramelement.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"
#include "simulator/core/params/listparam.h"
#include "simulator/core/params/parameter.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakercomponent.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

using SimComponent = Core::Portable::Component;
using SimParameter = Core::Portable::Parameter;

std::string orEmpty(const char* s) { return s ? s : ""; }

/// The application's type as the model's type code (the simulator uses the
/// same codes).
int32_t modelTypeOf(int32_t appType) {
  switch (appType) {
    case ParamType::kInteger:
      return 1;
    case ParamType::kList:
      return 2;
    case ParamType::kFloat:
      return 3;
    case ParamType::kString:
      return 4;
    case ParamType::kColor:
      return 6;
    default:
      return 0;
  }
}

double numberOf(IParameter* p, void (IParameter::*get)(Variant&) const) {
  Variant v;
  (p->*get)(v);
  return v.asDouble();
}

bool same(double app, float sim) { return std::fabs(static_cast<float>(app) - sim) <= 1e-6f * (1.f + std::fabs(sim)); }

std::string number(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const std::string& t : texts) out += (out.size() > 1 ? ", \"" : "\"") + t + "\"";
  return out + "]";
}

void collectApp(UniversalComponent* c, std::map<std::string, UniversalComponent*>& out) {
  CString path;
  c->componentPath(path);
  out[path.str()] = c;
  for (int32_t i = 0; i < c->countChildren(); ++i)
    if (auto* child = unknownCast<UniversalComponent>(c->getChild(i)->asUnknown())) collectApp(child, out);
}

void collectSim(SimComponent* c, std::map<std::string, SimComponent*>& out) {
  char path[256];
  c->getPath(path, sizeof path);
  out[path] = c;
  for (int i = 0; i < c->countChildren(); ++i) collectSim(c->getChild(i), out);
}

SimParameter* simParam(SimComponent* c, const char* name) {
  for (int i = 0; i < c->getParameters().count(); ++i)
    if (std::string(c->getParameters().at(i)->getName()) == name) return c->getParameters().at(i);
  return nullptr;
}

class Differences {
 public:
  void add(const std::string& where, const std::string& what) { items.push_back(where + ": " + what); }
  template <class T>
  void compare(const std::string& where, const char* what, const T& app, const T& sim) {
    if (!(app == sim)) add(where, std::string(what) + " " + str(app) + " (model) vs " + str(sim) + " (plindor)");
  }
  std::vector<std::string> items;

 private:
  static std::string str(const std::string& s) { return "\"" + s + "\""; }
  static std::string str(int32_t v) { return std::to_string(v); }
  static std::string str(bool v) { return v ? "yes" : "no"; }
};

void compareParam(Differences& d, const std::string& where, IParameter* app, SimParameter* sim) {
  const Core::Portable::ParamDescriptor& row = *sim->getDescriptor();
  d.compare(where, "tag", app->getTag(), sim->getId());
  d.compare(where, "type", modelTypeOf(app->getType()), sim->getType());
  d.compare(where, "storable", app->hasFlag(ParamFlags::kStorable), (row.flags & 2) != 0);
  d.compare(where, "public", app->hasFlag(ParamFlags::kPublic), (row.flags & 4) == 0);
  d.compare(where, "read-only", app->hasFlag(ParamFlags::kReadOnly), (row.flags & 1) != 0);
  const IFormatter* formatter = app->getFormatter();
  d.compare(where, "units", orEmpty(formatter ? formatter->getName() : nullptr), orEmpty(row.unitName));
  const IParamCurve* curve = app->getCurve();
  d.compare(where, "curve", orEmpty(curve ? curve->getInterpolatorName() : nullptr), orEmpty(row.curveName));
  // Only read: the cast asks for the object behind the lent curve.
  if (auto* interpolated = unknownCast<InterpolatorCurve>(const_cast<IParamCurve*>(curve));
      interpolated && interpolated->getInterpolator())
    if (!same(interpolated->getInterpolator()->getFactor(), row.curveMid))
      d.add(where, "curve mid " + number(interpolated->getInterpolator()->getFactor()) + " (model) vs " +
                       number(row.curveMid) + " (plindor)");
  if (app->getType() == ParamType::kString) return;
  const struct {
    const char* what;
    double app;
    float sim;
  } numbers[] = {{"min", numberOf(app, &IParameter::getMin), row.minValue},
                 {"max", numberOf(app, &IParameter::getMax), row.maxValue},
                 {"default", numberOf(app, &IParameter::getDefault), row.defaultValue}};
  for (const auto& n : numbers)
    if (!same(n.app, n.sim))
      d.add(where, std::string(n.what) + " " + number(n.app) + " (model) vs " + number(n.sim) + " (plindor)");
  if (auto* list = unknownCast<ListParam>(app)) {
    auto* simList = static_cast<Core::Portable::ListParam*>(sim->cast(Core::Portable::typeId("LPar")));
    std::vector<std::string> appEntries, simEntries;
    for (int32_t i = 0; i < list->countEntries(); ++i) {
      String entry;
      list->valueToString(entry, Variant(i));
      appEntries.push_back(toUtf8(entry));
    }
    for (int i = 0; simList && i < simList->getEntries().count(); ++i)
      simEntries.push_back(orEmpty(simList->getEntries().at(i)));
    if (appEntries != simEntries)
      d.add(where, "entries " + joined(appEntries) + " (model) vs " + joined(simEntries) + " (plindor)");
  }
}

class QvSpeakerTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RemoteLibrary::registerLibrary();
    ResourcesLibrary::registerLibrary();
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
    ASSERT_TRUE(Korvalis::ZEL::SimulatorSetup::run());
  }
  static void TearDownTestSuite() { pumpUntilQuiet(SignalHandler::instance()); }
};

}  // namespace

TEST_F(QvSpeakerTree, ModelAndSimulatorAgreeExceptWhereTheirDescriptionsDiffer) {
  auto app = ObjectReference<RemoteComponent>::adopt(new RemoteComponent);
  ASSERT_TRUE(ComponentBuilder::buildFromTemplate(app.get(), "Speaker", &RemoteComponent::kClassInfo));
  Korvalis::Vemla::SpeakerComponent sim;
  ASSERT_TRUE(sim.built());

  std::map<std::string, UniversalComponent*> appNodes;
  std::map<std::string, SimComponent*> simNodes;
  collectApp(app.get(), appNodes);
  collectSim(&sim, simNodes);

  Differences d;
  for (const auto& [path, node] : appNodes) {
    auto found = simNodes.find(path);
    if (found == simNodes.end()) {
      d.add("/" + path, "component only in the model");
      continue;
    }
    SimComponent* simNode = found->second;
    for (int32_t i = 0; i < node->countParameters(); ++i) {
      IParameter* p = node->getParameterAt(i);
      const std::string where = "/" + path + (path.empty() ? "" : "/") + p->getName().str();
      if (SimParameter* s = simParam(simNode, p->getName().str()))
        compareParam(d, where, p, s);
      else
        d.add(where, "parameter only in the model");
    }
    for (int i = 0; i < simNode->getParameters().count(); ++i)
      if (!node->findParameter(simNode->getParameters().at(i)->getName()))
        d.add("/" + path + "/" + simNode->getParameters().at(i)->getName(), "parameter only in plindor");
  }
  for (const auto& [path, node] : simNodes)
    if (!appNodes.count(path)) d.add("/" + path, "component only in plindor");

  // A list takes its range from its entries, so a written range of a list
  // never reaches the built tree; the written values are compared here.
  std::vector<ParamElement*> rootParams;
  UniversalComponentBuilder::instance().getDocument()->collectParams("Speaker", rootParams);
  for (ParamElement* element : rootParams)
    if (element->getTypeCode() == 2 && element->has(RangeInfo::kMax))
      if (SimParameter* s = simParam(&sim, element->getId().c_str()); s && !same(element->getInfo().max, s->getMax()))
        d.add("/" + element->getId(),
              "written max " + number(element->getInfo().max) + " (model) vs " + number(s->getMax()) + " (plindor)");

  std::vector<std::string> expected = {
      // The model describes output channels with a multi-limiter each; the
      // simulated speaker serves only the input side.
      "/output: component only in the model",
      "/output/ch1: component only in the model",
      "/output/ch1/multilimiter: component only in the model",
      "/output/ch2: component only in the model",
      "/output/ch2/multilimiter: component only in the model",
      "/output/ch3: component only in the model",
      "/output/ch3/multilimiter: component only in the model",
      "/output/ch4: component only in the model",
      "/output/ch4/multilimiter: component only in the model",
      // "line/ch1" is an input channel in the model ("InputChannel" after
      // "Channel"); the simulator serves the 14 "Channel" rows only.
      "/line/ch1/amplevel1: parameter only in the model",
      "/line/ch1/amplevel2: parameter only in the model",
      "/line/ch1/amplevel3: parameter only in the model",
      "/line/ch1/amplevel4: parameter only in the model",
      "/line/ch1/inputaligndelay: parameter only in the model",
      "/line/ch1/hwtrim: parameter only in the model",
      "/line/ch1/audiobufferpos: parameter only in the model",
      // "Option Card" is written 0..2 over four entries in the model, 0 to 3
      // in the simulator's table; the built list runs 0..3 either way.
      "/optioncard: written max 2 (model) vs 3 (plindor)",
  };
  // The graphic EQ gains are "storable bipolar" in the model and flags 3,
  // read-only and persistent, in the simulator's table.
  for (int n = 1; n <= 31; ++n)
    expected.push_back("/line/ch1/geq/gain" + std::to_string(n) + ": read-only no (model) vs yes (plindor)");

  std::sort(d.items.begin(), d.items.end());
  std::sort(expected.begin(), expected.end());
  for (const std::string& item : d.items) std::printf("difference %s\n", item.c_str());
  EXPECT_EQ(d.items, expected);
}
