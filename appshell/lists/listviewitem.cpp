/*
 * Holds the data of one list row and draws or measures its details. A detail is looked up by
 * column id in an attribute set that getDetails makes on its first call; getDetail does not make
 * it. An image detail is painted as an icon, another value as text, both in the disabled look when
 * the item is disabled.
 */
#include "appshell/lists/listviewitem.h"

#include <utility>

#include "appshell/lists/itemmodel.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/iimage.h"

DEFINE_CLASS(ListViewItem, Object, "ListViewItem");

namespace {

// The text of a detail value: an object's own text form, a plain value's text.
String textOf(const Variant& value) {
  String text;
  if (value.isObject()) {
    // An object that is no Object leaves the text empty, and drawDetail then paints nothing.
    if (Object* o = unknownCast<Object>(value.asObject())) o->toString(text);
  } else {
    value.toString(text);
  }
  return text;
}

}  // namespace

ListViewItem::ListViewItem(const String& title) : title(title) {}

void ListViewItem::setIcon(IImage* image) { icon.assign(image); }

void ListViewItem::setAuxImage(IImage* image) { auxImage.assign(image); }

Attributes& ListViewItem::getDetails() {
  if (!details) details = makeObject<Attributes>();
  return *details;
}

bool ListViewItem::getDetail(Variant& out, const CString& columnId) const {
  return details && details->getAttribute(out, columnId);
}

bool ListViewItem::drawDetail(const DrawInfo& info, const CString& columnId, int32_t alignment) {
  Variant value;
  if (!getDetail(value, columnId)) return false;
  // Images are tried first, since textOf would treat them as objects with a text form.
  if (auto image = queryReference<IImage>(value.asObject())) {
    ItemModel::drawIcon(info, image.get(), enabled);
    return true;
  }
  String text = textOf(value);
  if (!text.isEmpty()) ItemModel::drawTitle(info, text, enabled, 0, alignment);
  return true;
}

bool ListViewItem::measureDetail(Rect& out, const CString& columnId, const Font& font) const {
  Variant value;
  // Objects are refused, images and those with a text form alike, so just plain values are
  // measured.
  if (!getDetail(value, columnId) || value.isObject()) return false;
  String text;
  value.toString(text);
  GetGraphicsHelper()->measureText(out, toUtf8(text), font);
  return true;
}

bool ListViewItem::toString(String& out, int32_t) const {
  out = title;
  return true;
}

int32_t ListViewItem::compare(const Object& other) const {
  // The cast needs the class test before it, as other may be any Object.
  if (other.canCast(&ListViewItem::kClassInfo)) return title.compare(static_cast<const ListViewItem&>(other).title);
  if (&other == this) return 0;
  return &other < this ? 1 : -1;
}

bool ListViewItem::getProperty(Variant& value, const CString& name) {
  if (name == "title") {
    value = Variant(title);
    return true;
  }
  if (name == "icon") {
    // getIcon is virtual, so scripts see the icon a derived item chooses.
    value.setObject(getIcon());
    value.share();
    return true;
  }
  if (name == "details") {
    value.setObject(static_cast<IObject*>(&getDetails()));
    value.share();
    return true;
  }
  return Object::getProperty(value, name);
}

bool ListViewItem::setProperty(const CString& name, const Variant& value) {
  if (name == "title") {
    String text;
    value.toString(text);
    title = text;
    return true;
  }
  if (name == "icon") {
    // A value that holds no image yields null and so clears the icon. The temporary reference
    // lasts until setIcon has returned.
    setIcon(queryReference<IImage>(value.asObject()).get());
    return true;
  }
  return Object::setProperty(name, value);
}
