#pragma once
// What the system tells about this computer: its name, its model and an
// identifier of the machine that is stable across restarts.
//
// The machine's own identity (/etc/machine-id) is a secret of the machine:
// it is never handed out. A program gets an identifier made for it alone,
// as systemd makes application-specific machine ids: HMAC-SHA256 keyed with
// the machine id over the program's 128-bit application id, cut to 128 bits
// and marked as a version 4 UUID. Two programs (or two application ids) get
// unrelated identifiers, and none of them reveals the machine id.
//
// Every reader of the machine's files reads a bounded amount and answers an
// empty text when the file is missing or unreadable. Any thread.

#include <cstdint>
#include <string>
#include <string_view>

class SystemInformation {
 public:
  /// Most bytes of a name or model text that are answered.
  static constexpr size_t kMaxText = 255;

  /// The computer's host name, every byte that is not printable ASCII
  /// replaced by '?'; "" when the system gives none.
  static std::string getComputerName();
  /// The computer's model: the firmware's product name, else the kernel's
  /// name and machine ("Linux x86_64"); printable ASCII only.
  static std::string getDeviceModel();
  /// The identifier of this machine for the application applicationId (16
  /// bytes, in the order they are written as text), as 32 lower-case hex
  /// digits; "" when the machine has no readable machine id.
  static std::string getDeviceIdentifier(const uint8_t (&applicationId)[16]);

  /// The application-specific identifier for machineId and applicationId
  /// (the derivation above), as 32 lower-case hex digits; "" when the hash
  /// cannot be made.
  static std::string makeApplicationIdentifier(const uint8_t (&machineId)[16], const uint8_t (&applicationId)[16]);
  /// Reads a machine id file's text (32 hex digits, then optionally a line
  /// feed) into 16 bytes. False (out unspecified) for anything else, or for
  /// the all-zero id.
  static bool parseMachineId(std::string_view text, uint8_t (&out)[16]);
};
