/*
 * Delivers a subject's messages to observer slots that a doubly linked list owns. Appending a slot
 * registers it with its subject and deleting it unregisters it, with kAdvised keeping the two
 * calls paired. The subject is only borrowed, so a slot forgets it when the destroyed message
 * arrives.
 */
#include "core/signals/signalslot.h"

SignalSlot::SignalSlot(const CString& filter, ISubject* subject) : filter_(filter), subject_(subject) {}

SignalSlot::~SignalSlot() {
  if (isAdvised() && subject_) subject_->removeObserver(this);
  flags_ &= ~kAdvised;
}

tresult SignalSlot::queryInterface(const UID& iid, void** out) {
  return lendInterface<IObserver>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

void SignalSlot::advise() {
  if (!isAdvised() && subject_) {
    subject_->addObserver(this);
    flags_ |= kAdvised;
  }
}

void SignalSlot::notify(ISubject*, IMessage& message) {
  const CString& id = message.getID();
  // Handled ahead of the filter, so that a slot filtering for another id drops its pointer too.
  // disconnect() no longer matches the slot afterwards, and it stays listed until removeAll().
  if (id == Signals::kDestroyed) {
    if (isAdvised() && subject_) subject_->removeObserver(this);
    flags_ &= ~kAdvised;
    subject_ = nullptr;
  }
  if (!filter_.isEmpty() && !(id == filter_)) return;
  invoke(message);
}

SignalSlot* SignalSlotList::append(SignalSlot* slot) {
  if (!slot) return nullptr;
  slot->previous_ = tail_;
  slot->next_ = nullptr;
  if (tail_)
    tail_->next_ = slot;
  else
    head_ = slot;
  tail_ = slot;
  slot->advise();
  return slot;
}

void SignalSlotList::unlink(SignalSlot* slot) {
  if (slot->previous_)
    slot->previous_->next_ = slot->next_;
  else
    head_ = slot->next_;
  if (slot->next_)
    slot->next_->previous_ = slot->previous_;
  else
    tail_ = slot->previous_;
  slot->next_ = slot->previous_ = nullptr;
}

void SignalSlotList::removeAll() {
  while (head_) {
    SignalSlot* slot = head_;
    unlink(slot);
    delete slot;
  }
}

void SignalSlotList::disconnect(ISubject* subject) {
  if (!subject) return;
  for (SignalSlot* slot = head_; slot;) {
    // Read before the delete, which frees the slot holding the link.
    SignalSlot* next = slot->next_;
    if (slot->subject_ == subject) {
      unlink(slot);
      delete slot;
    }
    slot = next;
  }
}

int32_t SignalSlotList::count() const {
  int32_t n = 0;
  for (SignalSlot* s = head_; s; s = s->next_) ++n;
  return n;
}
