/*
 * Carries messages from subjects to observers, at once through signal() or later through a queue
 * that pump() drains. A subject's slot, its state and the list of states refer to one another, so
 * they must change together. Code that removes an entry or a queued message ends in settle(),
 * which compacts or frees the state unless a signal still walks it. The counts per observer mirror
 * registrations and posts, which lets the death of an uninvolved observer skip both searches. The
 * queue holds references to subjects and messages, while observers are borrowed.
 */
#include "platform/system/kernel/signalhandler.h"

#include "platform/system/kernel/systemclock.h"

SignalHandler& SignalHandler::instance() {
  static SignalHandler* handler = new SignalHandler;
  return *handler;
}

// One subject's observers and pending messages. Most subjects that are
// watched have one observer: it is kept in place, more in an array.
class SubjectState {
 public:
  SubjectState** slot = nullptr;  // the subject's slot; null once the subject has gone
  uint32_t size = 0;              // entries in use, removed ones (null) included
  // 0 before the first push, then 1, 2, 4 and so on; a value above 1 means that many_ is the live
  // union member.
  uint32_t capacity = 0;
  uint32_t index = 0;      // position in the handler's list of states
  int32_t queued = 0;      // deferred messages of the subject in the queue
  uint16_t iterating = 0;  // signals walking the entries now
  bool dirty = false;      // an entry was removed while they walked

  SubjectState() = default;
  SubjectState(const SubjectState&) = delete;
  SubjectState& operator=(const SubjectState&) = delete;
  ~SubjectState() {
    if (capacity > 1) delete[] many_;
  }
  IObserver** items() { return capacity > 1 ? many_ : &one_; }
  void push(IObserver* observer) {
    if (size == capacity) {
      const uint32_t grown = capacity ? capacity * 2 : 1;
      if (grown > 1) {
        auto* array = new IObserver*[grown];
        // Capacity still has its old value here, so items() finds the old entries. Going from 1 to
        // 2 this copies one_ before many_ overwrites it in the union.
        std::copy(items(), items() + size, array);
        if (capacity > 1) delete[] many_;
        many_ = array;
      }
      capacity = grown;
    }
    items()[size++] = observer;
  }
  /// Drops the removed entries, and the array once one entry fits in place.
  void compact() {
    IObserver** entries = items();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < size; ++i)
      if (entries[i]) entries[kept++] = entries[i];
    size = kept;
    dirty = false;
    if (capacity > 1 && size <= 1) {
      // Read the survivor before the array is freed; one_ shares its storage with many_, so it can
      // be set only after the delete.
      IObserver* first = size ? entries[0] : nullptr;
      delete[] many_;
      one_ = first;
      capacity = 1;
    }
  }

 private:
  union {
    IObserver* one_ = nullptr;  // capacity 1
    IObserver** many_;          // capacity 2 and more (owned)
  };
};

SignalHandler::SignalHandler() = default;

SignalHandler::~SignalHandler() {
  for (Pending& p : queue_) dispose(p);
  for (SubjectState* state : states_) {
    *state->slot = nullptr;
    delete state;
  }
}

tresult SignalHandler::queryInterface(const UID& iid, void** out) {
  return lendInterface<ISignalHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

// Null for a null subject, one without a slot, or one that has no state at present.
SubjectState* SignalHandler::stateOf(ISubject* subject) {
  SubjectState** slot = subject ? subject->subjectSlot() : nullptr;
  return slot ? *slot : nullptr;
}

SubjectState* SignalHandler::makeState(ISubject* subject) {
  SubjectState** slot = subject->subjectSlot();
  if (!slot) return nullptr;
  if (*slot) return *slot;
  auto* state = new SubjectState;
  state->slot = slot;
  state->index = static_cast<uint32_t>(states_.size());
  states_.push_back(state);
  *slot = state;
  return state;
}

// Fills the gap with the last state, so removal needs no search: taking A out of [A, B, C] leaves
// [C, B] with C's index now 0. Order in the list carries no meaning.
void SignalHandler::unlist(SubjectState* state) {
  SubjectState* last = states_.back();
  states_[state->index] = last;
  last->index = state->index;
  states_.pop_back();
}

void SignalHandler::settle(SubjectState* state) {
  // Nested signals each count, so only the outermost one to finish gets past this line. Until then
  // entries keep their indexes and the state stays allocated.
  if (state->iterating > 0) return;
  if (state->dirty) state->compact();
  if (!state->slot) {
    // No unlist here: forgetObject took the state off the list before it cleared the slot.
    delete state;  // its subject went while a signal walked it
  } else if (state->size == 0 && state->queued == 0) {
    unlist(state);
    *state->slot = nullptr;
    delete state;
  }
}

// Adds the two differences to the observer's counts and erases the entry when neither is left, so
// iterators to it may be invalid after a call.
void SignalHandler::countObserver(IObserver* observer, int32_t advised, int32_t posted) {
  ObserverCounts& c = observerCounts_[observer];
  c.advised += advised;
  c.posted += posted;
  if (c.advised <= 0 && c.posted <= 0) observerCounts_.erase(observer);
}

// Leaves a hole instead of shifting entries. The caller must call settle afterwards, which may
// free the state.
void SignalHandler::dropObserverEntry(SubjectState* state, size_t index) {
  IObserver*& entry = state->items()[index];
  countObserver(entry, -1, 0);
  entry = nullptr;  // a signal still walking the entries skips it
  state->dirty = true;
}

tresult SignalHandler::advise(ISubject* subject, IObserver* observer) {
  if (!subject || !observer) return kInvalidArgument;
  SubjectState* state = makeState(subject);
  if (!state) return kInvalidArgument;
  IObserver** entries = state->items();
  for (uint32_t i = 0; i < state->size; ++i)
    if (entries[i] == observer) return kResultOk;
  // An observer removed and added again during a signal lands behind its old hole, at or past the
  // count that signal started with, so that signal does not reach it again.
  state->push(observer);
  countObserver(observer, 1, 0);
  return kResultOk;
}

tresult SignalHandler::unadvise(ISubject* subject, IObserver* observer) {
  SubjectState* state = stateOf(subject);
  if (!state || !observer) return kResultFalse;
  IObserver** entries = state->items();
  for (uint32_t i = 0; i < state->size; ++i) {
    if (entries[i] != observer) continue;
    dropObserverEntry(state, i);
    settle(state);
    return kResultOk;
  }
  return kResultFalse;
}

bool SignalHandler::isAdvised(ISubject* subject, IObserver* observer) const {
  SubjectState* state = stateOf(subject);
  if (!state || !observer) return false;
  IObserver** entries = state->items();
  for (uint32_t i = 0; i < state->size; ++i)
    if (entries[i] == observer) return true;
  return false;
}

bool SignalHandler::hasObservers(ISubject* subject) const {
  SubjectState* state = stateOf(subject);
  if (!state) return false;
  IObserver** entries = state->items();
  for (uint32_t i = 0; i < state->size; ++i)
    if (entries[i]) return true;
  return false;
}

tresult SignalHandler::signal(ISubject* subject, IMessage& message) {
  SubjectState* state = stateOf(subject);
  if (!state) return kResultOk;
  // The state stays through the loop even when the subject dies or a
  // notified observer removes the last entry: settle frees it afterwards.
  // Entries are read by index on every step, as an observer added meanwhile
  // may move them.
  const uint32_t n = state->size;
  ++state->iterating;
  for (uint32_t i = 0; i < n && i < state->size; ++i)
    if (IObserver* o = state->items()[i]) o->notify(subject, message);
  --state->iterating;
  settle(state);
  return kResultOk;
}

// Walks back from the end past later due times only. With 10, 20, 20 queued, a new 20 goes last
// and a new 15 goes after the 10.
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
  if (entry.subject)
    ++stateOf(entry.subject)->queued;  // made by deferSignal
  else
    countObserver(entry.observer, 0, 1);
}

// May free the subject's state when this was its last message and it has no observers, so callers
// must not keep a state pointer across the call.
void SignalHandler::unqueue(const Pending& entry) {
  if (!entry.subject) {
    countObserver(entry.observer, 0, -1);
  } else if (SubjectState* state = stateOf(entry.subject)) {
    --state->queued;
    settle(state);
  }
}

void SignalHandler::dispose(Pending& entry) {
  IMessage* m = entry.message;
  ISubject* s = entry.subject;
  // The fields are cleared before the releases, as a release can run a destructor that calls back
  // into the handler.
  entry.message = nullptr;
  entry.subject = nullptr;
  if (m) m->release();
  if (s) s->release();
}

tresult SignalHandler::deferSignal(ISubject* subject, IMessage* message) {
  if (!subject || !message) return kInvalidArgument;
  // Done before the references are taken, so a subject without a slot fails with nothing to undo.
  if (!makeState(subject)) return kInvalidArgument;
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
  // The queue took its own reference in deferSignal; this gives up the one from newMessage, also
  // when queuing failed.
  m->release();
  return r;
}

tresult SignalHandler::post(IObserver* observer, IMessage* message, int32_t delayMs) {
  if (!observer || !message) return kInvalidArgument;
  message->retain();
  // A negative delay counts as 0. The observer is not retained, so its posts must be cancelled
  // before it dies.
  enqueue({now() + static_cast<uint64_t>(delayMs > 0 ? delayMs : 0), 0, nullptr, observer, message});
  return kResultOk;
}

tresult SignalHandler::cancelSubject(ISubject* subject) {
  if (!subject) return kInvalidArgument;
  SubjectState* state = stateOf(subject);
  if (!state || state->queued <= 0) return kResultOk;
  // Collect first: releasing may destroy the subject, whose destructor may
  // cancel again.
  std::list<Pending> dropped;
  for (auto it = queue_.begin(); it != queue_.end();) {
    // Taken before the splice, which moves the node into the other list; stepping on from it would
    // then leave the queue.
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

// Drops the posts only; registrations with subjects stay.
tresult SignalHandler::cancelObserver(IObserver* observer) {
  if (!observer) return kInvalidArgument;
  auto counts = observerCounts_.find(observer);
  if (counts == observerCounts_.end() || counts->second.posted <= 0) return kResultOk;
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
  // Messages queued during the deliveries get this number or a higher one. With a limit of 5, a
  // handler that posts itself again without delay gets 5 and is passed over.
  const uint64_t limit = nextSeq_;
  const uint64_t t = now();
  int32_t delivered = 0;
  while (true) {
    // Starts over after each delivery, as an observer may have cancelled or queued messages and
    // left an old iterator invalid.
    auto it = queue_.begin();
    while (it != queue_.end() && it->due <= t && it->seq >= limit) ++it;
    if (it == queue_.end() || it->due > t) break;
    // The copy takes over the node's references, so subject and message outlive the delivery even
    // if the observer cancels everything; dispose gives them up.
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
  // The queue is sorted, so its front is the earliest.
  uint64_t due = queue_.front().due;
  return due <= t ? 0 : static_cast<int64_t>(due - t);
}

// Due times already queued are kept and compared with the new clock.
void SignalHandler::setClock(std::function<uint64_t()> clock) { clock_ = std::move(clock); }

uint64_t SignalHandler::now() const {
  if (clock_) return clock_();
  return static_cast<uint64_t>(SystemClock::now());
}

void SignalHandler::forgetObject(ISubject* subject, IObserver* observer) {
  if (subject) {
    // Pending messages first: they are booked in the state.
    cancelSubject(subject);
    // Looked up only now, as cancelling may have freed the state.
    if (SubjectState* state = stateOf(subject)) {
      for (uint32_t i = 0; i < state->size; ++i)
        if (state->items()[i]) dropObserverEntry(state, i);
      unlist(state);
      *state->slot = nullptr;
      state->slot = nullptr;
      settle(state);  // freed now, or by the signal still walking it
    }
  }
  if (observer) {
    auto counts = observerCounts_.find(observer);
    if (counts == observerCounts_.end()) return;
    if (counts->second.advised > 0) {
      // Settling is put off until the walk is over, because it can free a state and reorder the
      // list being walked. Advise refuses duplicates, so no state is collected twice.
      std::vector<SubjectState*> watched;
      for (SubjectState* state : states_) {
        IObserver** entries = state->items();
        for (uint32_t i = 0; i < state->size; ++i)
          if (entries[i] == observer) {
            dropObserverEntry(state, i);
            watched.push_back(state);
          }
      }
      for (SubjectState* state : watched) settle(state);
    }
    // Searches the counts afresh, since dropping the last registration may have erased the entry
    // found above.
    cancelObserver(observer);
  }
}

void SignalHandler::moveSubjectSlot(SubjectState** from, SubjectState** to) {
  if (!from || !to || from == to) return;
  *to = *from;
  *from = nullptr;
  // The state must point back to the new slot, or freeing it later would clear the old one.
  if (*to) (*to)->slot = to;
}
