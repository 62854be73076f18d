/*
 * Builds the nested structure of a component tree depth first: values of public parameters go
 * under "values", the structures of children under "children". The answer says whether anything
 * was written, and the recursion uses it to leave out empty branches. ComponentStructureReader
 * looks up the same two keys when it applies a structure.
 */
#include "remote/client/componentstructurewriter.h"

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "remote/client/paramwireaccess.h"
#include "remote/components/devicedefault.h"
#include "remote/components/remotecomponent.h"

bool ComponentStructureWriter::write(RemoteComponent& component, Attributes& structure) {
  auto values = makeObject<Attributes>();
  for (int32_t i = 0; i < component.countParameters(); ++i) {
    IParameter* p = component.getParameterAt(i);
    if (!p || !p->hasFlag(ParamFlags::kPublic)) continue;
    if (DeviceDefault::isEmptyList(p)) continue;  // no entry to name
    const CString& name = p->getName();
    switch (p->getType()) {
      case ParamType::kColor:
        // Stored as an integer because the reader takes a colour through asInt64, not as a float
        // position.
        values->setInt64(name, ParamWireAccess::getColor(p));
        break;
      case ParamType::kString: {
        String text;
        p->toString(text);
        values->setString(name, text);
        break;
      }
      default:
        // Lists land here too: their position depends on the entries, which are not written along.
        values->setAttribute(name, Variant(ParamWireAccess::getDisplayPosition(p)), IAttributeList::kNone);
        break;
    }
  }
  const bool hasValues = !values->isEmpty();
  if (hasValues) structure.setObject(CString("values"), values.get(), IAttributeList::kShare);

  auto children = makeObject<Attributes>();
  for (int32_t i = 0; i < component.countChildren(); ++i) {
    ObjectNode* node = component.getChild(i);
    if (!node || !node->canCast(&RemoteComponent::kClassInfo)) continue;
    auto child = makeObject<Attributes>();
    // A child without values of its own is kept when a grandchild has one, since hasChildren alone
    // makes the answer true.
    if (write(*static_cast<RemoteComponent*>(node), *child.get()))
      children->setObject(CString(node->getName(), TextEncoding::ASCII), child.get(), IAttributeList::kShare);
  }
  const bool hasChildren = !children->isEmpty();
  if (hasChildren) structure.setObject(CString("children"), children.get(), IAttributeList::kShare);
  return hasValues || hasChildren;
}
