#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "rooms/views/speakerstatemarks.h"

class SpeakerNetworkManager;
class SpeakerNetworkItem;

/// The main window's list of the speakers on the network: a head line with
/// their number, then one row per listed speaker with its model, serial,
/// host, its state marks (SpeakerStateMarks: muted, soloed, limiting, not
/// found; the row draws again when they change), a live level meter (the
/// speaker's own "MeterDisplay" view, a child of this view), and an
/// "Inspect" button that focuses the speaker in the speaker inspector
/// (SpeakerInspector, which alone says which speaker is inspected) and
/// opens its window. A click on a row selects the speaker (its identify light); a
/// row dragged away carries the speaker (a room canvas places it), its
/// card (SpeakerItemView::createDragImage) the drag's icon; a
/// context menu asked for on a row is the speaker's, and neither it nor the
/// secondary button's press changes the selection.
/// The window title follows the number: "Dovrin Control - 2 speakers".
/// The columns share the width the list is given; the meters keep theirs.
///
/// Observes the manager (lent) until either goes, and the speakers' state
/// parameters while they are listed; the meter views are its children. GUI
/// thread only.
class SpeakerListView : public UserControl {
  DECLARE_CLASS(SpeakerListView, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 36;
  static constexpr int32_t kRowHeight = 40;
  static constexpr int32_t kMeterWidth = 140;
  static constexpr int32_t kButtonWidth = 72;
  /// The background under the rows, and a row's (colour words).
  static constexpr uint32_t kBackColor = 0xFF27221Eu;
  static constexpr uint32_t kRowColor = 0xFF312A26u;

  SpeakerListView();
  /// The list of manager (lent; null: the process-wide one) in bounds.
  explicit SpeakerListView(const Rect& bounds, SpeakerNetworkManager* manager = nullptr);
  SpeakerListView(const SpeakerListView& other);
  ~SpeakerListView() override;

  /// What a press at p (view coordinates) does: the row under it, -1 none;
  /// button: true on the row's "Inspect" button.
  int32_t rowAt(Point p, bool& button) const;
  /// The rectangle of row's "Inspect" button.
  Rect buttonRect(int32_t row) const;
  /// Where row's meter lies.
  Rect meterRect(int32_t row) const;
  /// Where row's state marks are drawn.
  Rect marksRect(int32_t row) const;
  /// Marks row (all of its width) for drawing again.
  void invalidateRow(int32_t row);
  /// The window title for count speakers.
  static std::string titleFor(int32_t count);

  void draw(const DrawEvent& event) override;
  /// Presses of the secondary button are left to the context menu.
  bool onMouseDown(const MouseEvent& event) override;
  /// A context menu request (a ContextMenuEvent) on a row: the row's
  /// speaker fills the menu; true when it did.
  bool onContextMenu(GuiEvent& event) override;
  void onSize(const Point& size) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  /// Builds the meter children anew for the listed speakers and takes the
  /// title over.
  void rebuild();
  /// Takes the meter children off (before their speakers go).
  void dropMeters();
  /// Runs a drag operation carrying item (lent; held through the drag).
  void dragSpeaker(SpeakerNetworkItem* item);
  int32_t countRows() const;
  SpeakerNetworkItem* itemAt(int32_t row) const;

  SpeakerNetworkManager* manager_ = nullptr;  // lent, observed
  struct Meter {
    int32_t row;
    INativeView* view;  // lent: a child of the native view
  };
  std::vector<Meter> meters_;
  std::vector<std::unique_ptr<SpeakerStateMarks>> marks_;  // one per row
  bool stale_ = false;                                     // rows and meters to be built anew
};
