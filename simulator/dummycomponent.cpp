/*
 * Fills a component's parameters from a descriptor table, reserving room first; a failed reserve
 * skips creation and leaves complete false.
 */
#include "simulator/dummycomponent.h"

namespace Korvalis {
namespace Vemla {

DummyComponent::DummyComponent(const char* name, const Core::Portable::ParamDescriptor* table, int rows)
    : ServerComponent(name) {
  if (table && rows > 0) complete = getParameters().reserve(rows) && getParameters().createAll(table, rows);
}

DummyComponent::~DummyComponent() = default;

}  // namespace Vemla
}  // namespace Korvalis
