#pragma once
// Shows progress windows on a display. The presenter reads what to show
// from the window (its shown title, each level's text and bar) and tells it
// when the user hits cancel (ProgressWindow::hitCancel).

class ProgressWindow;

class IProgressPresenter {
 public:
  /// window (lent until hideProgress) begins to be shown.
  virtual void showProgress(ProgressWindow& window) = 0;
  /// Something window shows changed.
  virtual void updateProgress(ProgressWindow& window) = 0;
  /// window is hidden (ended, closed or going); the presenter lets go of it.
  virtual void hideProgress(ProgressWindow& window) = 0;

 protected:
  ~IProgressPresenter() = default;
};
