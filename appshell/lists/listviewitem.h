#pragma once
// One row of a ListViewModel: a title, an icon and a second image, an
// enabled and a checked state, and named details that other columns show.
// Scripts read and write "title" and "icon" and read "details" (made empty
// on the first read).

#include "core/attributes/attributes.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "platform/gui/iimage.h"
#include "platform/gui/items/drawinfo.h"

class ListViewItem : public Object {
  DECLARE_CLASS(ListViewItem, Object)

 public:
  explicit ListViewItem(const String& title = String());
  /// Copies every field; icon, second image and details are shared (held
  /// once more).
  ListViewItem(const ListViewItem& other) = default;

  const String& getTitle() const { return title; }
  void setTitle(const String& text) { title = text; }
  bool isEnabled() const { return enabled; }
  void setEnabled(bool state) { enabled = state; }
  bool isChecked() const { return checked; }
  void setChecked(bool state) { checked = state; }
  /// The image is held (null clears it).
  void setIcon(IImage* image);
  IImage* getAuxImage() const { return auxImage.get(); }
  void setAuxImage(IImage* image);
  /// The details, made on first use; lent.
  Attributes& getDetails();

  // --- own operations ---
  /// The icon, lent.
  virtual IImage* getIcon() const { return icon.get(); }
  /// The detail named by columnId; false when there are no details or no
  /// such detail.
  virtual bool getDetail(Variant& out, const CString& columnId) const;
  /// Draws the detail of columnId: an image through the theme painter, any
  /// other value as its text (titles in the cell, shortened). False when the
  /// item has no such detail.
  virtual bool drawDetail(const DrawInfo& info, const CString& columnId, int32_t alignment);
  /// A further text: empty.
  virtual String getItemText() const { return String(); }
  /// Measures a detail that is not an object; false otherwise.
  virtual bool measureDetail(Rect& out, const CString& columnId, const Font& font) const;
  virtual bool queryCell(int32_t code, const CString& columnId) const { return (void)code, (void)columnId, false; }
  /// The item's scripting interface.
  virtual ObjectReference<IObject> getObject() { return ObjectReference<IObject>(static_cast<IObject*>(this)); }

  /// The title.
  bool toString(String& out, int32_t flags = 0) const override;
  /// Another item: the order of the titles; anything else: by address.
  int32_t compare(const Object& other) const override;

  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;

 protected:
  String title;
  ObjectReference<IImage> auxImage;
  bool enabled = true;
  bool checked = false;
  ObjectReference<IImage> icon;
  ObjectReference<Attributes> details;
};
