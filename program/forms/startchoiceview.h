#pragma once

#include <cstdint>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "platform/gui/graphics/color.h"
#include "program/forms/historyentryviews.h"

class VenueManager;

/// What the main window's room area shows until a venue is open: the
/// stored venues, newest file first, then "New venue" (asks the new
/// venue's name; Cancel makes none; with no venue stored a line says that
/// none is). The venues are a view of the venue history's item model: each
/// choice holds the entry's form, made by the history's view factory
/// (HistoryEntryViews), and is opened by its row through the model. One
/// choice is highlighted, at first the newest venue whose file can be read
/// (or "New venue" when none can); the Up and Down keys move the highlight,
/// Return opens the highlighted choice, and a click opens the choice under
/// the pointer. The list is read again whenever the manager's history
/// changes.
///
/// The manager is lent and observed until it goes. GUI thread only.
class StartChoiceView : public UserControl {
  DECLARE_CLASS(StartChoiceView, UserControl)
 public:
  static constexpr int32_t kTitleHeight = 48;
  static constexpr int32_t kRowHeight = 28;
  static constexpr uint32_t kHighlightColor = Color::make(0x3D, 0x55, 0x75);

  StartChoiceView();
  /// The choice in bounds for manager (lent; null: the process's manager).
  explicit StartChoiceView(const Rect& bounds, VenueManager* manager = nullptr);
  StartChoiceView(const StartChoiceView& other);
  ~StartChoiceView() override;

  /// The stored venues and "New venue" (the last choice).
  int32_t countChoices() const { return static_cast<int32_t>(order_.size()) + 1; }
  /// The highlighted choice (0: the newest venue).
  int32_t getHighlighted() const { return highlighted_; }
  /// The choice at index (view coordinates).
  Rect choiceRect(int32_t index) const;
  /// The history index of the venue shown at choice index, or -1 for "New venue".
  int32_t historyIndexOf(int32_t choice) const;
  /// Opens the venue of choice index, or asks for a new one; false when
  /// nothing was opened (canceled, unreadable file, index outside).
  bool choose(int32_t index);
  /// Up, Down and Return as described above: true when the key was taken.
  bool handleKey(int32_t code);

  void draw(const DrawEvent& event) override;
  bool onMouseDown(const MouseEvent& event) override;
  bool onKeyDown(GuiEvent& event) override;
  void onSize(const Point& size) override;
  void notify(ISubject* subject, IMessage& message) override;

  /// The entry views shown (the history's forms, newest first).
  const HistoryEntryViews& getEntryViews() const { return entries_; }

 private:
  /// Orders the history newest first; a list that changed highlights the
  /// newest readable venue again.
  void readList();
  /// Makes the entry views the choices need and places them.
  void updateEntries();

  VenueManager* manager_ = nullptr;  // lent, observed
  std::vector<int32_t> order_;       // history indexes, newest file first
  int32_t highlighted_ = 0;
  HistoryEntryViews entries_;
};
