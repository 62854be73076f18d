/*
 * Moves a component's values through an intermediate attribute tree. Copying lets the component
 * save into the tree, then writes the tree to the text buffer; pasting parses the buffer into a
 * tree, checks its shape and only then loads the component. Both directions pass the filter in the
 * archive's context, and the buffer is the state they share.
 */
#include "remote/client/clipboarditem.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "persistence/archives/jsonarchive.h"
#include "remote/components/universalcomponent.h"

DEFINE_CLASS_ABSTRACT(ClipboardItem, Object, "ClipboardItem");

namespace {

/// The context of a copy or paste: "filter" = the item's filter.
ObjectReference<Attributes> contextWith(IUnknown* filter) {
  auto context = makeObject<Attributes>();
  if (auto object = queryReference<IObject>(filter))
    context->setObject(CString("filter"), object.get(), IAttributeList::kShare);
  return context;
}

/// Members of saved settings: numbers and texts, nested settings objects.
/// The JSON reader bounds the depth, so the recursion is bounded too.
bool isSettingsMembers(const Attributes& list) {
  for (int32_t i = 0, n = list.countAttributes(); i < n; ++i) {
    Variant value;
    if (!list.getAttributeValue(value, i)) return false;
    if (value.isNumeric() || value.isString()) continue;
    const Attributes* nested = unknownCast<Attributes>(value.asObject());
    // An empty nested object passes, as its loop never runs: {"a":{}} counts as settings, while {}
    // is refused by isSettings.
    if (!nested || !isSettingsMembers(*nested)) return false;
  }
  return true;
}

}  // namespace

bool ClipboardItem::isSettings(const Attributes& list) { return !list.isEmpty() && isSettingsMembers(list); }

ClipboardItem::ClipboardItem() : text_(makeObject<MemoryStreamObject>()) {}

ClipboardItem::~ClipboardItem() = default;

bool ClipboardItem::copyFromComponent(UniversalComponent& component) {
  auto context = contextWith(filter_.get());
  auto saved = makeObject<Attributes>();
  JsonArchive archive(text_.get());
  archive.setContext(context.get());
  bool ok;
  {
    Storage storage(*saved.get(), &archive);
    ok = component.save(storage);
  }
  // A failed save returns before the buffer is touched, so the previous copy survives it.
  if (!ok) return false;
  text_->seek(0, 0);
  if (!text_->setLength(0)) return false;
  return archive.saveAttributes(CString(), *saved.get());
}

bool ClipboardItem::pasteToComponent(UniversalComponent& component) {
  auto context = contextWith(filter_.get());
  // Checked before parsing, so an overlong text costs no parse; exactly 1048576 bytes is still
  // accepted.
  if (text_->getLength() > kMaxTextBytes) return false;
  auto pasted = makeObject<Attributes>();
  text_->seek(0, 0);
  JsonArchive archive(text_.get());
  archive.setContext(context.get());
  if (!archive.loadAttributes(CString(), *pasted.get()) || !isSettings(*pasted.get())) return false;
  Storage storage(*pasted.get(), &archive);
  return component.load(storage);
}
