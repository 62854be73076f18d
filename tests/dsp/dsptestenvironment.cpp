// Every DSP test program registers the libraries first, in their order, and loads the shipped component model. Views
// draw with the default font (DejaVu Sans) and the styles the tests set.
#include <gtest/gtest.h>

#include "dsp/dsplibrary.h"
#include "remote/remotelibrary.h"

namespace {
class DspEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    DspLibrary::registerLibrary();
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DspEnvironment);
}  // namespace
