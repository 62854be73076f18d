/*
 * Forwards formatting calls to a held formatter, both through IFormatter and by message.
 * invokeMethod calls the held formatter directly, not through print() or scan(), once it has
 * checked that there is one. It writes the result only after the formatter has run.
 */
#include "core/boxed/boxedformatter.h"

#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/kernel/isubject.h"

namespace {

const MethodRow kMethods[] = {
    {"print", "value", "string"},
    {"scan", "string", "value"},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// Static and never registered: the class is not created by name.
DEFINE_CLASS(Boxed::Formatter, Object, "Boxed::Formatter", .methods = kMethods);

namespace Boxed {

Formatter::Formatter(IFormatter* formatter) : formatter_(formatter) {}

Formatter::Formatter(const Formatter& other) : Object(other), IFormatter(), formatter_(other.formatter_) {}

tresult Formatter::queryInterface(const ::UID& iid, void** out) {
  return provideInterface<IFormatter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

int32_t Formatter::getFlags() const { return formatter_ ? formatter_->getFlags() : 0; }

bool Formatter::print(::String& text, const ::Variant& value) const {
  return formatter_ ? formatter_->print(text, value) : false;
}

bool Formatter::scan(::Variant& value, const ::String& text) const {
  return formatter_ ? formatter_->scan(value, text) : false;
}

const char* Formatter::getName() const { return formatter_ ? formatter_->getName() : ""; }

bool Formatter::invokeMethod(::Variant& result, IMessage& message) {
  bool isPrint = message.getID() == "print";
  bool isScan = !isPrint && message.getID() == "scan";
  // An empty box refuses even the names it knows, so the caller can tell this from a print that
  // gave an empty text.
  if ((!isPrint && !isScan) || !formatter_) return false;
  if (isPrint) {
    ::String text;
    // A failed print still counts as handled: the result is whatever text then holds, empty if the
    // formatter wrote nothing.
    formatter_->print(text, message.getArg(0));
    result = ::Variant(text);  // owns the text
  } else {
    ::Variant value;
    formatter_->scan(value, message.getArg(0).asString());
    result = value;
    result.share();  // owns whatever text or object was read
  }
  return true;
}

}  // namespace Boxed
