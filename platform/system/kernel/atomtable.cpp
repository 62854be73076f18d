/*
 * Gives each name one counted subject, which passes every observer and signal call on to the
 * signal handler with itself as the subject. The table holds the reference an atom is created
 * with, so callers who release only what createAtom gave them never destroy an atom.
 */
#include "platform/system/kernel/atomtable.h"

#include <atomic>

#include "platform/system/kernel/signalhandler.h"

namespace {

// A channel: a subject whose operations forward to the signal handler.
class Atom final : public ISubject {
 public:
  explicit Atom(std::string name) : name_(std::move(name)) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ISubject>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  int32_t retain() override { return ++count_; }
  int32_t release() override {
    // The new count is kept in a local because count_ is gone after the delete.
    int32_t n = --count_;
    if (n == 0) {
      // Must come before the delete: the handler frees what state_ points to, and a later object
      // at this address must not inherit the observers.
      SignalHandler::instance().forgetObject(this, nullptr);
      delete this;
    }
    return n;
  }
  void addObserver(IObserver* observer) override { SignalHandler::instance().advise(this, observer); }
  void removeObserver(IObserver* observer) override { SignalHandler::instance().unadvise(this, observer); }
  void signal(IMessage& message) override { SignalHandler::instance().signal(this, message); }
  void deferSignal(IMessage* message) override { SignalHandler::instance().deferSignal(this, message); }
  SubjectState** subjectSlot() override { return &state_; }

 private:
  ~Atom() = default;
  std::string name_;
  std::atomic<int32_t> count_{1};
  SubjectState* state_ = nullptr;  // the signal handler's
};

}  // namespace

AtomTable& AtomTable::instance() {
  static AtomTable* table = new AtomTable;
  return *table;
}

tresult AtomTable::queryInterface(const UID& iid, void** out) {
  return lendInterface<IAtomTable>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

IUnknown* AtomTable::createAtom(const char* name) {
  std::string key = name ? name : "";
  auto it = atoms_.find(key);
  // The first request for a name leaves a count of 2, the table's reference plus the caller's; a
  // second request makes it 3.
  if (it == atoms_.end()) it = atoms_.emplace(key, static_cast<ISubject*>(new Atom(key))).first;
  it->second->retain();
  return it->second;
}
