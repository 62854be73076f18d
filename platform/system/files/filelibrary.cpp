/*
 * Ties each interface to the one concrete object behind it: an accessor returns the address of
 * that class's instance(), so callers work through the interface alone, and asking again allocates
 * nothing here and leaves no reference to release.
 */
#include "platform/system/files/filelibrary.h"

#include "platform/system/files/executableloader.h"
#include "platform/system/files/filesystem.h"
#include "platform/system/files/filetyperegistry.h"
#include "platform/system/files/fileutilities.h"
#include "platform/system/files/systemfolders.h"

IFileSystem* GetFileSystem() { return &FileSystem::instance(); }
IFileUtilities* GetFileUtilities() { return &FileUtilities::instance(); }
IFileTypeRegistry* GetFileTypeRegistry() { return &FileTypeRegistry::instance(); }
ISystem* GetSystem() { return &SystemFolders::instance(); }
IExecutableLoader* GetExecutableLoader() { return &ExecutableLoader::instance(); }

// One module: the program. Plug-ins would answer their own identifiers.
const char* GetModuleIdentifier(const void*) { return ""; }
