#include "core/boxed/boxedclasses.h"

#include "core/boxed/boxeddatetime.h"
#include "core/boxed/boxedmouseevent.h"
#include "core/boxed/boxedpoint.h"
#include "core/boxed/boxedrect.h"
#include "core/boxed/boxedstring.h"
#include "core/boxed/boxeduid.h"
#include "core/boxed/boxedvariant.h"
#include "core/object/classregistry.h"

// Boxed values travel in documents under their persistent names ("Point",
// "Rect", "UID", "Variant", "String" (the texts of a string list),
// "DateTime") and are made by scripts by name, so their readers find them
// here.
void BoxedClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Boxed::Point::kClassInfo);
  registry.registerClass(Boxed::Rect::kClassInfo);
  registry.registerClass(Boxed::MouseEvent::kClassInfo);
  registry.registerClass(Boxed::UID::kClassInfo);
  registry.registerClass(Boxed::Variant::kClassInfo);
  registry.registerClass(Boxed::String::kClassInfo);
  registry.registerClass(Boxed::DateTime::kClassInfo);
}
