/*
 * Finds and saves the user's key file and exports the key assignments as an HTML or plain text
 * document. An export walks the command list by category, command and key binding, and sends
 * headings and table rows to a document writer. The document is completed in memory and replaces
 * the target file after every step has succeeded. Two small factories for the key command editor
 * and the file selector close the file.
 */
#include "appshell/options/keycommands.h"

#include <string>
#include <vector>

#include "appshell/views/guiobject.h"
#include "core/object/translatedstring.h"
#include "core/storage/memorystreamobject.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/urls/url.h"
#include "platform/gui/icommandcollection.h"
#include "platform/gui/icommandtable.h"
#include "platform/gui/keyformatter.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filereplacer.h"
#include "platform/text/idocumentwriter.h"
#include "platform/text/textcodec.h"

namespace {

const TranslatedString kKeyboardShortcuts("UserOption", "Keyboard Shortcuts");

constexpr char16_t kStyleSheet[] =
    u"body { color: #313131; font: 8pt \"Lucida Grande\", Lucida, Verdana, sans-serif; }"
    u"td { font: 8pt \"Lucida Grande\", Lucida, Verdana, sans-serif; width: 200px; vertical-align: top; "
    u"border-bottom: 1px solid #e9ebeb; }"
    u"h2 { font: bold 10pt \"Lucida Grande\", Lucida, Verdana, sans-serif; margin-bottom: 4; }";

// The queried reference is given back at once, so the result is valid while the container keeps
// the item. Null comes back for a null item or one without the interface, which lets callers skip
// foreign entries.
template <class I>
I* itemAs(IUnknown* item) {
  I* out = nullptr;
  if (item && item->queryInterface(I::iid, reinterpret_cast<void**>(&out)) == kResultOk) out->release();
  return out;  // lent: the container holds the item
}

// Case is ignored, so an extension in capitals still matches. A type that is not registered and a
// location without an extension match nothing.
bool hasExtensionOf(const String& extension, int32_t code) {
  FileTypeInfo type;
  if (!GetFileTypeRegistry()->getFileTypeByCode(code, type)) return false;
  return !extension.isEmpty() && extension.compare(String(type.extension.c_str()), kStringIgnoreCase) == 0;
}

// The keys of a command in display form, one per line.
std::u16string keysOf(ICommandItem& command) {
  std::u16string keys;
  for (int32_t i = 0, n = command.countItems(); i < n; ++i) {
    IKeyBinding* binding = itemAs<IKeyBinding>(command.getItem(i));
    if (!binding) continue;
    // The separator is added before every key but the first, and after the check for foreign
    // items, so skipped items leave no blank lines: two keys give one line break, one key gives
    // none.
    if (!keys.empty()) keys += u'\n';
    keys += KeyFormatter::toDisplayText(binding->getKey());
  }
  return keys;
}

}  // namespace

// The file is named "user." plus the extension of the command table's key file type, in the
// application's settings folder. out is assigned at the end, so it keeps its value on failure.
bool getUserKeyCommandsUrl(Url& out) {
  FileLocation folder;
  if (!GetSystem()->getLocation(SystemFolder::kApplicationSettings, folder)) return false;
  FileTypeInfo type;
  GetCommandTable()->getKeyFileType(type);
  Url url;
  if (!Url::fromLocation(url, folder)) return false;
  url.descend(String(("user." + type.extension).c_str(), TextEncoding::UTF8), UrlType::File);
  out = url;
  return true;
}

// Writes what the command table holds now; edits still pending in an editor must be applied first.
bool saveUserKeyCommands() {
  Url url;
  if (!getUserKeyCommandsUrl(url)) return false;
  FileLocation location;
  Url::toLocation(url, location);
  return GetCommandTable()->saveKeys(location);
}

String getKeyCommandsTitle() {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  String title = root.getTitle().isEmpty() ? root.getName() : root.getTitle();
  title.appendChars(u" ").append(kKeyboardShortcuts.getText());
  return title;
}

// A failed write does not stop the walk; the result tells whether all writes succeeded. A null
// list, or one that is no command collection, gives a document with the main heading alone.
bool writeKeyCommandTables(IDocumentWriter& writer, const String& title, IUnknown* commandList) {
  bool ok = writer.writeHeading(1, title.data()) == kResultOk;
  ICommandCollection* list = itemAs<ICommandCollection>(commandList);
  for (int32_t c = 0, count = list ? list->countItems() : 0; c < count; ++c) {
    ICommandCategory* category = itemAs<ICommandCategory>(list->getItem(c));
    if (!category) continue;
    // The call stands before "&& ok" on purpose: the other way round, one failure would skip all
    // later writes, including the endTable that belongs to a beginTable.
    ok = writer.writeHeading(2, category->getTitle()) == kResultOk && ok;
    ok = writer.beginTable(2) == kResultOk && ok;
    for (int32_t i = 0, n = category->countItems(); i < n; ++i) {
      ICommandItem* command = itemAs<ICommandItem>(category->getItem(i));
      if (!command) continue;
      std::u16string keys = keysOf(*command);
      // The cells are borrowed pointers, so keys must stay alive until writeRow returns.
      const char16_t* cells[2] = {command->getTitle(), keys.c_str()};
      ok = writer.writeRow(cells, 2) == kResultOk && ok;
    }
    ok = writer.endTable() == kResultOk && ok;
  }
  return ok;
}

bool exportKeyCommands(const String& title, const IUrl& location, IUnknown* commandList) {
  // The type decides before anything is written: a refused export leaves
  // whatever file is there untouched.
  String extension;
  location.getExtension(extension);
  bool html = hasExtensionOf(extension, kHtmlFileType);
  // The text type is looked up after HTML has been ruled out; past this line, html being false
  // means plain text.
  if (!html && !hasExtensionOf(extension, kTextFileType)) return false;
  FileLocation target;
  Url::toLocation(location, target);
  if (!target.isFile()) return false;

  auto writer = adoptReference(CreateDocumentWriter(html ? kHtmlDocumentWriterClassId : kPlainDocumentWriterClassId));
  auto document = makeObject<MemoryStreamObject>();
  if (!writer || writer->beginDocument(document.get(), TextEncoding::UTF8) != kResultOk) return false;
  bool ok = true;
  if (html) {
    // Unlike the table writer, this chain stops at the first failure, since an incomplete document
    // is discarded anyway. The elements are closed in reverse order, body before html.
    ok = writer->setStyleSheet(kStyleSheet) == kResultOk && writer->startElement("html") == kResultOk &&
         writer->writeTitle(title.data()) == kResultOk && writer->startElement("body") == kResultOk;
    ok = ok && writeKeyCommandTables(*writer, title, commandList);
    ok = ok && writer->endElement("body") == kResultOk && writer->endElement("html") == kResultOk;
  } else {
    ok = writeKeyCommandTables(*writer, title, commandList);
  }
  // finish must succeed before the memory stream is read, and on failure the target file has not
  // been touched yet.
  if (!ok || writer->finish() != kResultOk) return false;
  // Like every file the application writes, the export replaces its file
  // whole: a failure leaves the old one.
  return FileReplacer::replace(target, document->getData(), static_cast<size_t>(document->getLength()));
}

// The name promises HTML, but the location's extension still decides, as in exportKeyCommands.
bool exportKeyCommandsAsHtml(const IUrl& location, IUnknown* commandList) {
  return exportKeyCommands(getKeyCommandsTitle(), location, commandList);
}

// Callers must check the result, as they do for the file selector below: open keeps the page
// usable when there is no editor.
ObjectReference<IKeyCommandEditor> createKeyCommandEditor() {
  return createGuiObject<IKeyCommandEditor>(IKeyCommandEditor::kClassId);
}

ObjectReference<IFileSelector> createFileSelector() { return createGuiObject<IFileSelector>(IFileSelector::kClassId); }
