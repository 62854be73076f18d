#pragma once

#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class FirmwareUpdateComponent;
class IParameter;
class ItemView;

/// The firmware page of one speaker: on the left the firmware packages
/// found in the DFU folder (a press chooses one; "Refresh List" reads the
/// folder again; an empty folder shows "No DFU packages found!" and the
/// folder to put them in), on the right the speaker's firmware version (its
/// "version" as the device reports it, kNoVersion while that is empty) and
/// the page of the update's state ("updatestate"):
/// 0 "Update Firmware " (only with a package chosen), 1 the question
/// "Perform upgrade from selected package?" with "Back" and "OK", 2 the
/// status texts and "...transferring file to speaker...", 3 the status
/// texts, kWaiting (until the speaker asks for a power cycle), the progress
/// bar and "Cancel" (the block's "cancel"), 4 the status texts and "OK".
/// Every button
/// presses the block's own button parameter, so the block does what its
/// state machine says.
///
/// Holds the block (counted) and observes it, its state parameters and the
/// package list; holds an item view of its own on the package list (the
/// list keeps its selection there). GUI thread only.
class FirmwarePageView : public UserControl {
  DECLARE_CLASS(FirmwarePageView, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 32;
  static constexpr int32_t kRowHeight = 24;
  static constexpr int32_t kListWidth = 300;
  static constexpr const char* kNoPackages = "No DFU packages found!";
  static constexpr const char* kQuestion = "Perform upgrade from selected package?";
  static constexpr const char* kTransferring = "...transferring file to speaker...";
  static constexpr const char* kNoVersion = "not reported by the speaker";
  static constexpr const char* kWaiting = "Waiting for the speaker to install the update";

  FirmwarePageView();
  /// The page in bounds for block (retained; null: the page says the
  /// speaker cannot be updated), under head.
  FirmwarePageView(const Rect& bounds, FirmwareUpdateComponent* block, const std::string& head,
                   IParameter* version = nullptr);
  FirmwarePageView(const FirmwarePageView& other);
  ~FirmwarePageView() override;

  FirmwareUpdateComponent* getBlock() const { return block_.get(); }
  /// The package row at index (view coordinates).
  Rect rowRect(int32_t index) const;
  Rect refreshRect() const;
  /// The state page's buttons: the first ("Update Firmware ", "Back",
  /// "Cancel" of state 3 or "OK" of state 4) and the second ("OK" of
  /// state 1).
  Rect firstButtonRect() const;
  Rect secondButtonRect() const;
  /// The progress bar of state 3.
  Rect progressRect() const;
  /// The state now (0 .. 4), 0 without a block.
  int32_t getState() const;
  /// The texts the state page shows now, top to bottom.
  std::vector<std::string> stateLines() const;
  /// The version the speaker reports, kNoVersion when it reports none.
  std::string installedVersion() const;

  void draw(const DrawEvent& event) override;
  bool onMouseDown(const MouseEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  /// Presses the block's button parameter of tag.
  void press(int32_t tag);
  bool hasSelection() const;
  std::string text(int32_t tag) const;
  void forget();

  ObjectReference<FirmwareUpdateComponent> block_;
  ObjectReference<IParameter> version_;
  std::vector<ObjectReference<IParameter>> observed_;
  std::string head_;
  std::string folder_;
  ObjectReference<INativeView> listView_;  // the list's native view, which holds list_
  ItemView* list_ = nullptr;               // lent by listView_
};
