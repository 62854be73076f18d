#pragma once

#include "simulator/core/threads/deletablelist.h"
#include "simulator/serverrootcomponent.h"

namespace Core {
namespace Portable {
class Parameter;
}
}  // namespace Core

namespace Korvalis {
namespace Vemla {

/// The one simulated speaker: a served root whose tree is built from the
/// fixed tables of SpeakerTables:
///
///   (root)               38 parameters
///   line                 none
///   line/ch1             14 parameters
///   line/ch1/limit       2
///   line/ch1/eq          49
///   line/ch1/notch       33
///   line/ch1/geq         34
///
/// While a client is subscribed, every idle pass makes up a meter level,
/// sets "meter" of "ch1" to it and sends it in a meter packet. Owns its
/// tree and its client records.
class SpeakerComponent : public ZEL::ServerRootComponent, public Core::Portable::Deletable {
 public:
  SpeakerComponent();
  /// Clears the process-wide instance when it is this one.
  ~SpeakerComponent() override;

  /// The process-wide speaker, created on first use and entered in the
  /// process's deletable list, which deletes it at exit (or
  /// destroyInstance does). Null only when it cannot be created.
  static SpeakerComponent* instance();
  /// Deletes the process-wide speaker, if there is one.
  static void destroyInstance();

  /// True when every table built all its parameters and both "ch1"
  /// parameters the speaker drives were found.
  bool built() const { return complete; }

  /// The meter generator, then the time-out check and the children's idle.
  void idle() override;
  /// Edits (kind 2) are ignored; everything else as for any served component.
  void paramChanged(Core::Portable::Parameter* parameter, int kind) override;

  /// The next simulated level: 0 while muted, else a random level from 0
  /// to 0.1 (15 random bits).
  float nextLevel() const;

  Core::Portable::Parameter* getMuteParam() const { return muteParam; }
  Core::Portable::Parameter* getMeterParam() const { return meterParam; }

 private:
  void generateMeter();

  Core::Portable::Parameter* muteParam = nullptr;   // lent by "ch1"
  Core::Portable::Parameter* meterParam = nullptr;  // lent by "ch1"
  bool complete = true;
};

}  // namespace Vemla
}  // namespace Korvalis
