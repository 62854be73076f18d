#pragma once
// Copied list items as plain text: the titles of the ListViewItems of a
// collection, in order, empty titles skipped, one line break ("\n", the line
// break of this platform) between two titles and none after the last, as
// UTF-16 little-endian bytes. One process-wide exporter, made on first use,
// registered with the clipboard at start-up and unregistered at shutdown.

#include "core/object/object.h"
#include "platform/gui/services/clipboard.h"

class ListViewItemExporter : public Object, public IClipboardExporter {
 public:
  /// The one exporter (lent; made on first use, lives until exit).
  static ListViewItemExporter& instance();
  /// Start-up and shutdown entries (kernel initializer "ListViewItem",
  /// order 100, and its terminator): register with / unregister from the
  /// clipboard. The initializer answers true.
  static bool initialize();
  static void terminate();

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Only the text format and a collection ({462F2BF1-...}); true when its
  /// first ListViewItem has a non-empty title.
  bool canExport(const UID& format, IUnknown* data) override;
  /// A new memory stream with the text; null for another format or data.
  IStream* exportData(const UID& format, IUnknown* data) override;

  static constexpr int32_t kOrder = 100;
  static constexpr const char* kInitializerName = "ListViewItem";

 private:
  ListViewItemExporter() = default;
};
