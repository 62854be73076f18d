#pragma once
// An iterator over nothing: always done; next and previous answer null.

#include "core/containers/iterator.h"

class EmptyIterator : public Iterator {
  DECLARE_CLASS(EmptyIterator, Iterator)
 public:
  EmptyIterator() = default;
  EmptyIterator(const EmptyIterator& other) = default;

  bool done() const override { return true; }
  void first() override {}
  void last() override {}
  Object* next() override { return nullptr; }
  Object* previous() override { return nullptr; }
};
