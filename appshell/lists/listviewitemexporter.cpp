#include "appshell/lists/listviewitemexporter.h"

#include "appshell/lists/listviewitem.h"
#include "core/containers/iinterfacelist.h"
#include "core/storage/memorystreamobject.h"

namespace {

// Each ListViewItem of data (a collection) in order, until visit answers
// false; false when data is not a collection.
template <class Visit>
bool forEachItem(IUnknown* data, Visit visit) {
  auto list = queryReference<IInterfaceList>(data);
  if (!list) return false;
  if (auto it = adoptReference(list->newIterator())) {
    while (!it->done()) {
      if (ListViewItem* item = unknownCast<ListViewItem>(it->nextObject()))
        if (!visit(*item)) break;
    }
  }
  return true;
}

}  // namespace

ListViewItemExporter& ListViewItemExporter::instance() {
  // Lives until the process ends: the clipboard may still ask it then.
  static ListViewItemExporter* exporter = new ListViewItemExporter;
  return *exporter;
}

bool ListViewItemExporter::initialize() {
  Clipboard::instance().registerExporter(&instance());
  return true;
}

void ListViewItemExporter::terminate() { Clipboard::instance().unregisterExporter(&instance()); }

tresult ListViewItemExporter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IClipboardExporter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool ListViewItemExporter::canExport(const UID& format, IUnknown* data) {
  if (format != kTextFormat) return false;
  bool exportable = false;
  forEachItem(data, [&exportable](ListViewItem& item) {
    exportable = !item.getTitle().isEmpty();
    return false;  // only the first item decides
  });
  return exportable;
}

IStream* ListViewItemExporter::exportData(const UID& format, IUnknown* data) {
  if (format != kTextFormat) return nullptr;
  auto stream = makeObject<MemoryStreamObject>();
  bool first = true;
  auto writeUnit = [&stream](char16_t c) {
    uint8_t bytes[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
    stream->write(bytes, 2);
  };
  bool isCollection = forEachItem(data, [&](ListViewItem& item) {
    const String& title = item.getTitle();
    if (title.isEmpty()) return true;
    if (!first) writeUnit(u'\n');
    first = false;
    for (int32_t i = 0; i < title.length(); ++i) writeUnit(title.charAt(i));
    return true;
  });
  // The clipboard's interface hands the stream over as a raw reference.
  return isCollection ? static_cast<IStream*>(stream.detach()) : nullptr;
}
