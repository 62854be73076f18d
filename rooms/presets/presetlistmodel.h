#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "appshell/lists/listviewmodel.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelocation.h"

class Attributes;
class Component;
class IImage;

/// The presets of one kind on disk and the list that shows them: one row
/// per file of the folder whose last extension is the list's extension
/// (case-sensitive), titled with the file name without that extension, in
/// the order the file system lists them. Every operation on a row rebuilds
/// its file name as the title, a dot and the extension, so dots inside a
/// name stay.
///
/// A preset file is one JSON document: the target component's storable
/// settings as the content filter lets them through, parameters by name and
/// each sub-component as a nested object under its name, and where it came
/// from: "__family", the name of the template the target was built from
/// ("Speaker" for the QV line, "DovrinSpeaker", "DovrinK7Speaker",
/// "GroupSettings"), and "__model", the target's "model" when it has one.
/// No setting is named with two underscores, so older readers skip both. A
/// file without "__family" is of an unknown family and loads anywhere.
///
/// The list is arranged for one family (setFamily): its presets and those
/// of unknown family first, then, under a disabled header row titled
/// kOtherFamiliesTitle, the presets of other families, each drawn with the
/// model (else the family) it was saved from. Writing replaces
/// the file whole (temporary file and rename); reading is bounded to
/// kMaxPresetBytes and to a document whose top level is an object, so a bad
/// file changes nothing of the target.
///
/// Naming: a preset name becomes a file name that stands alone in the
/// folder (IFileUtilities::makeLegalName: "/", "\" and the other characters
/// no desktop system takes become "_", a name cannot climb out of the
/// folder) cut to kMaxNameBytes, and is then made unique: a taken
/// "<name>.<extension>" becomes "<name> (<n>).<extension>" with the smallest
/// free n from 1 (IFileUtilities::makeUniqueName). An existing preset is
/// never overwritten.
///
/// The delete gesture: a click on the delete mark (column 1) of the
/// selected row that was also the row clicked last arms it (the mark shows
/// "deleteConfirmIcon", or the text "Delete"); the next such click removes
/// the file and rescans. Any change of the selection, a save or a load
/// disarms it.
///
/// Owns its rows, the content filter and the two images (each retained);
/// the last selected and last clicked rows are held counted, so a rescan
/// never leaves them dangling. GUI thread only.
class PresetListModel : public ListViewModel {
 public:
  /// The delete gesture's states.
  enum DeleteState : int32_t { kIdle = 0, kArmed = 1, kDeleting = 2 };
  /// Column widths: the name and the delete mark.
  static constexpr int32_t kNameWidth = 195;
  static constexpr int32_t kMarkWidth = 60;
  /// The largest preset file that is read.
  static constexpr int32_t kMaxPresetBytes = 4 << 20;
  /// The longest name (UTF-8 bytes) a preset file gets before its unique
  /// suffix and extension.
  static constexpr size_t kMaxNameBytes = 200;
  /// Where a preset file keeps its origin.
  static constexpr const char* kFamilyKey = "__family";
  static constexpr const char* kModelKey = "__model";
  /// The longest family or model text taken from a file (characters).
  static constexpr int32_t kMaxOriginLength = 64;
  /// The title of the header row above the other families' presets.
  static constexpr const char* kOtherFamiliesTitle = "Other speaker families";

  /// Two columns with empty headers: "title" (kNameWidth) and "delete"
  /// (kMarkWidth). No folder, no extension, no filter.
  PresetListModel();
  ~PresetListModel() override;

  /// The extension (without dot), the folder (a folder url) and the content
  /// filter (an IStorageFilter object, retained; null: every setting).
  void setup(const String& extension, const Url& folder, Object* filter);
  const String& getExtension() const { return extension_; }
  const Url& getFolder() const { return folder_; }
  /// The images of the delete mark (each retained; null: the texts "X" and
  /// "Delete" are drawn).
  void setImages(IImage* deleteIcon, IImage* deleteConfirmIcon);

  /// Fills the list from the folder and signals "changed". A folder that
  /// is missing or cannot be read gives an empty list. Each file is read
  /// for its origin; one that cannot be read counts as of unknown family.
  void rescan();
  /// The family the list is arranged for (empty: none, every preset in one
  /// section); a change rescans.
  void setFamily(const String& family);
  const String& getFamily() const { return family_; }
  /// The family and model row's preset was saved from (empty when the file
  /// does not say); false for the header row or no row.
  bool getOrigin(int32_t row, String& family, String& model) const;
  /// True for the row of a preset of another family than the list's.
  bool isOtherFamily(int32_t row) const;
  /// The header row above the other families' presets (lent), or null.
  ListViewItem* getOtherFamiliesHeader() const { return otherHeader_.get(); }
  /// Writes target's settings and origin (familyOf, its "model") as a new
  /// preset named name (made a legal and
  /// unique file name, see the class), creating the folder when missing,
  /// then rescans. Disarms the delete gesture. False (nothing written, no
  /// rescan) for an empty name or when the file cannot be made.
  [[nodiscard]] bool writePreset(Component& target, const String& name);
  /// Reads the preset file into target: every setting the filter accepts
  /// is set with update from the file; one the file lacks stays as it is. False, target untouched, when the file cannot
  /// be opened, is larger than kMaxPresetBytes or is no JSON object.
  [[nodiscard]] bool readPreset(Component& target, const Url& file) const;
  /// readPreset of a preset file's bytes (lent): false, target untouched,
  /// for more than kMaxPresetBytes, a document that is no JSON object or
  /// does not parse.
  [[nodiscard]] bool applyPreset(Component& target, const char* data, size_t size) const;
  /// Reads the preset file into out (empty before) without applying it:
  /// false, out to be dropped, as readPreset.
  [[nodiscard]] static bool readDocument(const Url& file, Attributes& out);
  /// readDocument of a preset file's bytes (lent).
  [[nodiscard]] static bool parseDocument(const char* data, size_t size, Attributes& out);
  /// Applies a document that readDocument or parseDocument gave (lent) to
  /// target, as readPreset does; true when the target took it.
  bool applyDocument(Component& target, const Attributes& document) const;
  /// The family and model a document says it was saved from: texts cut to
  /// kMaxOriginLength; empty when missing or not a text.
  static void getOrigin(const Attributes& document, String& family, String& model);
  /// The family a preset of target records: its template's name.
  static String familyOf(const Component& target);
  /// How many of target's settings that a preset holds (storable, let
  /// through by the content filter) document lacks, so that loading it
  /// leaves them as they are.
  int32_t countLacking(Component& target, const Attributes& document) const;

  /// The first selected row of the attached view when it is a preset row
  /// of this list (lent), else null (also for the header row).
  ListViewItem* getSelectedPreset() const;
  /// The file of the preset titled title: the folder, the title, a dot and
  /// the extension. False for an empty title or one that is no plain file
  /// name ("/", ".", "..").
  bool getPresetFile(const String& title, Url& out) const;
  /// True when name is saved as it is typed: not empty, at most
  /// kMaxNameBytes, and unchanged by the legal-name rule (see the class);
  /// otherwise false with why (a sentence for the user) saying what
  /// breaks the rule.
  static bool isLegalName(const String& name, String& why);
  /// The unique name (without extension) a new preset proposed as base
  /// would be saved under; "Preset" stands for an empty base. False when no
  /// free name is found.
  bool proposeName(const String& base, String& out) const;

  int32_t getDeleteState() const { return deleteState_; }
  void setDeleteState(int32_t state) { deleteState_ = state; }

  // --- ListViewModel ---
  /// Remembers the selected preset; a different one disarms the gesture.
  void onSelectionChanged() override;
  /// The delete gesture in column 1 (see the class); any other click only
  /// becomes the last clicked row and goes on to the list (not consumed).
  bool editCell(ItemIndex row, int32_t column, const EditInfo& info, const GuiEvent* event) override;
  /// The delete mark of the selected row; every other cell as the list.
  bool drawCell(ItemIndex row, int32_t column, const DrawInfo& info) override;

 private:
  /// The rows of the rescanned files, own family first (see the class).
  void arrange(const std::vector<ObjectReference<ListViewItem>>& rows);
  /// The file location of name + "." + extension in the folder.
  bool fileLocation(const std::string& name, FileLocation& out) const;
  bool removePreset(const String& title);

  String extension_;
  Url folder_;
  ObjectReference<Object> filter_;
  ObjectReference<IImage> deleteIcon_;
  ObjectReference<IImage> deleteConfirmIcon_;
  ObjectReference<ListViewItem> lastSelected_;
  ObjectReference<ListViewItem> lastClicked_;
  ObjectReference<ListViewItem> otherHeader_;
  String family_;
  int32_t deleteState_ = kIdle;
};
