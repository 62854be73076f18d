/*
 * Shows a speaker's firmware update beside the list of packages and turns mouse presses into
 * parameter writes on the update block. The page keeps no copy of the update's state: the
 * constructor observes the block, its parameters, the version and the package list, notify()
 * invalidates on their messages, and draw() reads everything afresh. draw() and onMouseDown()
 * share the same rectangles and must agree on what each button means in each state. forget()
 * undoes the constructor's subscriptions.
 */
#include "program/forms/firmwarepageview.h"

#include <algorithm>
#include <vector>

#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "persistence/urls/url.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/views/boxlayout.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/inativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/formstyle.h"
#include "speakers/firmware/dfuinspector.h"
#include "speakers/firmware/dfupackagelistmodel.h"
#include "speakers/firmware/firmwareupdatecomponent.h"

DEFINE_CLASS(FirmwarePageView, UserControl, "FirmwarePageView");

namespace {

using Block = FirmwareUpdateComponent;

// The list is looked up at each use instead of being stored, since it goes when the inspector
// goes. The result is null while there is no inspector.
DFUPackageListModel* packages() {
  DFUInspector* inspector = DFUInspector::peekInstance();
  return inspector ? &inspector->getList() : nullptr;
}

/// The two buttons of the update on a page with client, right of the
/// package list and 12 pixels apart.
std::vector<Rect> buttons(const Rect& client) {
  // On a page 400 high the buttons reach from 360 to 388, level with the refresh button.
  const Rect line{FirmwarePageView::kListWidth + 36, client.bottom - 40, client.right - 16, client.bottom - 12};
  return BoxLayout::row(12).place(line, {BoxLayout::fixed(150), BoxLayout::fixed(150)});
}

}  // namespace

FirmwarePageView::FirmwarePageView() = default;

FirmwarePageView::FirmwarePageView(const Rect& bounds, FirmwareUpdateComponent* block, const std::string& head,
                                   IParameter* version)
    : UserControl(bounds, StyleFlags{}, String(head.c_str(), TextEncoding::UTF8)),
      block_(block),
      version_(version),
      head_(head) {
  if (block_) {
    block_->addObserver(asObserver());
    // These are the values that draw() and stateLines() show. Parameters the block lacks are
    // skipped, and observed_ records the ones found so that forget() can unsubscribe from exactly
    // those.
    for (int32_t tag : {Block::kUpdateState, Block::kTitle, Block::kMessage1, Block::kMessage2, Block::kProgress})
      if (IParameter* p = block_->findParameterByTag(tag)) {
        observed_.emplace_back(p);
        addObserverOf(p, asObserver());
      }
  }
  if (version_) addObserverOf(version_.get(), asObserver());
  Url folder;
  char path[1024];
  // folder_ stays empty when there is no folder or its path cannot be converted; it is used only
  // in the hint shown when the list has no packages.
  if (DFUInspector::getDFUFolder(folder) && folder.toPosixPath(path, static_cast<int32_t>(sizeof path))) folder_ = path;
  if (DFUPackageListModel* list = packages()) {
    list->addObserver(asObserver());
    // The list keeps its selection in the view it is shown in.
    list_ = ItemView::create(Rect{0, 0, kListWidth, 200}, kRowHeight);
    if (list_) {
      // The view is kept for its selection: draw() paints the rows itself, and onMouseDown()
      // passes a pressed row on through selectRow().
      listView_ = adoptReference(list_->getNativeView());
      list_->setModel(list);
    }
  }
}

FirmwarePageView::FirmwarePageView(const FirmwarePageView& other) : UserControl(other) {}

FirmwarePageView::~FirmwarePageView() { forget(); }

void FirmwarePageView::forget() {
  if (list_) {
    // The model is detached while listView_ still holds the native view; that reference is given
    // up last.
    list_->setModel(nullptr);
    list_ = nullptr;
    listView_ = nullptr;
  }
  // The list may have gone before the page, in which case there is nothing left to unsubscribe
  // from.
  if (DFUPackageListModel* list = packages()) list->removeObserver(asObserver());
  for (const auto& p : observed_) removeObserverOf(p.get(), asObserver());
  observed_.clear();
  if (version_) removeObserverOf(version_.get(), asObserver());
  if (block_) block_->removeObserver(asObserver());
}

Rect FirmwarePageView::rowRect(int32_t index) const {
  // The rows start 36 pixels below the head, which leaves room for the "Firmware packages"
  // caption. Each is two pixels shorter than the row step, so a thin gap separates them.
  const int32_t top = kHeadHeight + 36 + index * kRowHeight;
  return Rect{12, top, 12 + kListWidth, top + kRowHeight - 2};
}

Rect FirmwarePageView::refreshRect() const {
  const Rect client = getClientRect();
  return Rect{12, client.bottom - 40, 132, client.bottom - 12};
}

Rect FirmwarePageView::firstButtonRect() const { return buttons(getClientRect())[0]; }

Rect FirmwarePageView::secondButtonRect() const { return buttons(getClientRect())[1]; }

Rect FirmwarePageView::progressRect() const {
  const Rect client = getClientRect();
  const int32_t left = kListWidth + 36;
  return Rect{left, client.bottom - 80, client.right - 16, client.bottom - 60};
}

int32_t FirmwarePageView::getState() const {
  // Without a block or a state parameter the answer is 0.
  IParameter* p = block_ ? block_->findParameterByTag(Block::kUpdateState) : nullptr;
  Variant v;
  return p ? static_cast<int32_t>(p->getValue(v).asInt64()) : 0;
}

bool FirmwarePageView::hasSelection() const {
  Variant v;
  // A missing block, a property that cannot be read and a false value all count as no package
  // chosen.
  return block_ && block_->getProperty(v, CString(FirmwareUpdateComponent::kHasSelection)) && v.asBool();
}

std::string FirmwarePageView::text(int32_t tag) const {
  IParameter* p = block_ ? block_->findParameterByTag(tag) : nullptr;
  String s;
  if (p) p->toString(s);
  return toUtf8(s);
}

// Chooses the text by state: choosing and confirming have fixed lines, while the other states show
// what the block itself reports. Each early return keeps the block's title and messages out of
// those first cases.
std::vector<std::string> FirmwarePageView::stateLines() const {
  std::vector<std::string> lines;
  if (!block_) {
    lines.emplace_back("This speaker's firmware cannot be updated from here.");
    return lines;
  }
  const int32_t state = getState();
  if (state == Block::kNone) {
    lines.emplace_back(hasSelection() ? "Package chosen: press \"Update Firmware\"." : "Choose a package on the left.");
    return lines;
  }
  if (state == Block::kConfirm) {
    lines.emplace_back(kQuestion);
    return lines;
  }
  for (int32_t tag : {Block::kTitle, Block::kMessage1, Block::kMessage2}) {
    std::string line = text(tag);
    // Empty texts are left out, so the lines that follow move up instead of leaving a blank.
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (state == Block::kFileTransferInProgress) lines.emplace_back(kTransferring);
  // The waiting line is shown during the update until the block has seen the power cycle.
  if (state == Block::kUpdateInProgress && !block_->isPowerCycleSeen()) lines.emplace_back(kWaiting);
  return lines;
}

std::string FirmwarePageView::installedVersion() const {
  String v;
  if (version_) version_->toString(v);
  // A device that reports no version (plindor leaves it empty) says so
  // rather than leave a blank to be read as a fault.
  return v.isEmpty() ? std::string(kNoVersion) : toUtf8(v);
}

void FirmwarePageView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  using namespace FormStyle;
  const Rect client = getClientRect();
  drawPage(*g, client, kHeadHeight, head_, 13);
  const Font small = font(10);
  const Font caption = font(10, true);
  // The packages.
  g->drawText(Rect{12, kHeadHeight + 8, 12 + kListWidth, kHeadHeight + 30}, "Firmware packages", caption, Brush(kDim),
              kAlignLeft | kAlignVCenter);
  DFUPackageListModel* list = packages();
  const int32_t count = list ? list->getItemCount() : 0;
  const int32_t selected = list ? list->getFirstSelectedIndex() : -1;
  for (int32_t i = 0; i < count; ++i) {
    const Rect row = rowRect(i);
    // Rows must end at least 8 pixels above the refresh button: on a page 400 high the button
    // starts at 360, so the last row drawn ends at 352 or higher.
    if (row.bottom > refreshRect().top - 8) break;
    ListViewItem* item = list->getItem(i);
    g->fillRect(row, Brush(i == selected ? kSelected : kControl));
    drawFitted(*g, Rect{row.left + 8, row.top, row.right - 8, row.bottom}, item ? toUtf8(item->getTitle()) : "", small,
               kText, kAlignLeft | kAlignVCenter);
  }
  // With no packages, the first row's place carries a warning, and the box below says where
  // packages belong.
  if (count == 0) {
    const Rect r = rowRect(0);
    g->drawText(r, kNoPackages, small, Brush(kWarning), kAlignLeft | kAlignVCenter);
    g->drawTextBox(Rect{r.left, r.bottom + 4, r.right, r.bottom + 80},
                   "Put each package in a folder of its own in " + folder_, small, Brush(kDim), kAlignLeft | kAlignTop);
  }
  // Without an update block the button is drawn disabled, and onMouseDown() ignores presses as
  // well.
  drawButton(*g, refreshRect(), "Refresh List", block_ != nullptr);
  // The speaker's state.
  const int32_t left = kListWidth + 36;
  int32_t top = kHeadHeight + 8;
  g->drawText(Rect{left, top, client.right - 16, top + 22}, "Firmware update", caption, Brush(kDim),
              kAlignLeft | kAlignVCenter);
  top += 28;
  // The version line is optional; when present it moves the state lines down by 28 pixels.
  if (version_) {
    drawFitted(*g, Rect{left, top, client.right - 16, top + 22}, "Installed version: " + installedVersion(), small,
               kText, kAlignLeft | kAlignVCenter);
    top += 28;
  }
  for (const std::string& line : stateLines()) {
    drawFitted(*g, Rect{left, top, client.right - 16, top + 22}, line, small, kText, kAlignLeft | kAlignVCenter);
    top += 24;
  }
  // The page of a speaker without a block ends here, after the line from stateLines() that
  // explains why.
  if (!block_) return;
  const bool chosen = hasSelection();
  // Each button drawn here has its counterpart in onMouseDown(); a change to one needs the same
  // change in the other. States not listed show no button.
  switch (getState()) {
    case Block::kNone:
      drawButton(*g, firstButtonRect(), "Update Firmware", chosen);
      break;
    case Block::kConfirm:
      drawButton(*g, firstButtonRect(), "Back", true);
      drawButton(*g, secondButtonRect(), "OK", chosen);
      break;
    case Block::kUpdateInProgress: {
      const Rect bar = progressRect();
      IParameter* p = block_->findParameterByTag(Block::kProgress);
      // The clamp keeps the bar inside its frame whatever value the parameter reports.
      const float done = p ? std::clamp(p->getNormalized(), 0.f, 1.f) : 0.f;
      g->fillRect(bar, Brush(kControl));
      Rect fill = bar;
      // Adding 0.5 rounds to the nearest pixel: a bar 301 wide at one half gives 150.5 + 0.5, so
      // 151 pixels are filled.
      fill.right = bar.left + static_cast<int32_t>(done * static_cast<float>(bar.getWidth()) + 0.5f);
      g->fillRect(fill, Brush(kButton));
      drawButton(*g, firstButtonRect(), "Cancel", true);
      break;
    }
    case Block::kComplete:
      drawButton(*g, firstButtonRect(), "OK", true);
      break;
    default:
      break;
  }
}

// The block's commands are parameters, and setting one to 1 triggers it. A missing block or
// parameter makes the press do nothing.
void FirmwarePageView::press(int32_t tag) {
  if (IParameter* p = block_ ? block_->findParameterByTag(tag) : nullptr) p->setValue(Variant(int32_t{1}), true);
}

bool FirmwarePageView::onMouseDown(const MouseEvent& event) {
  if (!block_) return false;
  const Point p = event.where;
  if (refreshRect().pointInside(p)) {
    press(Block::kRefresh);
    invalidate();
    return true;
  }
  // State and selection are read once, before any command. Should kCheckUpdate move the block to
  // kConfirm at once, the next test still sees kNone, so the same press does not also send kReset.
  const int32_t state = getState();
  const bool chosen = hasSelection();
  if (firstButtonRect().pointInside(p)) {
    if (state == Block::kNone && chosen) press(Block::kCheckUpdate);
    // "Back" while confirming and "OK" after completion both send kReset.
    if (state == Block::kConfirm || state == Block::kComplete) press(Block::kReset);
    if (state == Block::kUpdateInProgress) press(Block::kCancel);
    invalidate();
    // A press on the button's place is taken even when the state or a missing selection leaves
    // nothing to do.
    return true;
  }
  // The second button exists only while confirming; in other states the press goes on to the rows.
  // Without a chosen package the "OK" is disabled, so the press is taken but nothing is executed.
  if (secondButtonRect().pointInside(p) && state == Block::kConfirm) {
    if (chosen) press(Block::kExecute);
    invalidate();
    return true;
  }
  DFUPackageListModel* list = packages();
  // The rows are tested last, with the same rowRect() that draw() uses; without the list or its
  // view no row can be chosen.
  for (int32_t i = 0; list_ && list && i < list->getItemCount(); ++i) {
    if (!rowRect(i).pointInside(p)) continue;
    // Not while an update runs: the package in use stays the chosen one.
    if (state == Block::kNone || state == Block::kConfirm) list_->selectRow(i, true);
    invalidate();
    return true;
  }
  return false;
}

void FirmwarePageView::notify(ISubject* subject, IMessage& message) {
  DFUPackageListModel* list = packages();
  // The test for the sender matters, because the page observes several subjects and "destroyed"
  // from another one must not detach the list. Both the view's model and the page's own
  // subscription are released here.
  if (list && subject == list->asSubject() && message.getID() == "destroyed" && list_) {
    list_->setModel(nullptr);  // the list goes with the inspector at exit
    list->removeObserver(asObserver());
  }
  // Every message leads to a repaint, so a new state, text or progress value needs no handling of
  // its own.
  invalidate();
  UserControl::notify(subject, message);
}
