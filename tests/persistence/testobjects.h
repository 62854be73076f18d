#pragma once
// Small classes that save and load themselves, for the archive tests.

#include <cstdint>

#include "core/attributes/attributes.h"
#include "core/object/object.h"
#include "core/storage/storage.h"

/// Saves "x" and "y"; its save fails when failSave is set.
class TestPoint : public Object {
  DECLARE_CLASS(TestPoint, Object)
 public:
  TestPoint() = default;
  TestPoint(int64_t x, int64_t y) : x(x), y(y) {}
  bool save(Storage& storage) const override {
    storage.getAttributes().setInt64("x", x);
    storage.getAttributes().setInt64("y", y);
    return !failSave;
  }
  bool load(const Storage& storage) override {
    x = storage.getAttributes().getInt64("x");
    y = storage.getAttributes().getInt64("y");
    return true;
  }
  int64_t x = 0;
  int64_t y = 0;
  bool failSave = false;
};

/// A subclass with "z" and a persistent name of its own.
class TestPoint3 : public TestPoint {
  DECLARE_CLASS(TestPoint3, TestPoint)
 public:
  bool save(Storage& storage) const override {
    TestPoint::save(storage);
    storage.getAttributes().setInt64("z", z);
    return true;
  }
  bool load(const Storage& storage) override {
    TestPoint::load(storage);
    z = storage.getAttributes().getInt64("z");
    return true;
  }
  int64_t z = 0;
};

/// An unrelated class that input must not make where points are expected;
/// counts its instances.
class TestSecret : public Object {
  DECLARE_CLASS(TestSecret, Object)
 public:
  TestSecret() { ++made; }
  bool load(const Storage&) override {
    ++loaded;
    return true;
  }
  static inline int made = 0;
  static inline int loaded = 0;
};

/// A point whose load fails.
class TestBrokenPoint : public TestPoint {
  DECLARE_CLASS(TestBrokenPoint, TestPoint)
 public:
  bool load(const Storage&) override { return false; }
};
