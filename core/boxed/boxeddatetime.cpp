/*
 * Keeps a plain date record and offers it as an object to compare, script and store. equals,
 * compare and the "toSeconds" method share secondCount, so they agree with each other and ignore
 * milliseconds. Both property calls go through field(), while save and load turn the record to and
 * from a text under "time".
 */
#include "core/boxed/boxeddatetime.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/values/portabledatetime.h"
#include "core/values/variant.h"
#include "platform/system/kernel/isubject.h"

namespace {

const MethodRow kMethods[] = {
    {"toSeconds", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

}  // namespace

DEFINE_CLASS(Boxed::DateTime, Object, "Boxed::DateTime", .persistentName = "DateTime", .methods = kMethods);

namespace Boxed {

tresult DateTime::queryInterface(const ::UID& iid, void** out) {
  return provideInterface<IBoxedDateTime>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

int64_t DateTime::secondCount(const ::DateTime& v) {
  // Wrapping 32-bit arithmetic (in unsigned, where it is defined).
  auto u = [](int32_t x) { return static_cast<uint32_t>(x); };
  // Year 1, month 1 gives 12 + 1 - 13 = 0 months, so 0001/01/01 is day 1 and 0001/02/01 is day 32.
  // From 28 February (59) to 1 March (63) the count jumps by 4: it keeps valid dates in order but
  // does not measure true elapsed time.
  int32_t days = static_cast<int32_t>((u(v.year) * 12u + u(v.month) - 13u) * 31u + u(v.day));
  int32_t timeOfDay = static_cast<int32_t>(u(v.hour) * 3600u + u(v.minute) * 60u + u(v.second));
  return static_cast<int64_t>(days) * 86400 + timeOfDay;
}

bool DateTime::equals(const Object& other) const {
  if (other.canCast(&kClassInfo)) return secondCount(value_) == secondCount(static_cast<const DateTime&>(other).value_);
  return this == &other;
}

int32_t DateTime::compare(const Object& other) const {
  if (!other.canCast(&kClassInfo)) return Object::compare(other);
  int64_t mine = secondCount(value_);
  int64_t theirs = secondCount(static_cast<const DateTime&>(other).value_);
  // Compared rather than subtracted, as a 64-bit difference may not fit the int32_t result.
  return mine == theirs ? 0 : (mine < theirs ? -1 : 1);
}

// The answer points into value_, so setProperty changes the record through it; null means an
// unknown name.
int32_t* DateTime::field(const CString& name) {
  using Value = ::DateTime;  // the plain record, not this boxed class
  static const struct {
    const char* name;
    int32_t Value::*field;
  } kFields[] = {
      {"year", &::DateTime::year}, {"month", &::DateTime::month},   {"day", &::DateTime::day},
      {"hour", &::DateTime::hour}, {"minute", &::DateTime::minute}, {"second", &::DateTime::second},
      {"ms", &::DateTime::ms},
  };
  for (const auto& f : kFields)
    if (name == f.name) return &(value_.*f.field);
  return nullptr;
}

bool DateTime::getProperty(::Variant& value, const CString& name) {
  const int32_t* f = field(name);
  if (!f) return false;
  value = static_cast<int64_t>(*f);
  return true;
}

bool DateTime::setProperty(const CString& name, const ::Variant& value) {
  int32_t* f = field(name);
  if (!f) return false;
  *f = value.asInt();
  return true;
}

bool DateTime::invokeMethod(::Variant& result, IMessage& message) {
  if (!(message.getID() == "toSeconds")) return false;
  result = secondCount(value_);
  return true;
}

bool DateTime::load(const Storage& storage) {
  ::String text = storage.getAttributes().getString(CString("time"));
  if (text.isEmpty()) {
    // Differs from a default-constructed box, which holds 1900/01/01.
    value_ = ::DateTime{};
    return true;
  }
  // A damaged text is reported, not taken as a date silently.
  return scanPortableDateTime(value_, text);
}

bool DateTime::save(Storage& storage) const {
  storage.getAttributes().setString(CString("time"), formatPortableDateTime(value_));
  return true;
}

}  // namespace Boxed
