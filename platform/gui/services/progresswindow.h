#pragma once
// The progress window of the GUI library: what the window is told goes to a
// journal that tests read, and, with a display presenter (setPresenter), the
// window is shown there while level 0 is begun. At every step the
// AnswerScript is asked "progressCancel" (detail: the title as shown); a
// nonzero answer is the user hitting cancel during that step. Without an
// answer nobody cancels.
//
// Journal entries: "levels N", "total N", "title T", "cancel on|off",
// "modal begin|end", "begin L", "end L", "step N: T" (the title as shown),
// "text L: T", "progress L: F" (F -1 when indeterminate), "cancel", "close".

#include <array>
#include <string>
#include <vector>

#include "platform/gui/services/iprogresspresenter.h"
#include "platform/gui/services/iprogresswindow.h"
#include "platform/system/kernel/subjectimplementation.h"

class ProgressWindow final : public SubjectImplementation<IProgressWindow> {
 public:
  explicit ProgressWindow(bool modal) : modal_(modal) {}
  /// Enters both classes with the plug-in manager.
  static void registerClasses();

  /// What every window was told, oldest first (at most kKept entries).
  static const std::vector<std::string>& journal();
  static void clearJournal();
  static constexpr size_t kKept = 1024;
  /// The display's presenter (lent until withdrawn with null).
  static void setPresenter(IProgressPresenter* presenter);
  static IProgressPresenter* getPresenter();

  void setOwner(IUnknown* owner) override;
  void setLevels(int32_t count) override;
  int32_t getLevels() const override { return levels_; }
  void setTotal(int32_t total) override;
  void setTitle(const char16_t* title) override;
  void setCancelEnabled(bool state) override;
  void beginModal() override;
  void endModal() override;
  void beginProgress(int32_t level) override;
  void endProgress(int32_t level) override;
  void nextStep() override;
  void setText(int32_t level, const char16_t* text) override;
  void setProgress(int32_t level, double fraction, bool indeterminate) override;
  bool isShown() const override { return shownDepth_ > 0; }
  bool isCanceled() const override { return canceled_; }
  void close() override;

  /// The user hits the cancel button (nothing while it is switched off).
  void hitCancel();

  bool isModal() const { return modal_; }
  int32_t getCurrentStep() const { return step_; }
  /// The title with its placeholders filled (UTF-8).
  std::string getShownTitle() const;
  bool isCancelEnabled() const { return cancelEnabled_; }
  /// The text of level (UTF-8; "" outside the levels).
  std::string getText(int32_t level) const;
  /// The bar of level: 0..1, or -1 when indeterminate (0 outside the levels).
  double getFraction(int32_t level) const;

 private:
  ~ProgressWindow() override;
  static void log(const std::string& entry);
  void update();
  void hide();

  bool modal_;
  IUnknown* owner_ = nullptr;  // held
  int32_t levels_ = 1;
  int32_t total_ = 1;
  int32_t step_ = 0;
  std::u16string title_;
  bool cancelEnabled_ = true;
  int32_t shownDepth_ = 0;  // begins of level 0 not yet ended
  bool canceled_ = false;
  bool presented_ = false;  // shown by the presenter
  std::array<std::u16string, kMaxLevels> texts_;
  std::array<double, kMaxLevels> fractions_{};
};
