// Every room test program registers the libraries first, in the order of the
// program entry, and loads the shipped component model (the group settings
// and the speakers are built from it).
#include <gtest/gtest.h>

#include <memory>

#include "appshell/appshelllibrary.h"
#include "core/corelibrary.h"
#include "dsp/dsplibrary.h"
#include "params/paramslibrary.h"
#include "persistence/persistencelibrary.h"
#include "platform/gui/guilibrary.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"
#include "rooms/roomslibrary.h"
#include "speakers/speakerslibrary.h"
#include "tests/support/testhome.h"

namespace {
class RoomsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<TestHome>("rooms-tests");
    CoreLibrary::registerLibrary();
    ParamsLibrary::registerLibrary();
    PersistenceLibrary::registerLibrary();
    GuiLibrary::registerLibrary();
    AppShellLibrary::registerLibrary();
    RemoteLibrary::registerLibrary();
    DspLibrary::registerLibrary();
    SpeakersLibrary::registerLibrary();
    RoomsLibrary::registerLibrary();
    ResourcesLibrary::registerLibrary();
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<TestHome> home_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RoomsEnvironment);
}  // namespace
