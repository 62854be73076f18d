#pragma once
// The debug channel: diagnostic lines and warnings (standard error by
// default; see SetDebugOutputHandler of the system library).

/// printf-style line; formatted into 4096 bytes (longer texts are cut to 4095
/// characters) and written as it is (add "\n" yourself).
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes "### Warning: <text>" through debugPrint, then reports the text,
/// stripped of every trailing newline, with the application's module handle
/// to the system library's warning channel.
void debugWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
