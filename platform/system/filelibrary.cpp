/*
 * Binds each accessor of the system library to the one shared instance of its implementing class,
 * so callers work through interfaces and do not name the concrete classes; every call to an
 * accessor answers the same object.
 */
#include "platform/system/filelibrary.h"

#include "platform/system/executableloader.h"
#include "platform/system/filesystem.h"
#include "platform/system/filetyperegistry.h"
#include "platform/system/fileutilities.h"
#include "platform/system/systemfolders.h"

IFileSystem* GetFileSystem() { return &FileSystem::instance(); }
IFileUtilities* GetFileUtilities() { return &FileUtilities::instance(); }
IFileTypeRegistry* GetFileTypeRegistry() { return &FileTypeRegistry::instance(); }
ISystem* GetSystem() { return &SystemFolders::instance(); }
IExecutableLoader* GetExecutableLoader() { return &ExecutableLoader::instance(); }

// One module: the program. Plug-ins would answer their own identifiers.
const char* GetModuleIdentifier(const void*) { return ""; }
