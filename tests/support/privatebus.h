#pragma once
// A D-Bus message bus of a test's own (dbus-daemon with the session
// configuration, which lets any client own any name), so a test can play a
// system service without touching the machine's buses, and what such a
// test does on it through GIO. Stopped when the object goes.

#include <gio/gio.h>

#include <string>

#include "tests/support/spawnedserver.h"

class PrivateBus {
 public:
  PrivateBus() = default;
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  /// The daemon program, or "" when it is not installed.
  static std::string program() { return SpawnedServer::find({"/usr/bin/dbus-daemon", "/bin/dbus-daemon"}); }

  /// Starts the daemon; true once it told its address (within timeoutMs).
  bool start(int timeoutMs = 30000) {
    const std::string path = program();
    if (path.empty() || !address_.empty()) return false;
    address_ = process_.start({path, "--session", "--nofork", "--nopidfile", "--print-address=3"}, timeoutMs);
    return !address_.empty();
  }

  /// The bus's address once started.
  const std::string& address() const { return address_; }

  /// A new client connection to the bus (the caller's reference), or null.
  GDBusConnection* connect() const {
    return g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }
  /// connection becomes the primary owner of name; false when it does not.
  static bool own(GDBusConnection* connection, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;
  }
  /// A round trip to the bus: what connection sent before is processed.
  static bool roundTrip(GDBusConnection* connection) {
    GVariant* reply =
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
  }
  /// Broadcasts logind's PrepareForSleep(sleeping) from connection and
  /// waits until it left.
  static bool emitPrepareForSleep(GDBusConnection* connection, bool sleeping) {
    return g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/login1",
                                         "org.freedesktop.login1.Manager", "PrepareForSleep",
                                         g_variant_new("(b)", sleeping), nullptr) &&
           g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  }

 private:
  SpawnedServer process_;
  std::string address_;
};
