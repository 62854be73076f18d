#pragma once
// Drags with the real pointer while a display runs: the driver of the GUI
// library's drag operation and its drag detection. A press that reaches the
// views through a GtkViewHost may become a drag: detection waits in the run
// loop until the pointer moves beyond kThreshold pixels (a drag) or is
// released (a click, whose release then reaches the views as usual). A
// running drag follows the host's pointer: the deepest view under it that
// takes the drag gets enter, over and leave, the release drops there; over
// no view of ours (outside the host) the drag has no target. The drag's
// icon, when it has one, follows the pointer beside it.
//
// One per process (the state is static); installed by GtkDisplay. Keeps no
// reference beyond a drag: the views refusing a drag are held until it
// ends; the host is lent and forgotten when it goes. GUI thread only.

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/guivalues/point.h"

class GtkViewHost;
struct KeyEvent;

class GtkDragDriver {
 public:
  /// How far (pixels, either axis) the pointer moves before a press is a drag.
  static constexpr int32_t kThreshold = 4;
  /// What the host does with a release it handed over.
  enum Release { kNotTaken, kTaken, kLater };

  /// Installs the driver and the detector with the drag operation.
  static void install();
  /// Withdraws both (the drag operation is headless again).
  static void uninstall();
  static bool isInstalled();

  /// A press at p (host coordinates) starts on host: detection and a drag
  /// of this press follow host's pointer.
  static void pressed(GtkViewHost* host, Point p);
  /// A move of host's pointer to p: true when a detection or a drag took
  /// it (the views' mouse handlers do not get it).
  static bool takeMove(GtkViewHost* host, Point p);
  /// A release at p on host: kTaken when it ended a drag (the views got the
  /// drop); kLater when it ended a detection as a click (the host delivers
  /// it again after the press's handlers); kNotTaken otherwise. Before a
  /// drop, host paints without the drag's icon (waited for 2 s at most).
  static Release takeRelease(GtkViewHost* host, Point p);
  /// A key pressed on host: true when it broke off host's drag (Escape
  /// while one runs); the views do not get it then.
  static bool takeKey(GtkViewHost* host, const KeyEvent& key);
  /// host goes: a detection ends as a click, a drag is canceled.
  static void forget(GtkViewHost* host);
  /// Appends to snapshot (lent) the icon of host's drag under way (if it
  /// has one) beside the pointer, over host's views: a node of the icon's
  /// own, so a move of it repaints only where it was and where it is.
  static void snapshotIcon(GtkViewHost* host, GtkSnapshot* snapshot);
};
