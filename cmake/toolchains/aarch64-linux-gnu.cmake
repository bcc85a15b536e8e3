# 64-bit ARM Linux, with Debian's cross compiler (g++-aarch64-linux-gnu).
# The programs built run on the build machine through QEMU's user-mode
# emulator (qemu-user-static), which finds the target's libraries under
# /usr/aarch64-linux-gnu: ctest runs the tests as they are.
#
#   cmake --preset arm64
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

# C as well: GoogleTest, built from its sources, declares both languages.
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CALCUL_PENSION_RACINE_CIBLE /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${CALCUL_PENSION_RACINE_CIBLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(CALCUL_PENSION_QEMU qemu-aarch64-static)
if(NOT CALCUL_PENSION_QEMU)
  message(WARNING "qemu-aarch64-static introuvable (paquet qemu-user-static) : "
                  "les tests ne pourront pas tourner")
  set(CALCUL_PENSION_QEMU qemu-aarch64-static)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CALCUL_PENSION_QEMU} -L ${CALCUL_PENSION_RACINE_CIBLE})
