/*
 * Gives the DSP tests a component tree to act on and traces to read afterwards. A test builds a
 * template below a TestRoot, changes parameters through setFromControl, and then looks at the
 * names in TestRoot::sent, the entries of a SignalLog or the arguments in gMadeView. That last one
 * is a global which recordView overwrites and nothing here resets, so its call count runs on from
 * test to test.
 */
#include "tests/dsp/dspcomponenttesting.h"

#include <cstring>

#include "core/signals/message.h"
#include "core/storage/memorystreamobject.h"
#include "params/parameters/iparameter.h"
#include "persistence/archives/jsonarchive.h"
#include "platform/system/kernel/signalhandler.h"
#include "remote/builder/componentbuilder.h"
#include "tests/support/pumpuntilquiet.h"

DEFINE_CLASS(TestRoot, RemoteComponent, "TestRoot");

MadeView gMadeView;

ObjectReference<Attributes> classData(const std::string& json) {
  auto list = ObjectReference<Attributes>::adopt(new Attributes);
  std::string text = json;
  auto stream = ObjectReference<MemoryStreamObject>::adopt(
      new MemoryStreamObject(text.data(), static_cast<int32_t>(text.size())));
  JsonArchive archive(stream.get());
  EXPECT_TRUE(archive.loadAttributes(CString(), *list.get())) << json;
  return list;
}

void pump() { pumpUntilQuiet(SignalHandler::instance()); }

bool TestRoot::paramChanged(IParameter* parameter) {
  if (parameter) sent.emplace_back(parameter->getName().str());
  return true;
}

ObjectReference<TestRoot> buildShipped(const char* templateName) {
  auto root = ObjectReference<TestRoot>::adopt(new TestRoot);
  // EXPECT rather than ASSERT, because a fatal check needs a function returning void; a root that
  // failed to build is still returned.
  EXPECT_TRUE(ComponentBuilder::buildFromTemplate(root.get(), templateName, &RemoteComponent::kClassInfo));
  EXPECT_EQ(root->initialize(nullptr), kResultOk);
  return root;
}

IParameter* paramOf(Component* component, const char* name) {
  IParameter* p = component ? component->getParams().lookup(CString(name)) : nullptr;
  EXPECT_TRUE(p) << name;
  return p;
}

double valueOf(IParameter* p) {
  Variant v;
  return p ? p->getValue(v).asDouble() : 0.0;
}

void setFromControl(IParameter* p, const Variant& value) {
  if (p) p->setValue(value, true);
}

// Keeps a plain pointer that the destructor uses to unsubscribe, so the subject must outlive the
// log.
SignalLog::SignalLog(Object& subject) : subject_(&subject) { subject.addObserver(asObserver()); }

SignalLog::~SignalLog() { subject_->removeObserver(asObserver()); }

void SignalLog::notify(ISubject*, IMessage& message) {
  std::string entry = message.getID().str();
  if (message.getArgCount() > 0) entry += ":" + std::to_string(message.getArg(0).asInt());
  heard.push_back(entry);
}

int SignalLog::count(const std::string& id) const {
  int n = 0;
  // The prefix must start the entry and include the colon: "gain" counts "gain" and "gain:3" but
  // not "gainRange:3".
  for (const std::string& entry : heard) n += entry == id || entry.rfind(id + ":", 0) == 0;
  return n;
}

IUnknown* recordView(IUnknown* source, const Rect&, int32_t style, int32_t variant) {
  gMadeView.source = source;
  gMadeView.style = style;
  gMadeView.variant = variant;
  ++gMadeView.calls;
  return (new Object)->asUnknown();
}
