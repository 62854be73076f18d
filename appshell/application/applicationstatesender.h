#pragma once
// Tells the application when the system goes to sleep and wakes, and when
// the user leaves its windows and comes back: the application's observer
// gets "appSuspended" when the system is about to sleep, "appInactive" when
// no window of the application is active any more (while awake), and
// "appResumed" once the system is awake and a window is active again.
//
// What reports the sleep and the activity is the display backend's (the
// program wires it); this class only turns those reports into the
// application's messages, each on its edge.

class IObserver;

class ApplicationStateSender {
 public:
  static constexpr const char* kSuspended = "appSuspended";
  static constexpr const char* kInactive = "appInactive";
  static constexpr const char* kResumed = "appResumed";

  /// Messages go to target (lent, must outlive the sender), or with null to
  /// the current application when there is one (none: nothing is sent).
  /// It starts awake and active.
  explicit ApplicationStateSender(IObserver* target = nullptr) : target_(target) {}

  /// The system is about to sleep (true) or has woken (false).
  void setSleeping(bool sleeping);
  /// A window of the application is active (true) or none is (false).
  void setActive(bool active);

  bool isSleeping() const { return sleeping_; }
  bool isActive() const { return active_; }
  /// True between a suspending message and the next "appResumed".
  bool isSuspended() const { return suspended_; }

 private:
  void send(const char* id);

  IObserver* target_;
  bool sleeping_ = false;
  bool active_ = true;
  bool suspended_ = false;
};
