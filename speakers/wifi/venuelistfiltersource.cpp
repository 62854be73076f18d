/*
 * Keeps one process-wide pointer, null until install sets it, for get to return.
 */
#include "speakers/wifi/venuelistfiltersource.h"

namespace {
VenueListFilterSource* installed = nullptr;
}  // namespace

VenueListFilterSource* VenueListFilterSource::get() { return installed; }

void VenueListFilterSource::install(VenueListFilterSource* source) { installed = source; }
