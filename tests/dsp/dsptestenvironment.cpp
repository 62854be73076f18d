// Every DSP test program registers the libraries first, in the order of the
// program entry, and loads the shipped component model. Views draw with the
// default font (DejaVu Sans) and the styles the tests set.
#include <gtest/gtest.h>

#include "appshell/appshelllibrary.h"
#include "core/corelibrary.h"
#include "dsp/dsplibrary.h"
#include "params/paramslibrary.h"
#include "persistence/persistencelibrary.h"
#include "platform/gui/guilibrary.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"

namespace {
class DspEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CoreLibrary::registerLibrary();
    ParamsLibrary::registerLibrary();
    PersistenceLibrary::registerLibrary();
    GuiLibrary::registerLibrary();
    AppShellLibrary::registerLibrary();
    RemoteLibrary::registerLibrary();
    DspLibrary::registerLibrary();
    ResourcesLibrary::registerLibrary();
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DspEnvironment);
}  // namespace
