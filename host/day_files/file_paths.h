// Where the host program finds its module, the module's log library and its
// default configuration, and how it reads a path from the configuration.
// Paths are narrow strings in the system's code page, passed through as
// bytes, as the module receives them.
#ifndef TAVRINK_HOST_DAY_FILES_FILE_PATHS_H_
#define TAVRINK_HOST_DAY_FILES_FILE_PATHS_H_

#include <string>

// True for a path that names its place without a starting folder: one that
// begins with a slash or a backslash, or with a drive letter and a colon.
// The same rule on every platform, so that one configuration file reads the
// same wherever it is used.
bool IsAbsolutePath(const std::string& strPath);

// strPath as the module should see it: unchanged when empty or absolute,
// else joined to strFolder with the platform's separator (forward slashes in
// strPath become that separator too, so that a Windows path reads as one).
std::string ResolveAgainstFolder(const std::string& strFolder,
                                 const std::string& strPath);

// strPath made absolute against the current folder (unchanged when that
// fails): how reports name the configuration.
std::string AbsolutePathOf(const std::string& strPath);

// The absolute folder that holds strFile.
std::string FolderOf(const std::string& strFile);

// The module built beside the program: the module's file name in the folder
// of pArgv0 when it exists there, else in the current folder.
std::string DefaultModulePath(const char* pArgv0);

// strPath with "./" (in the platform's separator) in front when it is a bare
// file name, so that the loader takes it from the current folder and does
// not search the system's library path for it.
std::string AsLoadablePath(const std::string& strPath);

// The host's log library in the folder of the module at strModulePath.
std::string LogLibraryBeside(const std::string& strModulePath);

// The shipped example configuration of the source tree.
std::string DefaultConfigPath();

#endif  // TAVRINK_HOST_DAY_FILES_FILE_PATHS_H_
