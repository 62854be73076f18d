/*
 * Adds the class records of the boxed value types to a registry in one call.
 */
#include "core/boxedclasses.h"

#include "core/boxeddatetime.h"
#include "core/boxedmouseevent.h"
#include "core/boxedpoint.h"
#include "core/boxedrect.h"
#include "core/boxedstring.h"
#include "core/boxeduid.h"
#include "core/boxedvariant.h"
#include "core/classregistry.h"

// A new box class needs its own line here, or this call leaves the registry without it.
void BoxedClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Boxed::Point::kClassInfo);
  registry.registerClass(Boxed::Rect::kClassInfo);
  registry.registerClass(Boxed::MouseEvent::kClassInfo);
  registry.registerClass(Boxed::UID::kClassInfo);
  registry.registerClass(Boxed::Variant::kClassInfo);
  registry.registerClass(Boxed::String::kClassInfo);
  registry.registerClass(Boxed::DateTime::kClassInfo);
}
