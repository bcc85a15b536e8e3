# The build targets that the tests of each CTest label need: the test
# programs, the programs that the test scripts run, the files generated for
# them. Each label gets a target cibles-LABEL that builds these and nothing
# more, so that the tests of a few labels run without the whole build:
#
#   cmake --build --preset dev --target cibles-calcul && ctest --preset dev -L calcul
#
# scripts/tester.sh -L REGEX builds the targets of the labels that REGEX
# matches, and checks that every test of those labels finds its programs
# among them.
#
#   cibles_etiquette(LABEL TARGET...)
#
# records the TARGETs under LABEL. A target that this configuration does not
# define (the window's without Qt, the web page's outside WebAssembly) is left
# out: the targets are tied to their labels once the whole project is read.
include_guard(GLOBAL)

function(cibles_etiquette etiquette)
  set_property(GLOBAL APPEND PROPERTY CIBLES_ETIQUETTES ${etiquette})
  set_property(GLOBAL APPEND PROPERTY CIBLES_ETIQUETTE_${etiquette} ${ARGN})
endfunction()

function(_cibles_etiquettes_relier)
  get_property(etiquettes GLOBAL PROPERTY CIBLES_ETIQUETTES)
  list(REMOVE_DUPLICATES etiquettes)
  foreach(etiquette IN LISTS etiquettes)
    add_custom_target(cibles-${etiquette})
    get_property(cibles GLOBAL PROPERTY CIBLES_ETIQUETTE_${etiquette})
    foreach(cible IN LISTS cibles)
      if(TARGET ${cible})
        add_dependencies(cibles-${etiquette} ${cible})
      endif()
    endforeach()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _cibles_etiquettes_relier)
