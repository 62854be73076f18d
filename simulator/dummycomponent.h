#pragma once

#include "simulator/servercomponent.h"

namespace Korvalis {
namespace Vemla {

/// A plain served component of the simulated speaker, made from a name and
/// a descriptor table (lent: static rows that outlive it).
class DummyComponent : public ZEL::ServerComponent {
 public:
  /// Builds one parameter per row. With a null table or no rows the
  /// component has no parameters. built() tells whether every row made
  /// its parameter.
  DummyComponent(const char* name, const Core::Portable::ParamDescriptor* table, int rows);
  ~DummyComponent() override;

  bool built() const { return complete; }

 private:
  bool complete = true;
};

}  // namespace Vemla
}  // namespace Korvalis
