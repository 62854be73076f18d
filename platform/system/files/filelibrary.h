#pragma once
// Entry points of the system library for files, folders, file types and the
// running program. Every accessor answers a process-wide object that lives
// until the process ends (lent; not counted).

#include "platform/system/files/iexecutableloader.h"
#include "platform/system/files/ifilesystem.h"
#include "platform/system/files/ifiletyperegistry.h"
#include "platform/system/files/ifileutilities.h"
#include "platform/system/kernel/isystem.h"

IFileSystem* GetFileSystem();
IFileUtilities* GetFileUtilities();
IFileTypeRegistry* GetFileTypeRegistry();
ISystem* GetSystem();
IExecutableLoader* GetExecutableLoader();

/// The identifier of a module, the host part of its "resource" urls; lent,
/// never null. The program itself (null or its own handle) is "", so its
/// resources read "resource:///name".
const char* GetModuleIdentifier(const void* module);
