# 64-bit Windows, with Debian's MinGW-w64 cross compiler in its POSIX-threads
# variant (g++-mingw-w64-x86-64-posix: GoogleTest uses std::mutex, which
# GCC 12's win32-threads variant lacks). The programs are linked statically,
# so that they need no DLL beside them, and run on the build machine under
# Wine (wine64): ctest runs the tests as they are.
#
#   cmake --preset windows
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# C as well: GoogleTest, built from its sources, declares both languages.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 package puts its loader and its server in /usr/lib/wine,
# out of the path.
find_program(CALCUL_PENSION_WINE64 wine64 PATHS /usr/lib/wine)
find_program(CALCUL_PENSION_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
if(NOT CALCUL_PENSION_WINE64 OR NOT CALCUL_PENSION_WINESERVER)
  message(WARNING "wine64 introuvable (paquet wine64) : les tests ne pourront pas tourner")
endif()
# Wine's prefix is kept in the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
  sh ${CMAKE_CURRENT_LIST_DIR}/lancer-wine.sh
  ${CALCUL_PENSION_WINE64} ${CALCUL_PENSION_WINESERVER} ${CMAKE_BINARY_DIR}/wine)
