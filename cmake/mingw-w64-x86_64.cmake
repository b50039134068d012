# Cross-builds the Windows x86-64 DLLs and test programs with mingw-w64
# (Debian package g++-mingw-w64-x86-64-posix) and runs the programs under
# Wine (Debian package wine64).
#   cmake -S . -B build/windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QDV_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model is the one whose libstdc++ has std::thread and
# std::mutex; the win32 model's lacks them in this compiler generation.
set(CMAKE_C_COMPILER   ${QDV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QDV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${QDV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QDV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libgcc, libstdc++ and the winpthread that the
# posix model's libstdc++ needs) goes into every image, so that
# quarrowkit.dll, raster.qdv and the test programs need nothing beyond the
# system DLLs and each other: a host machine has no mingw runtime DLLs.
set(QDV_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${QDV_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${QDV_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${QDV_MINGW_STATIC_RUNTIME}")

# Test programs run under Wine through a wrapper that keeps a private
# prefix inside the build tree and makes it on first use.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
