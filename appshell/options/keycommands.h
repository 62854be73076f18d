#pragma once
// The framework's pieces around the GUI library's key assignments: the
// user's own key file, the key command editor and file selector, and the
// export of every assignment as a document for people to read.

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "platform/gui/services/ifileselector.h"
#include "platform/gui/services/ikeycommandeditor.h"

class IUrl;
class Url;
class IDocumentWriter;

/// The user's key file: "user." + the extension of the command table's key
/// file type, in the system folder 'Apps'. False (out untouched) when the
/// folder cannot be had.
[[nodiscard]] bool getUserKeyCommandsUrl(Url& out);
/// The command table saves its keys to the user's key file (replacing it
/// whole); false when that cannot be written.
bool saveUserKeyCommands();
/// The runtime root's title (its name when the title is empty), a space and
/// the translated "Keyboard Shortcuts".
String getKeyCommandsTitle();

/// Writes every key assignment of commandList (an ICommandCollection, lent;
/// null: no assignments) as a document titled title to location, replacing
/// the file whole. The location's extension chooses the document: that of
/// the HTML file type (kHtmlFileType) an HTML page with the export style
/// sheet, that of the text file type (kTextFileType) plain text, compared
/// without regard to case. Any other type, or a location that is not a
/// local file, is refused before anything is written: false, and a file
/// already there stays as it was. False too when the document cannot be
/// written (the old file stays).
bool exportKeyCommands(const String& title, const IUrl& location, IUnknown* commandList);
/// exportKeyCommands with getKeyCommandsTitle as title.
bool exportKeyCommandsAsHtml(const IUrl& location, IUnknown* commandList);
/// The content of the export: a level-1 heading with title, then for each
/// category of commandList (null: none) in its order a level-2 heading with
/// the category's title and a table of two columns, one row per command:
/// its title and its keys in display form, one per line. A category without
/// commands keeps its heading and an empty table. Answers whether every
/// part was taken by the writer.
bool writeKeyCommandTables(IDocumentWriter& writer, const String& title, IUnknown* commandList);

/// A new key command editor of the GUI library, or null.
[[nodiscard]] ObjectReference<IKeyCommandEditor> createKeyCommandEditor();
/// A new file selector of the GUI library, or null.
[[nodiscard]] ObjectReference<IFileSelector> createFileSelector();
