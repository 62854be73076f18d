/*
 * Keeps the one process-wide pointer through which the installed services are reached.
 */
#include "rooms/model/venueservices.h"

namespace {
VenueServices* installed = nullptr;
}  // namespace

VenueServices* VenueServices::get() { return installed; }

void VenueServices::install(VenueServices* services) { installed = services; }
