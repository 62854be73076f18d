#include "platform/system/kernel/signalhandler.h"

#include "platform/system/kernel/systemclock.h"

SignalHandler& SignalHandler::instance() {
  static SignalHandler* handler = new SignalHandler;
  return *handler;
}

SignalHandler::SignalHandler() = default;

SignalHandler::~SignalHandler() {
  for (Pending& p : queue_) dispose(p);
}

tresult SignalHandler::queryInterface(const UID& iid, void** out) {
  return lendInterface<ISignalHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

tresult SignalHandler::advise(ISubject* subject, IObserver* observer) {
  if (!subject || !observer) return kInvalidArgument;
  auto& list = observers_[subject];
  if (!list) list = std::make_shared<ObserverList>();
  for (IObserver* o : list->items)
    if (o == observer) return kResultOk;
  list->items.push_back(observer);
  ++adviseCount_[observer];
  return kResultOk;
}

tresult SignalHandler::unadvise(ISubject* subject, IObserver* observer) {
  auto it = observers_.find(subject);
  if (it == observers_.end() || !observer) return kResultFalse;
  std::shared_ptr<ObserverList> list = it->second;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (list->items[i] != observer) continue;
    list->items[i] = nullptr;
    list->dirty = true;
    auto c = adviseCount_.find(observer);
    if (c != adviseCount_.end() && --c->second <= 0) adviseCount_.erase(c);
    compact(subject, list);
    return kResultOk;
  }
  return kResultFalse;
}

void SignalHandler::compact(ISubject* subject, const std::shared_ptr<ObserverList>& list) {
  if (list->iterating > 0 || !list->dirty) return;
  std::erase(list->items, nullptr);
  list->dirty = false;
  if (list->items.empty()) {
    auto it = observers_.find(subject);
    if (it != observers_.end() && it->second == list) observers_.erase(it);
  }
}

bool SignalHandler::isAdvised(ISubject* subject, IObserver* observer) const {
  auto it = observers_.find(subject);
  if (it == observers_.end() || !observer) return false;
  for (IObserver* o : it->second->items)
    if (o == observer) return true;
  return false;
}

bool SignalHandler::hasObservers(ISubject* subject) const {
  auto it = observers_.find(subject);
  if (it == observers_.end()) return false;
  for (IObserver* o : it->second->items)
    if (o) return true;
  return false;
}

tresult SignalHandler::signal(ISubject* subject, IMessage& message) {
  auto it = observers_.find(subject);
  if (it == observers_.end()) return kResultOk;
  // The list stays alive through the loop even when the subject dies or its
  // list is dropped by a notified observer.
  std::shared_ptr<ObserverList> list = it->second;
  const size_t n = list->items.size();
  ++list->iterating;
  for (size_t i = 0; i < n && i < list->items.size(); ++i)
    if (IObserver* o = list->items[i]) o->notify(subject, message);
  --list->iterating;
  compact(subject, list);
  return kResultOk;
}

void SignalHandler::enqueue(Pending entry) {
  entry.seq = nextSeq_++;
  // Keep the queue sorted by (due, seq); new entries usually go last.
  auto pos = queue_.end();
  while (pos != queue_.begin()) {
    auto prev = std::prev(pos);
    if (prev->due <= entry.due) break;
    pos = prev;
  }
  queue_.insert(pos, entry);
  ++queued_[keyOf(entry)];
}

void SignalHandler::unqueue(const Pending& entry) {
  auto it = queued_.find(keyOf(entry));
  if (it != queued_.end() && --it->second <= 0) queued_.erase(it);
}

void SignalHandler::dispose(Pending& entry) {
  IMessage* m = entry.message;
  ISubject* s = entry.subject;
  entry.message = nullptr;
  entry.subject = nullptr;
  if (m) m->release();
  if (s) s->release();
}

tresult SignalHandler::deferSignal(ISubject* subject, IMessage* message) {
  if (!subject || !message) return kInvalidArgument;
  subject->retain();
  message->retain();
  enqueue({now(), 0, subject, nullptr, message});
  return kResultOk;
}

tresult SignalHandler::deferChanged(ISubject* subject) {
  if (!subject) return kInvalidArgument;
  if (!factory_) return kNotImplemented;
  IMessage* m = newMessage("changed");
  if (!m) return kOutOfMemory;
  tresult r = deferSignal(subject, m);
  m->release();
  return r;
}

tresult SignalHandler::post(IObserver* observer, IMessage* message, int32_t delayMs) {
  if (!observer || !message) return kInvalidArgument;
  message->retain();
  enqueue({now() + static_cast<uint64_t>(delayMs > 0 ? delayMs : 0), 0, nullptr, observer, message});
  return kResultOk;
}

tresult SignalHandler::cancelSubject(ISubject* subject) {
  if (!subject) return kInvalidArgument;
  if (!queued_.count(static_cast<const void*>(subject))) return kResultOk;
  // Collect first: releasing may destroy the subject, whose destructor may
  // cancel again.
  std::list<Pending> dropped;
  for (auto it = queue_.begin(); it != queue_.end();) {
    auto next = std::next(it);
    if (it->subject == subject) {
      unqueue(*it);
      dropped.splice(dropped.end(), queue_, it);
    }
    it = next;
  }
  for (Pending& p : dropped) dispose(p);
  return kResultOk;
}

tresult SignalHandler::cancelObserver(IObserver* observer) {
  if (!observer) return kInvalidArgument;
  if (!queued_.count(static_cast<const void*>(observer))) return kResultOk;
  std::list<Pending> dropped;
  for (auto it = queue_.begin(); it != queue_.end();) {
    auto next = std::next(it);
    if (!it->subject && it->observer == observer) {
      unqueue(*it);
      dropped.splice(dropped.end(), queue_, it);
    }
    it = next;
  }
  for (Pending& p : dropped) dispose(p);
  return kResultOk;
}

int32_t SignalHandler::pump() {
  const uint64_t limit = nextSeq_;
  const uint64_t t = now();
  int32_t delivered = 0;
  while (true) {
    auto it = queue_.begin();
    while (it != queue_.end() && it->due <= t && it->seq >= limit) ++it;
    if (it == queue_.end() || it->due > t) break;
    Pending entry = *it;
    queue_.erase(it);
    unqueue(entry);
    if (entry.subject)
      signal(entry.subject, *entry.message);
    else
      entry.observer->notify(nullptr, *entry.message);
    ++delivered;
    dispose(entry);
  }
  return delivered;
}

int64_t SignalHandler::nextDueIn() const {
  if (queue_.empty()) return -1;
  uint64_t t = now();
  uint64_t due = queue_.front().due;
  return due <= t ? 0 : static_cast<int64_t>(due - t);
}

void SignalHandler::setClock(std::function<uint64_t()> clock) { clock_ = std::move(clock); }

uint64_t SignalHandler::now() const {
  if (clock_) return clock_();
  return static_cast<uint64_t>(SystemClock::now());
}

void SignalHandler::forgetObject(ISubject* subject, IObserver* observer) {
  if (subject) {
    auto it = observers_.find(subject);
    if (it != observers_.end()) {
      std::shared_ptr<ObserverList> list = it->second;
      observers_.erase(it);
      for (IObserver*& o : list->items) {
        if (!o) continue;
        auto c = adviseCount_.find(o);
        if (c != adviseCount_.end() && --c->second <= 0) adviseCount_.erase(c);
        o = nullptr;  // a signal still iterating this list skips them
      }
    }
    cancelSubject(subject);
  }
  if (observer) {
    if (adviseCount_.count(observer)) {
      std::vector<ISubject*> subjects;
      for (auto& [s, list] : observers_)
        for (IObserver* o : list->items)
          if (o == observer) subjects.push_back(s);
      for (ISubject* s : subjects) unadvise(s, observer);
      adviseCount_.erase(observer);
    }
    cancelObserver(observer);
  }
}
