# Cross-building for 64-bit Windows with Debian's mingw-w64 (make windows).
#
# The posix thread variant of the compilers: GCC 12's win32 variant has no std::thread,
# std::mutex or std::condition_variable (they came to it in GCC 13), so the C++ library would be
# incomplete; the posix one has them on winpthreads, which is linked statically like libstdc++
# and libgcc, so no program needs a DLL that Windows does not have itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BLOCKSHIFT_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${BLOCKSHIFT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BLOCKSHIFT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BLOCKSHIFT_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; the build's own programs from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BLOCKSHIFT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Release at -O2, as the native build the tests run on (RelWithDebInfo): GCC 12 at -O3 gives
# false -Wrestrict warnings inside std::string, which a build with warnings as errors refuses.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")

# zlib from its static library, not through zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# Everything static (libstdc++, libgcc, winpthread, zlib); no time stamp in the PE headers, so
# that two builds of one commit give the same files.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
