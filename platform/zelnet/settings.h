// Settings of one network manager instance.
#pragma once

#include <cstdint>
#include <string>

namespace Korvalis::ZEL {

struct Settings {
  // Discovery address. Servers bind their UDP port on it and clients probe
  // it. Loopback by default: the protocol has no authentication, so making
  // devices reachable from other machines is an explicit choice.
  std::string discoveryAddress = "127.0.0.1";
  // Discovery ports: each registered server binds the first free UDP port
  // of [portBase, portBase + portCount); clients probe every port of it.
  // The ranges lie below the Linux ephemeral range so that outgoing
  // connections never occupy them.
  uint16_t portBase = 29870;
  uint16_t portCount = 64;
  // Announcement ports, right after the discovery ports: each client
  // listens on the first free UDP port of [portBase + portCount,
  // portBase + portCount + clientPortCount), and a server announces itself
  // to all of them when it registers and says goodbye to them when it
  // leaves, so running clients see it come and go at once. A client that
  // finds none free listens elsewhere and sees new servers at its next probe
  // round. 0: no announcements.
  uint16_t clientPortCount = 16;
  // Clients probe at start, on rescan and every probeIntervalMs; a server
  // that misses missedRounds rounds in a row becomes unavailable.
  int32_t probeIntervalMs = 1000;
  int32_t missedRounds = 3;
  // How long a connection stays up after its last link closed and its last
  // record went out, so a record sent right after closing still goes out.
  int32_t linkGraceMs = 2000;
  // A file transfer without any record for this long fails.
  int32_t transferTimeoutMs = 15000;
  // Most bytes of partial frames held for all connections together; past
  // it, the connection holding the most is closed with a report line.
  // Room for a few of the largest frames (16 MiB each).
  uint64_t maxBufferedInput = 64ull * 1024 * 1024;
  // Folder under which the device side keeps one folder of files per
  // server (named after the server's serial). Empty: the simulator's
  // settings folder ($APPDATA, else $XDG_CONFIG_HOME, else $HOME/.config)
  // followed by "Korvalis/Vemla/Files".
  std::string fileRoot;
  // Most bytes the stored files of one server may take together in its
  // folder; a store that would pass it is refused with status 2.
  uint64_t fileQuotaBytes = 1024ull * 1024 * 1024;

  // The defaults, with discoveryAddress, portBase, portCount and
  // clientPortCount taken from the environment variables ZELNET_ADDRESS,
  // ZELNET_PORT_BASE, ZELNET_PORT_COUNT and ZELNET_CLIENT_PORT_COUNT when
  // they are set and valid (so that several test programs, or a test and a
  // running program, keep apart). The process-wide manager of
  // ZELGetNetworkManager() uses these. A variable set to an empty text counts
  // as unset; one set to anything else that is not valid keeps the default,
  // and problem (when lent and still empty) receives a line naming the first
  // such variable and what it must be, for a caller that refuses to run so.
  static Settings fromEnvironment(std::string* problem = nullptr);
};

}  // namespace Korvalis::ZEL
