#pragma once

#include "core/object/object.h"
#include "remote/network/iitemfilter.h"

class Venue;

/// The speaker list's filter of one venue: it keeps the speakers that may
/// still be placed (listable, and in no room of the venue) and signals
/// "changed" whenever that set may have changed.
///
/// The venue is a plain back link (lent); the venue clears it when it goes,
/// after which the filter accepts nothing. GUI thread only.
class VenueNetworkFilter : public Object, public IItemFilter {
  DECLARE_CLASS_ABSTRACT(VenueNetworkFilter, Object)
 public:
  explicit VenueNetworkFilter(Venue* venue) : venue_(venue) {}

  /// IItemFilter (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// True for a listable speaker item that no room of the venue holds;
  /// false for anything else and after the venue went.
  bool accept(IObject* item) override;

  /// Signals "changed" to the filter's observers.
  void signalFilterChanged();

  Venue* getVenue() const { return venue_; }
  void setVenue(Venue* venue) { venue_ = venue; }

 private:
  Venue* venue_;
};
