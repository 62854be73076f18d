#pragma once
// System folders by four-letter code.
//
//   code    folder (created on first use)
//   'Docs'  $XDG_DOCUMENTS_DIR, else $HOME/Documents
//   'Sett'  $XDG_CONFIG_HOME, else $HOME/.config
//   'Apps'  as 'Sett'
//   'Supp'  the folder of the running executable
//   'Plug'  "Plugins" beside the executable
//   'Cont'  $XDG_DATA_HOME, else $HOME/.local/share
// Variables that are empty or not absolute paths are ignored.

#include <cstdint>

#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

/// A four-letter code ("Docs" -> 'D' in the high byte), built without
/// multi-character literals.
constexpr uint32_t fourCharCode(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

namespace SystemFolder {
inline constexpr uint32_t kDocuments = fourCharCode("Docs");
inline constexpr uint32_t kSettings = fourCharCode("Sett");
inline constexpr uint32_t kApplicationSettings = fourCharCode("Apps");
/// The alternative settings folder some settings files ask for; on Linux the
/// same folder as kApplicationSettings.
inline constexpr uint32_t kAlternateApplicationSettings = fourCharCode("xAps");
inline constexpr uint32_t kSupport = fourCharCode("Supp");
inline constexpr uint32_t kPlugIns = fourCharCode("Plug");
inline constexpr uint32_t kContent = fourCharCode("Cont");
}  // namespace SystemFolder

class ISystem : public IUnknown {
 public:
  static constexpr UID iid{0xC27A5E08, 0x3F61, 0x4B94, 0x87, 0xD2, 0x5A, 0x1E, 0x0C, 0x93, 0x6B, 0x24};

  /// out becomes the folder of code (a "file" folder location), created when
  /// missing. False (out untouched) for an unknown code, or when the folder
  /// cannot be named or created.
  virtual bool getLocation(uint32_t code, FileLocation& out) = 0;

 protected:
  ~ISystem() = default;
};
