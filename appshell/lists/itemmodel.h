#pragma once
// The framework's item model: the GUI library's item-model interface with
// neutral defaults (ItemModelDefaults, the attached item view lent: never
// retained), and the cell-drawing routines models and items paint their
// cells with. Its objects of items: see getItemObject.

#include "appshell/lists/itemmodeldefaults.h"
#include "core/object/object.h"
#include "core/text/string.h"

struct CommandMsg;

class ItemModel : public Object, public ItemModelDefaults {
  DECLARE_CLASS(ItemModel, Object)

 public:
  class BoxedEditInfo;

  ItemModel() = default;
  /// The copy shows in the same item view (not counted).
  ItemModel(const ItemModel& other) : Object(other), ItemModelDefaults(other) {}

  /// IItemModel::iid gives the item-model interface (retained); the rest as
  /// Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// objectOfItem(item).
  IUnknown* getItemObject(ItemIndex item) override { return objectOfItem(item); }
  /// The object an item names, retained for the caller: a kObject item's
  /// object itself, the object a kHolder item's holder (IObjectHolder)
  /// yields; null for a row, any other kind, a null object or a holder
  /// without that interface.
  static IUnknown* objectOfItem(const ItemIndex& item);
  /// Commands that reach the model through its view: none by default.
  virtual bool interpretCommand(const CommandMsg& command);

  // --- cell drawing ---
  /// The theme painter of the cell's view draws image into the cell with
  /// the style's icon option; a disabled item at opacity 0.4.
  static void drawIcon(const DrawInfo& info, IImage* image, bool enabled);
  /// A check box of the painter's size (metric 5). Alignment bit 0: at the
  /// cell's left edge, bit 1: at its right edge, in both cases vertically
  /// centred (top = cell top + height/2 - side/2, each half truncated);
  /// neither: centred both ways.
  static void drawCheckBox(const DrawInfo& info, bool checked, bool enabled, int32_t alignment);
  /// The text colour of a cell: the text brush's colour (opaque black when
  /// the brush is not solid); disabled in a selected row with alpha 0x7F;
  /// disabled elsewhere blended with the background (blendHalf).
  static uint32_t getTextColor(const DrawInfo& info, bool enabled);
  /// title shortened to the cell width, in the style font with extraStyle
  /// bits added, in getTextColor's colour, placed by alignment.
  static void drawTitle(const DrawInfo& info, const String& title, bool enabled, int32_t extraStyle, int32_t alignment);
  /// text wrapped into the cell (the port's text box) in the enabled text
  /// colour.
  static void drawText(const DrawInfo& info, const String& text, int32_t alignment);

  /// "doPopup" (parameter, BoxedEditInfo): the GUI library's parameter
  /// popup under the cell; a missing or wrong argument shows nothing. Both
  /// answer true. Other names as Object.
  bool invokeMethod(Variant& result, IMessage& message) override;
};
