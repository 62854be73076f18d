/*
 * Gathers the damage of a view tree into a short list of rectangles in the root's coordinates.
 * collect walks the tree, takes each native view's damage, clips it to what its ancestors show and
 * passes it to add. add drops what is already contained and lets merge join rectangles, cheaply at
 * first and then by force down to kMaxRects. The queries read the resulting list.
 */
#include "platform/gui/views/viewdamage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/gui/views/nativeview.h"

namespace {

int64_t areaOf(const Rect& r) {
  // Worked out in 64 bits, since a product such as 100000 by 100000 does not fit in 32.
  return r.isEmpty() ? 0 : (static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top);
}

Rect unionOf(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool overlaps(const Rect& a, const Rect& b) {
  // Strict comparisons: rectangles that merely share an edge do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int32_t clamped(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Rect moved(const Rect& r, int64_t dx, int64_t dy) {
  return Rect{clamped(r.left + dx), clamped(r.top + dy), clamped(r.right + dx), clamped(r.bottom + dy)};
}

/// The view's own rectangle (its size at the origin).
Rect clientOf(const Rect& size) {
  return Rect{0, 0, clamped(static_cast<int64_t>(size.right) - size.left),
              clamped(static_cast<int64_t>(size.bottom) - size.top)};
}

// x and y are the view's origin in root coordinates, in 64 bits so that nested offsets do not
// overflow; shown is its visible part there.
void collectTree(NativeView* view, int64_t x, int64_t y, const Rect& shown, ViewDamage& out) {
  Rect size;
  view->getSize(size);
  Rect damage = view->takeDamage();
  // Clipped to the view in its own coordinates, then moved and clipped to the visible part. Damage
  // outside either is dropped, although it has been taken.
  if (!damage.isEmpty() && damage.intersect(clientOf(size))) {
    damage = moved(damage, x, y);
    if (damage.intersect(shown)) out.add(damage);
  }
  for (int32_t i = 0; i < view->countChildren(); ++i) {
    NativeView* child = NativeView::from(view->getChild(i));
    if (!child) continue;
    Rect r;
    child->getSize(r);
    // A child's damage is taken even where nothing of it shows, so that it
    // does not come back once it does.
    Rect childShown = moved(clientOf(r), x + r.left, y + r.top);
    if (!childShown.intersect(shown)) childShown = Rect{};
    collectTree(child, x + r.left, y + r.top, childShown, out);
  }
}

}  // namespace

void ViewDamage::add(const Rect& rect) {
  if (rect.isEmpty()) return;
  for (const Rect& r : rects_)
    if (contains(r, rect)) return;
  // Rectangles that the new one contains go first, so the list holds no duplicates of its area.
  rects_.erase(std::remove_if(rects_.begin(), rects_.end(), [&](const Rect& r) { return contains(rect, r); }),
               rects_.end());
  rects_.push_back(rect);
  merge();
}

void ViewDamage::merge() {
  // Overlapping rectangles whose union paints nothing the two did not
  // (or only the part they share twice) become one.
  for (bool merged = true; merged;) {
    // Starts over after each join, because the larger rectangle may now fit with one that was
    // passed before.
    merged = false;
    for (size_t i = 0; i < rects_.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects_.size() && !merged; ++j) {
        const Rect& a = rects_[i];
        const Rect& b = rects_[j];
        const Rect u = unionOf(a, b);
        // (0,0,10,10) and (5,0,15,10) join, as 150 is at most 200. (0,0,10,10) and (5,5,15,15)
        // stay apart, as their union is 225.
        if (overlaps(a, b) && areaOf(u) <= areaOf(a) + areaOf(b)) {
          rects_[i] = u;
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
  while (rects_.size() > kMaxRects) {
    size_t bestI = 0, bestJ = 1;
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        // The extra area a join would paint: (0,0,10,10) and (20,0,30,10) give 300 - 200 = 100.
        // The pair with the least is joined.
        const int64_t growth = areaOf(unionOf(rects_[i], rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
        if (growth < bestGrowth) {
          bestGrowth = growth;
          bestI = i;
          bestJ = j;
        }
      }
    // The two go with any other the union holds.
    const Rect u = unionOf(rects_[bestI], rects_[bestJ]);
    // Removes at least the chosen pair and adds one, so each round shortens the list and the loop
    // ends.
    rects_.erase(std::remove_if(rects_.begin(), rects_.end(), [&](const Rect& r) { return contains(u, r); }),
                 rects_.end());
    rects_.push_back(u);
  }
}

void ViewDamage::collect(NativeView* root) {
  if (!root) return;
  Rect size;
  root->getSize(size);
  // Adds to what the list already holds. The root's own left and top are left out, so its corner
  // is (0,0).
  collectTree(root, 0, 0, clientOf(size), *this);
}

Rect ViewDamage::getBounds() const {
  if (rects_.empty()) return Rect{};
  Rect bounds = rects_.front();
  for (const Rect& r : rects_) bounds = unionOf(bounds, r);
  return bounds;
}

Rect ViewDamage::within(const Rect& area) const {
  Rect result;
  // Works on a copy, because intersect cuts the rectangle it is called on.
  for (Rect r : rects_)
    if (r.intersect(area)) result = result.isEmpty() ? r : unionOf(result, r);
  return result;
}

bool ViewDamage::covers(const Rect& rect) const {
  // One rectangle must contain rect alone; false is also the answer when several cover it only
  // together.
  return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return contains(r, rect); });
}
