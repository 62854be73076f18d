#pragma once

#include "core/text/string.h"

class VenueManager;

/// Asks the person for a name through the text entry service (ITextEntry):
/// what the "New ..." and "Rename" buttons of the main window share.
/// GUI thread only.
class NameEntry {
 public:
  /// Shows the entry with title, prompt (UTF-16) and proposal; true with
  /// the typed name in out when it was confirmed with a name, false (out
  /// untouched) when canceled, left empty or when no entry could be made.
  static bool ask(const char16_t* title, const char16_t* prompt, const String& proposal, String& out);
  /// Asks the new venue's name and has manager (lent) make, store and show
  /// it; false (no venue made, no file written) when the entry was
  /// canceled or left empty.
  static bool createVenue(VenueManager& manager);
};
