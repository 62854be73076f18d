#pragma once
// Helpers for tests of item and list models: an item view held for the
// test, a recorder of the messages a model signals, and a recording port
// for cells.

#include <string>
#include <vector>

#include "appshell/lists/listviewmodel.h"
#include "appshell/views/usercontrol.h"
#include "core/signals/message.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicsrecording.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/views/nativeview.h"

/// An item view on its native view; the test holds the native view.
struct HeldItemView {
  ItemView* view = ItemView::create(Rect{0, 0, 200, 400}, 20);
  ~HeldItemView() { view->getNativeView()->release(); }
  HeldItemView() = default;
  HeldItemView(const HeldItemView&) = delete;
  ItemView* operator->() const { return view; }
};

/// Records the ids (and the first argument's text, when any) of the
/// messages a subject signals.
class MessageRecorder : public Object {
 public:
  explicit MessageRecorder(Object& subject) : subject_(subject) { subject.addObserver(asObserver()); }
  ~MessageRecorder() override { subject_.removeObserver(asObserver()); }
  void notify(ISubject*, IMessage& message) override {
    ids.push_back(message.getID().str());
    args.push_back(message.getArgCount() ? message.getArg(0) : Variant());
    args.back().share();
  }
  int count(const char* id) const {
    int n = 0;
    for (const std::string& i : ids) n += i == id;
    return n;
  }
  std::vector<std::string> ids;
  std::vector<Variant> args;

 private:
  Object& subject_;
};

/// A recording port and what it recorded.
struct CellRecording {
  IGraphicsRecording* recording = GetGraphicsHelper()->createRecording();
  IGraphics* graphics = GetGraphicsHelper()->createRecordingGraphics(recording);
  ~CellRecording() {
    graphics->release();
    recording->release();
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < recording->countCalls(); ++i) out.emplace_back(recording->getCall(i));
    return out;
  }
};

/// A model with items titled by titles (in order).
inline void fill(ListViewModel& model, const std::vector<const char*>& titles) {
  for (const char* t : titles) (void)model.addItem(makeObject<ListViewItem>(String(t)));
}

inline std::string titleAt(ListViewModel& model, int32_t row) {
  ListViewItem* item = model.getItem(row);
  if (!item) return "<none>";
  char buffer[256];
  item->getTitle().toCString(TextEncoding::UTF8, buffer, sizeof buffer);
  return buffer;
}
