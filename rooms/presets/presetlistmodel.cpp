#include "rooms/presets/presetlistmodel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "appshell/lists/itemmodel.h"
#include "core/attributes/attributes.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/component.h"
#include "params/parameters/iparameter.h"
#include "persistence/archives/jsonarchive.h"
#include "platform/gui/iimage.h"
#include "platform/gui/items/icolumnlist.h"
#include "platform/gui/items/iitemview.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/files/ifileutilities.h"

namespace {

enum Column : int32_t { kNameColumn = 0, kMarkColumn = 1 };

/// An archive context that lends filter to the component's save or load.
ObjectReference<Attributes> filterContext(Object* filter) {
  auto context = makeObject<Attributes>();
  if (filter) context->setObject(CString("filter"), filter, IAttributeList::kShare);
  return context;
}

/// name cut to at most limit bytes at a UTF-8 character boundary.
void cutUtf8(std::string& name, size_t limit) {
  if (name.size() <= limit) return;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  name.resize(end);
}

/// name as a preset file is named after it: cut to the longest name, then
/// made a legal file name.
std::string legalForm(std::string name) {
  cutUtf8(name, PresetListModel::kMaxNameBytes);
  GetFileUtilities()->makeLegalName(name);
  return name;
}

/// A plain file name of one folder entry: not empty, no "/", not "." or "..".
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

/// The text of name in list when it is a text, cut to limit characters;
/// empty otherwise.
String originText(const Attributes& list, const char* name, int32_t limit) {
  Variant value;
  if (!list.getAttribute(value, CString(name)) || !value.isString()) return String();
  String text = value.asString();
  if (text.length() > limit) text.truncate(limit);
  return text;
}

/// The settings in saved (a target's preset, as writePreset would write it)
/// that document lacks: values by name, and every setting of a nested list
/// (a block) document lacks or holds as no list.
int32_t countMissing(const Attributes& saved, const Attributes* document) {
  int32_t missing = 0;
  CString name;
  Variant value;
  for (int32_t i = 0; i < saved.countAttributes(); ++i) {
    if (!saved.getAttributeName(name, i) || !saved.getAttributeValue(value, i)) continue;
    if (std::strncmp(name.str(), "__", 2) == 0) continue;  // no setting
    if (const Attributes* block = unknownCast<Attributes>(value.asObject())) {
      missing += countMissing(*block, document ? document->getAttributes(name) : nullptr);
    } else if (!document || !document->contains(name)) {
      ++missing;
    }
  }
  return missing;
}

/// True for a row of a preset saved from another family than family (none
/// is another family's while the list has no family, nor while the file
/// does not say).
bool belongsElsewhere(const ListViewItem& row, const String& family) {
  Variant origin;
  if (family.isEmpty() || !row.getDetail(origin, CString(PresetListModel::kFamilyKey))) return false;
  const String text = origin.asString();
  return !text.isEmpty() && text != family;
}

/// The first byte of the document that is not white space.
char firstSignificant(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (data[i] != ' ' && data[i] != '\t' && data[i] != '\r' && data[i] != '\n') return data[i];
  return '\0';
}

}  // namespace

PresetListModel::PresetListModel() {
  if (IColumnList* columns = getColumnList()) {
    columns->addColumn("title", "", kNameWidth);
    columns->addColumn("delete", "", kMarkWidth);
  }
}

PresetListModel::~PresetListModel() = default;

void PresetListModel::setup(const String& extension, const Url& folder, Object* filter) {
  extension_ = extension;
  folder_ = folder;
  filter_.assign(filter);
}

void PresetListModel::setImages(IImage* deleteIcon, IImage* deleteConfirmIcon) {
  deleteIcon_.assign(deleteIcon);
  deleteConfirmIcon_.assign(deleteConfirmIcon);
}

// --- the folder ------------------------------------------------------------------

bool PresetListModel::fileLocation(const std::string& name, FileLocation& out) const {
  const std::string extension = toUtf8(extension_);
  const std::string fileName = name + "." + extension;
  if (name.empty() || extension.empty() || !isPlainName(fileName)) return false;
  FileLocation location;
  Url::toLocation(folder_, location);
  if (!location.isFile() || location.path.empty()) return false;
  if (location.path.back() != '/') location.path += '/';
  location.path += fileName;
  location.folder = false;
  out = location;
  return true;
}

bool PresetListModel::getPresetFile(const String& title, Url& out) const {
  if (title.isEmpty()) return false;
  FileLocation location;
  if (!fileLocation(toUtf8(title), location)) return false;
  return Url::fromLocation(out, location);
}

void PresetListModel::rescan() {
  // The rows go: what the gesture remembered of them goes too.
  lastSelected_ = nullptr;
  lastClicked_ = nullptr;
  otherHeader_ = nullptr;
  removeAll();
  FileLocation location;
  Url::toLocation(folder_, location);
  auto entries = adoptReference(GetFileSystem()->newIterator(location, kIterateFiles));
  const std::string extension = toUtf8(extension_);
  std::string name;
  bool isFolder = false;
  String title;
  std::vector<ObjectReference<ListViewItem>> rows;
  while (entries && entries->next(name, isFolder)) {
    const size_t dot = name.rfind('.');
    if (isFolder || dot == std::string::npos || dot == 0 || name.compare(dot + 1, std::string::npos, extension) != 0)
      continue;
    // A name that is not UTF-8 could not be found again by its title.
    if (!fromUtf8(std::string_view(name).substr(0, dot), title)) continue;
    auto row = makeObject<ListViewItem>(title);
    Url file;
    auto document = makeObject<Attributes>();
    String family, model;
    if (getPresetFile(title, file) && readDocument(file, *document)) getOrigin(*document, family, model);
    row->getDetails().setString(CString(kFamilyKey), family);
    row->getDetails().setString(CString(kModelKey), model);
    rows.push_back(row);
  }
  arrange(rows);
  signalMessage("changed");
}

void PresetListModel::arrange(const std::vector<ObjectReference<ListViewItem>>& rows) {
  std::vector<ObjectReference<ListViewItem>> others;
  for (const ObjectReference<ListViewItem>& row : rows) {
    const ListViewItem* item = row.get();
    if (belongsElsewhere(*item, family_))
      others.push_back(row);
    else
      (void)addItem(row);
  }
  if (others.empty()) return;
  // The header is no preset: it cannot be chosen, loaded or deleted.
  otherHeader_ = makeObject<ListViewItem>(String(kOtherFamiliesTitle));
  otherHeader_->setEnabled(false);
  (void)addItem(otherHeader_);
  for (const ObjectReference<ListViewItem>& row : others) (void)addItem(row);
}

void PresetListModel::setFamily(const String& family) {
  if (family == family_) return;
  family_ = family;
  rescan();
}

bool PresetListModel::getOrigin(int32_t row, String& family, String& model) const {
  ListViewItem* item = getItem(row);
  if (!item || item == otherHeader_.get()) return false;
  Variant value;
  family = item->getDetail(value, CString(kFamilyKey)) ? value.asString() : String();
  model = item->getDetail(value, CString(kModelKey)) ? value.asString() : String();
  return true;
}

bool PresetListModel::isOtherFamily(int32_t row) const {
  const ListViewItem* item = getItem(row);
  return item && item != otherHeader_.get() && belongsElsewhere(*item, family_);
}

bool PresetListModel::proposeName(const String& base, String& out) const {
  const std::string name = legalForm(toUtf8(base.isEmpty() ? String("Preset") : base));
  FileLocation location;
  if (!fileLocation(name, location) || !GetFileUtilities()->makeUniqueName(*GetFileSystem(), location, false))
    return false;
  const std::string_view unique = location.name();
  return fromUtf8(unique.substr(0, unique.size() - extension_.length() - 1), out);
}

bool PresetListModel::isLegalName(const String& name, String& why) {
  const std::string typed = toUtf8(name);
  std::string reason;
  if (typed.find_first_not_of(' ') == std::string::npos) {
    reason = "A preset needs a name.";
  } else if (typed.size() > kMaxNameBytes) {
    reason = "A preset name can be at most " + std::to_string(kMaxNameBytes) + " bytes long.";
  } else if (legalForm(typed) != typed) {
    // The rule replaces characters no desktop system takes in a file name
    // by "_" and drops spaces and dots at the ends (a name of nothing else
    // becomes "_"): more "_" than typed means a character was replaced.
    const std::string legal = legalForm(typed);
    const bool badCharacter = typed.find_first_not_of(" .") != std::string::npos &&
                              std::count(legal.begin(), legal.end(), '_') > std::count(typed.begin(), typed.end(), '_');
    reason = badCharacter ? "A preset name cannot contain / \\ : * ? \" < > | or control characters."
                          : "A preset name cannot begin with a space or end with a space or a dot.";
  }
  why = String(reason.c_str(), TextEncoding::UTF8);
  return reason.empty();
}

// --- writing and reading -------------------------------------------------------------

String PresetListModel::familyOf(const Component& target) { return target.getName(); }

bool PresetListModel::writePreset(Component& target, const String& name) {
  deleteState_ = kIdle;
  String unique;
  if (name.isEmpty() || !proposeName(name, unique)) return false;
  FileLocation location;
  if (!fileLocation(toUtf8(unique), location)) return false;
  FileLocation folder;
  Url::toLocation(folder_, folder);
  if (!GetFileSystem()->fileExists(folder) && !GetFileSystem()->createFolder(folder)) return false;

  auto document = makeObject<MemoryStreamObject>();
  {
    JsonArchive archive(document.get());
    archive.setContext(filterContext(filter_.get()).get());
    // The origin first, so that it heads the file.
    auto list = makeObject<Attributes>();
    list->setString(CString(kFamilyKey), familyOf(target));
    Variant model;
    if (IParameter* p = target.findParameter(CString("model")); p && !p->getValue(model).asString().isEmpty())
      list->setString(CString(kModelKey), model.asString());
    Storage storage(*list, &archive);
    if (!target.save(storage) || !archive.saveAttributes(CString(), *list)) return false;
  }
  if (!FileReplacer::replace(location, document->getData(), static_cast<size_t>(document->getLength()))) return false;
  rescan();
  return true;
}

bool PresetListModel::readDocument(const Url& file, Attributes& out) {
  FileLocation location;
  Url::toLocation(file, location);
  auto stream = adoptReference(GetFileSystem()->openStream(location, kOpenRead));
  if (!stream) return false;
  // One byte more than the bound tells a file that is too large.
  std::vector<char> bytes;
  char chunk[16384];
  for (;;) {
    const int32_t n = stream->read(chunk, sizeof chunk);
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > static_cast<size_t>(kMaxPresetBytes)) return false;
  }
  return parseDocument(bytes.data(), bytes.size(), out);
}

bool PresetListModel::parseDocument(const char* data, size_t size, Attributes& out) {
  if (size > static_cast<size_t>(kMaxPresetBytes)) return false;
  // A preset is one object: any other document (an array, a number) would
  // reach the component as a list without settings and reset it all.
  if (firstSignificant(data, size) != '{') return false;
  auto memory = makeObject<MemoryStreamObject>(const_cast<char*>(data), static_cast<int32_t>(size));
  JsonArchive archive(memory.get());
  return archive.loadAttributes(CString(), out);
}

bool PresetListModel::applyDocument(Component& target, const Attributes& document) const {
  JsonArchive archive(nullptr);  // carries the filter to the component's load
  archive.setContext(filterContext(filter_.get()).get());
  Storage storage(const_cast<Attributes&>(document), &archive);
  return target.load(storage);
}

bool PresetListModel::readPreset(Component& target, const Url& file) const {
  auto document = makeObject<Attributes>();
  return readDocument(file, *document) && applyDocument(target, *document);
}

bool PresetListModel::applyPreset(Component& target, const char* data, size_t size) const {
  auto document = makeObject<Attributes>();
  // The component is not called when the document does not parse.
  return parseDocument(data, size, *document) && applyDocument(target, *document);
}

void PresetListModel::getOrigin(const Attributes& document, String& family, String& model) {
  family = originText(document, kFamilyKey, kMaxOriginLength);
  model = originText(document, kModelKey, kMaxOriginLength);
}

int32_t PresetListModel::countLacking(Component& target, const Attributes& document) const {
  // What the target's own preset would hold is what a load may set: each
  // of it the document lacks stays as it is.
  auto saved = makeObject<Attributes>();
  JsonArchive archive(nullptr);
  archive.setContext(filterContext(filter_.get()).get());
  Storage storage(*saved, &archive);
  if (!target.save(storage)) return 0;
  return countMissing(*saved, &document);
}

// --- the list --------------------------------------------------------------------------

ListViewItem* PresetListModel::getSelectedPreset() const {
  ListViewItem* selected = getFirstSelectedItem();
  return selected == otherHeader_.get() ? nullptr : selected;
}

void PresetListModel::onSelectionChanged() {
  ListViewItem* selected = getSelectedPreset();
  if (selected == lastSelected_.get()) return;
  lastSelected_.assign(selected);
  deleteState_ = kIdle;
}

bool PresetListModel::removePreset(const String& title) {
  FileLocation location;
  if (!fileLocation(toUtf8(title), location)) return false;
  return GetFileSystem()->removeFile(location, 0);
}

bool PresetListModel::editCell(ItemIndex row, int32_t column, const EditInfo& info, const GuiEvent* event) {
  ListViewItem* item = resolveItem(row);
  if (column != kMarkColumn || !item || item != getSelectedPreset() || item != lastClicked_.get()) {
    lastClicked_.assign(item);
    return ListViewModel::editCell(row, column, info, event);
  }
  if (deleteState_ == kIdle) {
    deleteState_ = kArmed;
    if (itemView) itemView->invalidateRow(row.row());
    return true;
  }
  deleteState_ = kDeleting;
  const String title = item->getTitle();  // the row goes with the rescan
  if (!title.isEmpty()) {
    (void)removePreset(title);  // a file already gone is gone all the same
    rescan();
  }
  deleteState_ = kIdle;
  return true;
}

bool PresetListModel::drawCell(ItemIndex row, int32_t column, const DrawInfo& info) {
  ListViewItem* item = resolveItem(row);
  String family, model;
  if (column == kNameColumn && isOtherFamily(row.row()) && getOrigin(row.row(), family, model)) {
    // Another family's preset says what it was saved from.
    String text = item->getTitle();
    text.append(String(" ("));
    text.append(model.isEmpty() ? family : model);
    text.append(String(")"));
    ItemModel::drawTitle(info, text, true, 0, kAlignLeft);
    return true;
  }
  if (column != kMarkColumn || !item || item != getSelectedPreset()) return ListViewModel::drawCell(row, column, info);
  const bool armed = deleteState_ == kArmed;
  IImage* image = armed ? deleteConfirmIcon_.get() : deleteIcon_.get();
  if (deleteIcon_ && image)
    ItemModel::drawIcon(info, image, true);
  else
    ItemModel::drawTitle(info, String(armed ? "Delete" : "X"), true, 0, kAlignLeft);
  return true;
}
