#pragma once
// The plug-in manager of the system library: objects made by class UID for
// an interface UID, and the native plug-ins of a folder. Libraries enter the
// classes they provide with their factories.
//
// A native plug-in is a shared object ("*.so") exporting
//   extern "C" int32_t PlugInMain(int32_t reason);
// called with kPlugInLoad after loading (nonzero: keep it) and with
// kPlugInTerminate before it is unloaded.

#include <cstdint>
#include <string>

#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

inline constexpr int32_t kPlugInLoad = 1;
inline constexpr int32_t kPlugInTerminate = 2;
/// The exported entry of a native plug-in.
inline constexpr const char* kPlugInEntryName = "PlugInMain";
/// The category of native plug-ins.
inline constexpr const char* kNativePlugIns = "Native";

/// Decides which files of a plug-in folder are loaded.
class IPlugInFilter {
 public:
  /// True to load the file of that name (UTF-8, without folder).
  virtual bool acceptsPlugIn(const char* fileName) const = 0;

 protected:
  ~IPlugInFilter() = default;
};

/// Offered by an object made from a plug-in class: the class it was made
/// from, by which the plug-in manager describes it.
class IPlugInClass : public IUnknown {
 public:
  static constexpr UID iid{0x2F6D1C93, 0x84B0, 0x4E57, 0xA1, 0x3C, 0x5E, 0x90, 0x7B, 0x24, 0xD8, 0x61};
  virtual UID getPlugInClassId() const = 0;

 protected:
  ~IPlugInClass() = default;
};

/// What the plug-in manager tells of an entered class.
struct PlugInDescription {
  UID classId;
  std::string name;  ///< UTF-8; empty when the class was entered without one
};

class IPlugInManager : public IUnknown {
 public:
  static constexpr UID iid{0x7B2E90D4, 0x5C18, 0x4F3A, 0x96, 0x0B, 0xD8, 0x41, 0x2A, 0x7C, 0xE5, 0x36};

  /// Makes a new object of classId (count 1 for the caller) and hands out its
  /// interfaceId through *out. A class that nobody entered, a failed factory
  /// or an object without the interface: kNoInterface and *out null.
  [[nodiscard]] virtual tresult createInstance(const UID& classId, const UID& interfaceId, void** out) = 0;
  /// Loads the plug-ins of category found directly in folder (a "file"
  /// folder location), in name order: only plain files (no links) ending in
  /// ".so" that filter (lent; null: every file) accepts. A file that does not
  /// load, lacks the entry or answers 0 to kPlugInLoad is left out (a warning
  /// on the debug channel). Answers the number loaded by this call; 0 for
  /// another category or a folder that cannot be read.
  virtual int32_t loadPlugIns(const FileLocation& folder, const char* category, const IPlugInFilter* filter) = 0;
  /// Calls every loaded plug-in with kPlugInTerminate and unloads it, the
  /// last loaded first.
  virtual void terminatePlugIns() = 0;
  virtual int32_t countPlugIns() const = 0;
  /// The description of the class object (lent for the call) was made from,
  /// into out: known when object offers IPlugInClass naming a class entered
  /// here. False, out untouched, otherwise.
  virtual bool getClassDescription(IUnknown* object, PlugInDescription& out) const = 0;
  /// Takes back one reference to an object made here (the caller's); null
  /// is ignored.
  virtual void releaseInstance(IUnknown* object) = 0;

 protected:
  ~IPlugInManager() = default;
};
