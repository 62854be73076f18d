/*
 * Turns one run of the text entry service into a yes-or-no answer, so a caller can chain a further
 * step that runs only on a usable name.
 */
#include "program/forms/nameentry.h"

#include "appshell/views/guiobject.h"
#include "platform/gui/services/itextentry.h"
#include "rooms/files/venuemanager.h"

bool NameEntry::ask(const char16_t* title, const char16_t* prompt, const String& proposal, String& out) {
  ObjectReference<ITextEntry> entry = createGuiObject<ITextEntry>(ITextEntry::kClassId);
  if (!entry) return false;
  entry->setTitle(title);
  entry->setPrompt(prompt);
  entry->setText(proposal.data());
  if (!entry->run()) return false;
  const String typed(entry->getText());
  if (typed.isEmpty()) return false;
  out = typed;
  return true;
}

bool NameEntry::createVenue(VenueManager& manager) {
  String name;
  // The && leaves the manager untouched unless a name was given; a false from the manager is
  // passed on too.
  return ask(u"New Venue", u"Name of the new venue:", String(), name) && manager.createVenue(name);
}
