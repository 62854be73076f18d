#pragma once
// The base of the archives that turn an attribute list into bytes and back.
//
// An archive lives for one save or one load: the caller builds a concrete
// archive on the stack over a stream, sets flags, mode or context if needed,
// makes one call and destroys it. Objects never see a file format: they fill
// or read an Attributes list through a Storage that names this archive, and
// may look at its mode and context.
//
// Ownership: the stream is lent (never released); the context list is
// retained while set and released by the destructor.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"

class Attributes;
class IStream;
class Object;

class Archive {
 public:
  /// Option bits of the flags word that every archive reads the same way;
  /// each concrete archive names its other bits and ignores the rest.
  enum Flags : int32_t {
    kTypedObjects = 0x04,  ///< objects carry their class and are re-created
  };
  /// Format codes of getFormat.
  enum Format : int32_t { kXmlFormat = 0, kJsonFormat = 2, kUBJsonFormat = 3 };

  /// Mode names: why a tree of objects is saved or loaded.
  static constexpr const char* kModeUndo = "undo";
  static constexpr const char* kModeCopy = "copy";
  static constexpr const char* kModePreview = "preview";

  /// Over stream (lent, may be null for archives that only convert lists);
  /// flags 0, empty mode, no context.
  explicit Archive(IStream* stream);
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  /// Releases the context; leaves the stream alone.
  virtual ~Archive();

  virtual int32_t getFormat() const = 0;
  /// True when stored objects do not record their classes.
  virtual bool isAnonymous() const = 0;
  /// Writes the whole list to the stream. A failure may leave part of it
  /// written.
  [[nodiscard]] virtual bool saveAttributes(const CString& rootName, const Attributes& list) = 0;
  /// Reads the stream and adds what it finds to list. A failure may leave
  /// part of it added.
  [[nodiscard]] virtual bool loadAttributes(const CString& rootName, Attributes& list) = 0;

  int32_t getFlags() const { return flags_; }
  void setFlags(int32_t flags) { flags_ = flags; }
  const CString& getMode() const { return mode_; }
  void setMode(const CString& mode) { mode_ = mode; }
  bool isMode(const char* mode) const { return mode_ == mode; }
  /// The stream (lent), or null.
  IStream* getStream() const { return stream_; }
  /// The context list (lent), or null.
  Attributes* getContext() const { return context_.get(); }
  /// Retains context (may be null) and releases the previous one.
  void setContext(Attributes* context);

  /// Saves object into a new list and writes it. False when the object's
  /// save fails (nothing is written then) or writing fails.
  [[nodiscard]] bool saveObject(const CString& rootName, const Object& object);
  /// Reads a new list and loads object from it. False when reading fails
  /// (the object is not called then) or the object's load fails.
  [[nodiscard]] bool loadObject(const CString& rootName, Object& object);

 private:
  int32_t flags_ = 0;
  CString mode_;
  IStream* stream_;
  ObjectReference<Attributes> context_;
};
