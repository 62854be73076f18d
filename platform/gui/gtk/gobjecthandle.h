#pragma once
// The one owning handle of a GObject: holds one reference.
//
// Move-only: moving hands the reference over, assigning releases the old
// reference first, reset() releases (when set) and clears, detach() hands
// the reference over without releasing it, destruction releases.
//   auto menu = GObjectHandle<GMenu>::adopt(g_menu_new());      // takes the creator's reference
//   auto list = GObjectHandle<GListModel>::share(toplevels);    // takes a reference of its own
//   GMenu* lent = menu.get();                                   // lent: never released by its holder
//
// A floating reference (a widget nobody holds yet) is no owned reference:
// sink it first, g_object_ref_sink() answers the object with the reference
// it now owns, and adopt that. Widgets a container took stay with their
// container; only references the code itself owns go into a handle.
// GUI thread only, as the objects it holds.

#include <glib-object.h>

#include <cstddef>
#include <utility>

template <class T>
class GObjectHandle {
 public:
  GObjectHandle() = default;
  GObjectHandle(std::nullptr_t) {}
  GObjectHandle(const GObjectHandle&) = delete;
  GObjectHandle& operator=(const GObjectHandle&) = delete;
  GObjectHandle(GObjectHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  /// Releases the old reference (when set), then holds other's.
  GObjectHandle& operator=(GObjectHandle&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
      if (old) g_object_unref(old);
    }
    return *this;
  }
  ~GObjectHandle() { reset(); }

  /// A holder that takes over the caller's reference to object (no new
  /// reference; null allowed): the result of a *_new() or of a call that
  /// hands out a reference.
  [[nodiscard]] static GObjectHandle adopt(T* object) {
    GObjectHandle h;
    h.object_ = object;
    return h;
  }
  /// A holder of a new reference to object (null allowed): for an object
  /// someone else owns that must live as long as the holder.
  [[nodiscard]] static GObjectHandle share(T* object) {
    if (object) g_object_ref(object);
    return adopt(object);
  }

  /// Releases the reference (when set) and clears the holder.
  void reset() {
    if (T* old = std::exchange(object_, nullptr)) g_object_unref(old);
  }
  /// Gives up the reference to the caller without releasing it; the holder
  /// is cleared.
  [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }

  /// The object, lent; may be null.
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};
