// Every speaker test program registers the libraries in the order of the
// program entry and loads the shipped component model, as the application
// does before it finds a speaker.
#include <gtest/gtest.h>

#include "appshell/appshelllibrary.h"
#include "core/corelibrary.h"
#include "dsp/dsplibrary.h"
#include "params/components/componentfactoryregistry.h"
#include "params/paramslibrary.h"
#include "persistence/persistencelibrary.h"
#include "platform/gui/guilibrary.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"
#include "speakers/speakerslibrary.h"

namespace {
class SpeakersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CoreLibrary::registerLibrary();
    ParamsLibrary::registerLibrary();
    PersistenceLibrary::registerLibrary();
    GuiLibrary::registerLibrary();
    AppShellLibrary::registerLibrary();
    RemoteLibrary::registerLibrary();
    DspLibrary::registerLibrary();
    SpeakersLibrary::registerLibrary();
    ResourcesLibrary::registerLibrary();
    (void)SpeakersLibrary::registerComponents(ComponentFactoryRegistry::instance());
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SpeakersEnvironment);
}  // namespace
