# Release zip in the NSIS plug-in layout:
#   Plugins/x86-unicode/VantrelUI.dll   Include/VantrelUI.nsh
#   Examples/VantrelUI/ (demo.nsi, skin/, payload/)   Docs/VantrelUI/ (README and its screenshots)
#
# Included by the root CMakeLists: `cmake --build build --target release` writes
# build/VantrelUI-<version>.zip. The same file runs as a script (cmake -P) at build time
# to stage the files and write the zip.

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(var DLL SOURCE_DIR STAGE ZIP)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "Package.cmake: ${var} is not set")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${STAGE}")
  file(MAKE_DIRECTORY "${STAGE}/Plugins/x86-unicode" "${STAGE}/Include"
                      "${STAGE}/Examples/VantrelUI" "${STAGE}/Docs/VantrelUI")
  file(COPY "${DLL}" DESTINATION "${STAGE}/Plugins/x86-unicode")
  file(COPY "${SOURCE_DIR}/nsis/VantrelUI.nsh" DESTINATION "${STAGE}/Include")
  file(COPY "${SOURCE_DIR}/examples/demo.nsi" "${SOURCE_DIR}/examples/skin" "${SOURCE_DIR}/examples/payload"
       DESTINATION "${STAGE}/Examples/VantrelUI")
  file(COPY "${SOURCE_DIR}/README.md" DESTINATION "${STAGE}/Docs/VantrelUI")
  # The README's pictures, at the same relative place so its links work inside the zip.
  if(EXISTS "${SOURCE_DIR}/docs/screenshots")
    file(COPY "${SOURCE_DIR}/docs/screenshots" DESTINATION "${STAGE}/Docs/VantrelUI/docs")
  endif()
  file(REMOVE "${ZIP}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip Plugins Include Examples Docs
                  WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Package.cmake: writing ${ZIP} failed")
  endif()
  message(STATUS "Package: ${ZIP}")
  return()
endif()

set(VANTRELUI_PACKAGE_VERSION "1.0.0" CACHE STRING "Version in the release zip's name")
set(VANTRELUI_PACKAGE_ZIP "${CMAKE_BINARY_DIR}/VantrelUI-${VANTRELUI_PACKAGE_VERSION}.zip")
file(GLOB VANTRELUI_PACKAGE_INPUTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/examples/skin/* ${CMAKE_SOURCE_DIR}/examples/payload/*
     ${CMAKE_SOURCE_DIR}/docs/screenshots/*)
list(APPEND VANTRELUI_PACKAGE_INPUTS ${CMAKE_SOURCE_DIR}/nsis/VantrelUI.nsh
     ${CMAKE_SOURCE_DIR}/examples/demo.nsi ${CMAKE_SOURCE_DIR}/README.md)

add_custom_command(
  OUTPUT "${VANTRELUI_PACKAGE_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -DDLL=$<TARGET_FILE:VantrelUI> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DSTAGE=${CMAKE_BINARY_DIR}/package-stage -DZIP=${VANTRELUI_PACKAGE_ZIP}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS VantrelUI ${VANTRELUI_PACKAGE_INPUTS} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Packing ${VANTRELUI_PACKAGE_ZIP}"
  VERBATIM)
add_custom_target(release DEPENDS "${VANTRELUI_PACKAGE_ZIP}")
