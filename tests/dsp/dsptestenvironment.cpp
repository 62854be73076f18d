// Every DSP test program registers the libraries first, in the order of the
// program entry.
#include <gtest/gtest.h>

#include "core/corelibrary.h"
#include "dsp/dsplibrary.h"
#include "params/paramslibrary.h"
#include "persistence/persistencelibrary.h"

namespace {
class DspEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CoreLibrary::registerLibrary();
    ParamsLibrary::registerLibrary();
    PersistenceLibrary::registerLibrary();
    DspLibrary::registerLibrary();
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DspEnvironment);
}  // namespace
