#pragma once

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"

class Attributes;
class UniversalComponent;

/// Copies a component's values to a text buffer (JSON) and pastes them back,
/// through the item's filter, which decides what is copied and pasted (the
/// "filter" of the load and save, see UniversalComponent). Subclasses give
/// it the filter of their kind of component.
///
/// Owns its filter (one reference) and its text buffer. GUI thread only.
class ClipboardItem : public Object {
  DECLARE_CLASS_ABSTRACT(ClipboardItem, Object)
 public:
  ClipboardItem();
  ~ClipboardItem() override;

  /// The filter (retained; null: everything is copied and pasted).
  void setFilter(IUnknown* filter) { filter_.assign(filter); }
  IUnknown* getFilter() const { return filter_.get(); }
  /// The JSON text of the copied values (lent).
  MemoryStreamObject& getTextBuffer() { return *text_.get(); }

  /// Saves component through the filter and writes what it saved to the
  /// text buffer as a JSON object, replacing what it held. False when the
  /// save or the writing fails.
  bool copyFromComponent(UniversalComponent& component);
  /// Reads the text buffer as JSON and, when it is a copy of component
  /// settings, loads component from it through the filter (the load's
  /// answer). The text may come from anywhere (another program may have
  /// put it on the clipboard), and loading resets every setting it lacks,
  /// so it is refused whole, the component left as it was and false
  /// answered, when it is longer than kMaxTextBytes, does not parse (or is
  /// beyond the JSON reader's bounds), or is not settings: a non-empty
  /// object whose members are numbers, texts or objects of the same kind.
  bool pasteToComponent(UniversalComponent& component);

  /// The longest text pasteToComponent reads (bytes). A speaker's settings
  /// take a few kilobytes.
  static constexpr int32_t kMaxTextBytes = 1 << 20;
  /// Whether list has the shape of saved component settings (see
  /// pasteToComponent); list is lent.
  static bool isSettings(const Attributes& list);

 private:
  ObjectReference<IUnknown> filter_;
  ObjectReference<MemoryStreamObject> text_;
};
