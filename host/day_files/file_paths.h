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

// The position of the last separator in strPath (a slash or a backslash),
// or npos. A backslash that is the second byte of a two-byte character of
// the system's code page is part of that character, not a separator (a
// folder named 行情運 in GBK ends in 0x5C).
size_t LastSeparatorOf(const std::string& strPath);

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

// The module built or shipped beside the program: the module's file name in
// the running program's own folder when it exists there, else in the folder
// of pArgv0, else in the current folder.
std::string DefaultModulePath(const char* pArgv0);

// strPath with "./" (in the platform's separator) in front when it is a bare
// file name, so that the loader takes it from the current folder and does
// not search the system's library path for it.
std::string AsLoadablePath(const std::string& strPath);

// The host's log library in the folder of the module at strModulePath.
std::string LogLibraryBeside(const std::string& strModulePath);

// The example configuration that ships with the program at strProgramPath.
// The operator's package holds the program in a folder of its own beside
// examples/ (<package>/tavrink-host/tavrink-host.exe,
// <package>/examples/tavrink.ini), and a build tree likewise
// (build/<preset>/bin/, build/<preset>/examples/ where the build puts one):
// examples/tavrink.ini in the folder above the program's own when it exists
// there; else strFallback when that is given and exists; else the place
// above the program's folder all the same, so that a failure to read it
// names where the example belongs (strFallback, or examples/tavrink.ini in
// the current folder, when strProgramPath is empty).
std::string ExampleConfigFor(const std::string& strProgramPath,
                             const std::string& strFallback);

// The configuration `run` takes without --config: ExampleConfigFor the
// running program, with the source tree's example as the fallback of a
// build that names one (a Linux build; a Windows program names none, as it
// runs from the package).
std::string DefaultConfigPath();

#endif  // TAVRINK_HOST_DAY_FILES_FILE_PATHS_H_
