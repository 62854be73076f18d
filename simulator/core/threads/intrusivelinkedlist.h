#pragma once

// Doubly linked list whose links live inside the elements, so that queueing
// an element never allocates. The background worker's task queue and the
// file I/O manager's notify list are such lists.

namespace Core {

/** The two links an element of an IntrusiveLinkedList carries. An element
    sits in at most one list at a time; both links are null outside a list. */
struct IntrusiveLink {
  IntrusiveLink* previous = nullptr;
  IntrusiveLink* next = nullptr;
};

/** List of elements of type T, each of which derives from IntrusiveLink.
    The list never owns its elements: whoever appends an element decides when
    it is unlinked and deleted. Not thread-safe; callers guard it. */
template <class T>
class IntrusiveLinkedList {
 public:
  IntrusiveLinkedList() = default;
  IntrusiveLinkedList(const IntrusiveLinkedList&) = delete;
  IntrusiveLinkedList& operator=(const IntrusiveLinkedList&) = delete;

  /** First element, or null when the list is empty (lent). */
  T* getFirst() const { return static_cast<T*>(first); }
  /** Last element, or null when the list is empty (lent). */
  T* getLast() const { return static_cast<T*>(last); }
  /** Element after the given one, or null at the end (lent). */
  static T* getNext(const T* element) { return static_cast<T*>(element->IntrusiveLink::next); }
  bool isEmpty() const { return first == nullptr; }

  /** Appends an element that is in no list. */
  void append(T* element) {
    IntrusiveLink* link = element;
    link->previous = last;
    link->next = nullptr;
    if (last)
      last->next = link;
    else
      first = link;
    last = link;
  }

  /** Takes an element of this list out of it and clears its links. */
  void remove(T* element) {
    IntrusiveLink* link = element;
    if (link->previous)
      link->previous->next = link->next;
    else
      first = link->next;
    if (link->next)
      link->next->previous = link->previous;
    else
      last = link->previous;
    link->previous = link->next = nullptr;
  }

  /** Unlinks and returns the first element, or null when the list is empty. */
  T* removeFirst() {
    T* element = getFirst();
    if (element) remove(element);
    return element;
  }

  /** Number of elements (walks the list). */
  int count() const {
    int n = 0;
    for (IntrusiveLink* link = first; link; link = link->next) n++;
    return n;
  }

 private:
  IntrusiveLink* first = nullptr;
  IntrusiveLink* last = nullptr;
};

}  // namespace Core
