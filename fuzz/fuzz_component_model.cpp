// links: dsp resources
// dict: model.dict
//
// A component-model file as the application reads it: the XML document
// (definitions, parameter lists, templates, conditional content, includes
// of files beside it), then every template built into a component tree with
// the product's component classes (the DSP blocks among them) the way a
// speaker builds its tree: inherited templates first, repetitions expanded,
// parameters made from their ranges and lists, class data read as JSON.
//
// Input: the model file. It lies in a temporary folder made at start, with
// the shipped "vemladsp.xml" beside it for includes.
//
// Checked: only the sanitizers and the time and memory bounds.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "dsp/dsplibrary.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/resourcetext.h"
#include "fuzz/support/tempfolder.h"
#include "persistence/urls/url.h"
#include "platform/system/kernel/signalhandler.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/components/remotecomponent.h"
#include "remote/model/componentmodel.h"
#include "remote/model/templateelement.h"

namespace {

std::string folder;

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  FUZZ_CHECK(out.good());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  DspLibrary::registerLibrary();
  std::string pattern = makeTempFolder("fuzz-model");
  folder = pattern;
  writeFile(folder + "/vemladsp.xml", resourceText("vemladsp.xml"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder + "/model.xml";
  writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  auto model = ObjectReference<ComponentModel>::adopt(new ComponentModel);
  Url url;
  FUZZ_CHECK(url.fromPosixPath(path.c_str(), UrlType::File));
  (void)model->load(url);

  auto builder = ObjectReference<UniversalComponentBuilder>::adopt(new UniversalComponentBuilder(model.get()));
  ModelElement* templates = model->getTemplates();
  std::vector<TemplateElement*> chain;
  for (int32_t i = 0; templates && i < templates->countChildren(); ++i) {
    const std::string& id = templates->getChild(i)->getId();
    model->collectTemplates(id, chain);
    auto root = ObjectReference<RemoteComponent>::adopt(new RemoteComponent);
    for (TemplateElement* element : chain) builder->buildTemplate(root.get(), *element, *builder.get());
  }
  builder.reset();
  model.reset();
  while (SignalHandler::instance().pump() > 0) {
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // The models the application ships, and a small one with a repetition,
  // a parameter repetition, inheritance and class data.
  const std::string small = R"(<?xml version="1.0" encoding="UTF-8"?>
<zel:ComponentModel xmlns:zel="urn:dovrin:component-model" xmlns:xi="http://www.w3.org/2001/XInclude">
  <zel:Definitions>
    <zel:StringList id="Modes"><zel:String text="Off"/><zel:String text="On"/></zel:StringList>
    <zel:Range id="Gain" min="-15" max="15" def="0" curve="linear" units="gain/Off"/>
    <zel:Data id="Defs" type="application/json">{"bands": [1, 2], "name": "x"}</zel:Data>
  </zel:Definitions>
  <zel:Parameters>
    <zel:ParamList id="Base"><zel:Param id="mute" type="toggle" flags="storable"/></zel:ParamList>
    <zel:ParamList id="P" inherit="Base">
      <zel:Param id="gain" range="Gain" flags="storable linkable"/>
      <zel:Param id="mode" type="list" list="Modes"/>
    </zel:ParamList>
  </zel:Parameters>
  <zel:Templates>
    <zel:Template id="Inner"><zel:Component id="target" paramlist="P" classdata="Defs"/></zel:Template>
    <zel:Template id="Outer" inherit="Inner">
      <?platform linux?>
      <zel:foreach id="#" min="1" max="3"><zel:Component id="ch#" name="Channel #" template="Inner"/></zel:foreach>
      <?platform?>
      <zel:foreachparam id="$id" name="$name" component="target"><zel:Component id="copy_$id"/></zel:foreachparam>
    </zel:Template>
  </zel:Templates>
</zel:ComponentModel>
)";
  return {{"vemladefs", resourceText("vemladefs.xml")}, {"vemladsp", resourceText("vemladsp.xml")}, {"small", small}};
}
