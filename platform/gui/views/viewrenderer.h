#pragma once
// Draws views offscreen: a view and its children into a bitmap, a view alone
// into a recording, or a view into a PNG file for a person to look at.

#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicsrecording.h"
#include "platform/gui/views/inativeview.h"

class IGraphics;
class ViewDamage;

class ViewRenderer {
 public:
  /// A new bitmap (count 1 for the caller) of view's size at scaleFactor
  /// (0: the view's content scale), holding the view and, on top, its
  /// children, each clipped to its rectangle. Null for a view that is not
  /// one of this library's or when the bitmap cannot be made.
  static IBitmap* renderToBitmap(INativeView* view, float scaleFactor = 0);
  /// Draws view and its children into graphics, the view's top left corner
  /// at the port's origin. Only ports of this library's bitmaps take it;
  /// others are left alone (a recording takes record()).
  static void renderInto(INativeView* view, IGraphics* graphics);
  /// Draws only what damage (window coordinates: view's top left corner
  /// at the port's origin) covers: the port is clipped to it, a view whose
  /// shown part misses it is passed over with its children, and each view
  /// drawn gets the bounding box of the damage within it as its update
  /// rectangle (a view may draw more; the clip keeps the rest). Clears
  /// nothing: the caller clears the damaged area first when it wants.
  /// Only ports of this library take it, as renderInto.
  static void renderDamage(INativeView* view, IGraphics* graphics, const ViewDamage& damage);
  /// A new recording (count 1) of the calls view itself makes when it draws
  /// its whole client area; null when it cannot be made.
  static IGraphicsRecording* record(INativeView* view);
  /// renderToBitmap, written as a PNG file (path UTF-8); false on failure.
  static bool writePng(INativeView* view, const char* path, float scaleFactor = 0);
};
