#include "tests/remote/remotetestsupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "params/components/componentfactoryregistry.h"
#include "persistence/urls/url.h"
#include "platform/gui/guilibrary.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/systemlibrary.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"
#include "tests/support/pumpuntilquiet.h"
#include "tests/support/testhome.h"

DEFINE_CLASS(ProductComponent, RemoteComponent, "ProductComponent");

const char* const kProductClasses[] = {"XOverComponent",         "LimiterComponent",      "DovrinEqComponent",
                                       "DovrinGroupEqComponent", "DynamicsComponent",     "InputComponent",
                                       "OutputComponent",        "MultiLimiterComponent", "VemlaEqComponent",
                                       "EqCompositeComponent",   "EQComponent",           "FirmwareUpdateComponent"};
// The header's extern declarations give this and the array external linkage; a const at namespace
// scope would otherwise be private to this source.
const int kProductClassCount = static_cast<int>(sizeof kProductClasses / sizeof kProductClasses[0]);

namespace {

// Created on the first call and the same folder from then on.
const std::string& testFolder() {
  static const std::string folder = makeTestHome("dovrin-remote");
  return folder;
}

// One factory serves all twelve names; the name it was asked for is kept, so a test can tell the
// products apart.
Object* makeProduct(const CString& name, IUnknown*, int32_t) {
  auto* made = new ProductComponent;
  made->className = name.str();
  return made;
}

class RemoteEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    testFolder();
    RemoteLibrary::registerLibrary();
    ResourcesLibrary::registerLibrary();
    GuiLibrary::registerLibrary();
    for (int i = 0; i < kProductClassCount; ++i)
      (void)ComponentFactoryRegistry::instance()->addFactory(CString(kProductClasses[i]), &makeProduct);
    // Comes after the factories are entered, so the product names are known by the time the model
    // is loaded.
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
  void TearDown() override {
    // Pending messages are delivered while the folder still exists. The error code keeps a failed
    // removal from throwing.
    pump();
    std::error_code ec;
    std::filesystem::remove_all(testFolder(), ec);
  }
};
// Runs during static initialisation, before the tests start; googletest owns and deletes the
// environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RemoteEnvironment);

void collect(int, const void*, const char* line, void* context) {
  // A null line must be skipped: a std::string cannot be made from it.
  if (line) static_cast<DebugLog*>(context)->lines.emplace_back(line);
}

}  // namespace

void pump() { pumpUntilQuiet(SignalHandler::instance()); }

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Url fileUrl(const std::string& path) {
  Url url;
  (void)url.fromPosixPath(path.c_str(), 1);
  return url;
}

void ProductComponent::setClassData(const Attributes& data) {
  ++classDataCalls;
  // The names are those of the latest call, while the counter adds up over all calls.
  classDataNames.clear();
  CString name;
  for (int32_t i = 0; i < data.countAttributes(); ++i)
    if (data.getAttributeName(name, i)) classDataNames.emplace_back(name.str());
}

std::string modelPath(const std::string& name) { return testFolder() + "/models/" + name; }

std::string writeModelFile(const std::string& name, const std::string& content) {
  std::string path = modelPath(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the content is written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

ObjectReference<ComponentModel> loadModel(const std::string& name, const std::string& xml, bool* ok) {
  std::string path = writeModelFile(name, xml);
  auto model = ObjectReference<ComponentModel>::adopt(new ComponentModel);
  Url url;
  url.fromPosixPath(path.c_str(), UrlType::File);
  bool loaded = model->load(url);
  if (ok) *ok = loaded;
  // The model is returned after a failed load too; ok is what tells the difference.
  return model;
}

std::string modelText(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<zel:ComponentModel xmlns:zel=\"urn:dovrin:component-model\" "
         "xmlns:xi=\"http://www.w3.org/2001/XInclude\" namespace=\"Test\">\n" +
         body + "\n</zel:ComponentModel>\n";
}

DebugLog::DebugLog() { SetDebugOutputHandler(&collect, this); }
// The handler holds this log's address, so it is cleared before lines is destroyed.
DebugLog::~DebugLog() { SetDebugOutputHandler(nullptr, nullptr); }

bool DebugLog::contains(const std::string& part) const {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

ObjectReference<RemoteComponent> makeRoot() { return ObjectReference<RemoteComponent>::adopt(new RemoteComponent); }

Component* childAt(Component* root, const char* path) {
  if (!root) return nullptr;
  IObjectNode* node = root->findByPath(String(path));
  return unknownCast<Component>(node);
}
