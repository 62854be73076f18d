#pragma once
// The settings snapshot of a speaker: the Attributes tree of its storable
// settings that the speaker settings filter accepts. Rooms keep one per
// position so that a speaker's settings outlive its absence, group settings
// apply one to every member, and the clipboard carries one as JSON text.
//
// The snapshot names parameters and child components by name only, so it
// fits any speaker: names it holds that the speaker lacks are ignored.
// Applying it sets only what it holds: a setting it lacks (a snapshot of
// another family, an older file, a partial one) stays as the speaker has
// it, since a model default pushed in its place may mean another entry or
// value on a device whose lists and ranges differ from the model's.

class Attributes;
class UniversalComponent;

/// Writes the snapshot of component into attributes (lent; filled, not
/// emptied). Nothing to answer: a save through the filter does not fail.
void saveComponentSettings(UniversalComponent& component, Attributes& attributes);

/// Applies the snapshot attributes (lent, read only) to component, each
/// change with update; what it lacks is left as it is. Never fails as a whole: values out of range are
/// clamped by their parameters, names without counterpart are ignored.
void loadComponentSettings(UniversalComponent& component, Attributes& attributes);
