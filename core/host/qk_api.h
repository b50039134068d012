// Export and import markers for the host library's interface.
#pragma once

#if defined(_WIN32)
#  if defined(QK_BUILDING_HOST)
#    define QK_API __declspec(dllexport)
#  else
#    define QK_API __declspec(dllimport)
#  endif
#  define QN_DRIVER_EXPORT __declspec(dllexport)
#else
#  define QK_API __attribute__((visibility("default")))
#  define QN_DRIVER_EXPORT __attribute__((visibility("default")))
#endif
