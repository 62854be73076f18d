#pragma once
// The GUI library's key command editor, for the keyboard shortcut commands.

class IUnknown;

/// A new key command editor (count 1), or null: the headless GUI library
/// has none yet.
IUnknown* createKeyCommandEditor();
