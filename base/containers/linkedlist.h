#pragma once

#include <new>
#include <utility>

namespace Core {

/**
 * Doubly linked list with one heap node per item.
 *
 * Node positions stay valid while other nodes come and go, which is what the
 * framework's list containers and their iterators build on: they keep a
 * Node* as their position and walk next/prev themselves.
 *
 * Ownership: the list owns its nodes and the item objects in them. When the
 * items are pointers, the pointees are NOT owned.
 *
 * Failures: operations that allocate a node answer false (or null) when the
 * allocation fails and leave the list unchanged. Reads of an empty list or
 * an index beyond the end answer a default item (null for pointers).
 * count() and at() walk the list (linear time).
 */
template <typename T>
class LinkedList {
 public:
  struct Node {
    T item;
    Node* next = nullptr;
    Node* prev = nullptr;
  };

  LinkedList() noexcept = default;

  /** Copies every item into new nodes; when memory runs out the copy holds a prefix. */
  LinkedList(const LinkedList& other) {
    for (Node* n = other.head; n; n = n->next)
      if (!append(n->item)) break;
  }

  LinkedList(LinkedList&& other) noexcept : head(other.head), tail(other.tail) { other.head = other.tail = nullptr; }

  LinkedList& operator=(const LinkedList& other) {
    if (this != &other) {
      removeAll();
      for (Node* n = other.head; n; n = n->next)
        if (!append(n->item)) break;
    }
    return *this;
  }

  LinkedList& operator=(LinkedList&& other) noexcept {
    if (this != &other) {
      removeAll();
      head = other.head;
      tail = other.tail;
      other.head = other.tail = nullptr;
    }
    return *this;
  }

  ~LinkedList() { removeAll(); }

  bool isEmpty() const noexcept { return head == nullptr; }

  /** Number of items (walks the list). */
  int count() const noexcept {
    int n = 0;
    for (Node* node = head; node; node = node->next) n++;
    return n;
  }

  /** Appends at the tail; false when no node could be allocated. */
  [[nodiscard]] bool append(const T& item) { return insertBefore(nullptr, item) != nullptr; }

  /** Adds at the head; false when no node could be allocated. */
  [[nodiscard]] bool prepend(const T& item) { return insertBefore(head, item) != nullptr; }

  /**
   * Inserts a new node before the given node of this list (null appends).
   * Answers the new node (lent), or null when no node could be allocated.
   */
  [[nodiscard]] Node* insertBefore(Node* before, const T& item) {
    Node* node = new (std::nothrow) Node{item, nullptr, nullptr};
    if (!node) return nullptr;
    if (!before) {
      node->prev = tail;
      if (tail)
        tail->next = node;
      else
        head = node;
      tail = node;
    } else {
      node->next = before;
      node->prev = before->prev;
      if (before->prev)
        before->prev->next = node;
      else
        head = node;
      before->prev = node;
    }
    return node;
  }

  /** Removes the first node whose item equals the given one; false when absent. */
  bool remove(const T& item) {
    Node* node = findNode(item);
    if (!node) return false;
    removeNode(node);
    return true;
  }

  /** Unlinks and frees a node of this list. The node pointer is invalid afterwards. */
  void removeNode(Node* node) noexcept {
    if (node->prev)
      node->prev->next = node->next;
    else
      head = node->next;
    if (node->next)
      node->next->prev = node->prev;
    else
      tail = node->prev;
    delete node;
  }

  /** Removes the head or tail item; false when the list is empty. */
  bool removeFirst() noexcept {
    if (!head) return false;
    removeNode(head);
    return true;
  }

  bool removeLast() noexcept {
    if (!tail) return false;
    removeNode(tail);
    return true;
  }

  /** Frees every node (the items are destroyed; pointees are not). */
  void removeAll() noexcept {
    Node* node = head;
    while (node) {
      Node* next = node->next;
      delete node;
      node = next;
    }
    head = tail = nullptr;
  }

  /** First node whose item equals the given one, or null (lent). */
  Node* findNode(const T& item) const {
    for (Node* node = head; node; node = node->next)
      if (node->item == item) return node;
    return nullptr;
  }

  bool contains(const T& item) const { return findNode(item) != nullptr; }

  /** Position of the first equal item, or -1. */
  int index(const T& item) const {
    int i = 0;
    for (Node* node = head; node; node = node->next, i++)
      if (node->item == item) return i;
    return -1;
  }

  /** The item at the index (walks the list), or a default item when out of range. */
  T at(int index) const {
    if (index < 0) return T();
    for (Node* node = head; node; node = node->next)
      if (index-- == 0) return node->item;
    return T();
  }

  /** First or last item, or a default item when empty. */
  T getFirst() const { return head ? head->item : T(); }
  T getLast() const { return tail ? tail->item : T(); }

  /** The end nodes (null when empty); lent, valid until removed. */
  Node* getHead() const noexcept { return head; }
  Node* getTail() const noexcept { return tail; }

  /** Forward iteration over the items, for range-for. Removing the current node invalidates it. */
  class Iterator {
   public:
    explicit Iterator(Node* node) noexcept : node(node) {}
    T& operator*() const noexcept { return node->item; }
    Iterator& operator++() noexcept {
      node = node->next;
      return *this;
    }
    bool operator!=(const Iterator& other) const noexcept { return node != other.node; }
    bool operator==(const Iterator& other) const noexcept { return node == other.node; }

   private:
    Node* node;
  };

  Iterator begin() const noexcept { return Iterator(head); }
  Iterator end() const noexcept { return Iterator(nullptr); }

 private:
  Node* head = nullptr;
  Node* tail = nullptr;
};

}  // namespace Core
