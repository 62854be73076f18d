#pragma once

class IItemFilter;

/// Where the speaker list's filter of the current venue comes from: the
/// venue (above the speakers) installs the one implementation, so the Wi-Fi
/// setup can put the venue's filter back when it closes instead of leaving
/// the list unfiltered. Without an implementation there is no venue filter.
///
/// The implementation is lent (installed for the process). GUI thread only.
class VenueListFilterSource {
 public:
  /// The installed implementation (lent), or null.
  static VenueListFilterSource* get();
  /// Installs source (lent; null removes the current one).
  static void install(VenueListFilterSource* source);

  /// The filter the current venue keeps on the speaker list (lent), or null
  /// for none.
  virtual IItemFilter* getVenueListFilter() = 0;

 protected:
  ~VenueListFilterSource() = default;
};
