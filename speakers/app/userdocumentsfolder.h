#pragma once

class String;
class Url;

/// The folders of the files a user keeps with this application: below the
/// documents folder, "Korvalis", then the application's folder (the runtime
/// root's title, else its name, made a legal file name), then the folder
/// asked for ("DFU", "Presets", ...). Owns nothing. GUI thread only.
class UserDocumentsFolder {
 public:
  /// The location of the folder name (a plain folder name; ".." and names
  /// with "/" are refused) below the application's folder; nothing is
  /// created. False (out untouched) when the documents folder cannot be
  /// had or name is no plain name.
  static bool locate(const String& name, Url& out);
  /// locate, then the folder is created when missing (with the folders
  /// above it). False when it cannot be located or made.
  static bool make(const String& name, Url& out);
};
