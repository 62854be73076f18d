#pragma once

#include "simulator/core/params/paramdescriptor.h"

namespace Korvalis {
namespace Vemla {

// The fixed parameter tables of the simulated speaker. Every row is static
// data that lives for the whole program: parameters refer to their rows, and
// stored attribute names point at the row names without copying them.
struct SpeakerTables {
  using ParamDescriptor = Core::Portable::ParamDescriptor;

  static constexpr int kRootRows = 38;
  static constexpr int kChannelRows = 14;
  static constexpr int kLimiterRows = 2;
  static constexpr int kEqRows = 49;
  static constexpr int kNotchRows = 33;
  static constexpr int kGeqRows = 34;

  static const ParamDescriptor rootTable[kRootRows];        ///< the speaker root
  static const ParamDescriptor channelTable[kChannelRows];  ///< "line/ch1"
  static const ParamDescriptor limiterTable[kLimiterRows];  ///< "line/ch1/limit"
  static const ParamDescriptor eqTable[kEqRows];            ///< "line/ch1/eq"
  static const ParamDescriptor notchTable[kNotchRows];      ///< "line/ch1/notch"
  static const ParamDescriptor geqTable[kGeqRows];          ///< "line/ch1/geq"

  /// Ids of the two "ch1" parameters the speaker drives itself.
  static constexpr int kMuteId = 3;
  static constexpr int kMeterId = 8;
};

}  // namespace Vemla
}  // namespace Korvalis
