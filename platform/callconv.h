// Calling conventions and symbol linkage of the binary interface.
//
// This is the one header of the platform seam that may test the target: an
// integrator whose host uses another convention changes one line here.
// On 32-bit Windows the exports, the callbacks and every virtual operation of
// the interfaces are __stdcall (the object travels first, on the stack);
// elsewhere the platform default applies.
#ifndef TAVRINK_PLATFORM_CALLCONV_H_
#define TAVRINK_PLATFORM_CALLCONV_H_

#if defined(_WIN32) && !defined(_WIN64)
#define TAVRINK_CALL __stdcall    // exports and host callbacks
#define TAVRINK_METHOD __stdcall  // virtual operations of the interfaces
#else
#define TAVRINK_CALL
#define TAVRINK_METHOD
#endif

// Visibility of the module's ten exports. On Windows the .def file names
// them; elsewhere the default visibility plus a linker version script.
#if defined(_WIN32)
#define TAVRINK_EXPORT
#else
#define TAVRINK_EXPORT __attribute__((visibility("default")))
#endif

// Symbols of the stand-in libraries (korvex, os_log). KORVEX_BUILD and
// OS_LOG_BUILD are defined only while the library itself is compiled.
#if defined(_WIN32)
#if defined(KORVEX_BUILD)
#define KORVEX_API __declspec(dllexport)
#else
#define KORVEX_API __declspec(dllimport)
#endif
#if defined(OS_LOG_BUILD)
#define OS_LOG_API __declspec(dllexport)
#else
#define OS_LOG_API __declspec(dllimport)
#endif
#else
#define KORVEX_API __attribute__((visibility("default")))
#define OS_LOG_API __attribute__((visibility("default")))
#endif

#endif  // TAVRINK_PLATFORM_CALLCONV_H_
