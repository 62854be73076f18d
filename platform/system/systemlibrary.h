#pragma once
// Entry points of the system library used by the object model: the signal
// handler, named channels, the object table, error collection, new UIDs,
// debug output and hashing. Every accessor answers a process-wide object that
// lives until the process ends (lent; not counted).

#include <cstddef>
#include <cstdint>

#include "platform/system/kernel/atomtable.h"
#include "platform/system/kernel/errorhandler.h"
#include "platform/system/kernel/isignalhandler.h"
#include "platform/system/kernel/objecttable.h"

ISignalHandler* GetSignalHandler();
IAtomTable* GetAtomTable();
IObjectTable* GetObjectTable();
IErrorHandler* GetErrorHandler();

/// A new random UID from the kernel's random source (getrandom). kResultOk,
/// or kResultFalse with uid unchanged when no randomness could be had.
tresult CreateUID(UID& uid);

/// Writes text (null: nothing) to the debug channel: standard error, or the
/// handler installed with SetDebugOutputHandler.
void DebugPrintCString(const char* text);

/// Reports a warning text with the handle of the module that raised it. The
/// text itself is not printed here (the caller prints its own line); an
/// installed handler receives it.
void DebugReportWarning(const void* module, const char* text);

/// Receives debug output instead of standard error: kind 0 for a printed
/// line, 1 for a reported warning (module set). Null restores the default.
using DebugOutputHandler = void (*)(int kind, const void* module, const char* text, void* context);
void SetDebugOutputHandler(DebugOutputHandler handler, void* context);

/// Ends the process at once with exitCode: standard output and error are
/// flushed, nothing else runs (no exit handlers, no destructors).
[[noreturn]] void DebugExitProcess(int exitCode);

/// Marks the calling thread as the program's main (GUI) thread; the program
/// entry calls it first. Later calls move the mark.
void MarkMainThread();
/// True on the thread marked by MarkMainThread, and on any thread while
/// none is marked.
bool IsMainThread();

/// 32-bit hash of size bytes at data with a seed (MurmurHash3, x86 32-bit
/// variant). Equal bytes and seed always give the same value.
uint32_t Hash(const void* data, size_t size, uint32_t seed);
