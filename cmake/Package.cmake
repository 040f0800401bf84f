# Release zip in the NSIS plug-in layout:
#   Plugins/x86-unicode/VantrelUI.dll   Include/VantrelUI.nsh
#   Bin/VantrelPreview.exe (the skin previewer and checker)
#   Examples/VantrelUI/ (demo.nsi, skin/, payload/)
#   Docs/VantrelUI/ (README and its screenshots, layout-reference.md)
# The binaries in it are stripped copies of the build's.
#
# Included by the root CMakeLists: every build writes build/VantrelUI-<version>.zip (target
# release). The same file runs as a script (cmake -P) at build time to stage the files and
# write the zip.

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(var DLL PREVIEW SOURCE_DIR STAGE ZIP)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "Package.cmake: ${var} is not set")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${STAGE}")
  file(MAKE_DIRECTORY "${STAGE}/Plugins/x86-unicode" "${STAGE}/Include" "${STAGE}/Bin"
                      "${STAGE}/Examples/VantrelUI" "${STAGE}/Docs/VantrelUI")
  file(COPY "${DLL}" DESTINATION "${STAGE}/Plugins/x86-unicode")
  file(COPY "${PREVIEW}" DESTINATION "${STAGE}/Bin")
  if(STRIP)
    get_filename_component(dll_name "${DLL}" NAME)
    get_filename_component(preview_name "${PREVIEW}" NAME)
    foreach(binary "${STAGE}/Plugins/x86-unicode/${dll_name}" "${STAGE}/Bin/${preview_name}")
      execute_process(COMMAND "${STRIP}" --strip-all "${binary}" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "Package.cmake: stripping ${binary} failed")
      endif()
    endforeach()
  endif()
  file(COPY "${SOURCE_DIR}/nsis/VantrelUI.nsh" DESTINATION "${STAGE}/Include")
  file(COPY "${SOURCE_DIR}/examples/demo.nsi" "${SOURCE_DIR}/examples/skin" "${SOURCE_DIR}/examples/payload"
       DESTINATION "${STAGE}/Examples/VantrelUI")
  file(COPY "${SOURCE_DIR}/README.md" DESTINATION "${STAGE}/Docs/VantrelUI")
  # The README's pictures, at the same relative place so its links work inside the zip.
  if(EXISTS "${SOURCE_DIR}/docs/screenshots")
    file(COPY "${SOURCE_DIR}/docs/screenshots" DESTINATION "${STAGE}/Docs/VantrelUI/docs")
  endif()
  # The layout reference, where the README links to it.
  file(COPY "${SOURCE_DIR}/docs/layout-reference.md" DESTINATION "${STAGE}/Docs/VantrelUI/docs")
  file(REMOVE "${ZIP}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip Plugins Include Bin Examples Docs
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
     ${CMAKE_SOURCE_DIR}/examples/demo.nsi ${CMAKE_SOURCE_DIR}/README.md
     ${CMAKE_SOURCE_DIR}/docs/layout-reference.md)

add_custom_command(
  OUTPUT "${VANTRELUI_PACKAGE_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -DDLL=$<TARGET_FILE:VantrelUI> -DPREVIEW=$<TARGET_FILE:VantrelPreview>
          -DSTRIP=${CMAKE_STRIP} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DSTAGE=${CMAKE_BINARY_DIR}/package-stage -DZIP=${VANTRELUI_PACKAGE_ZIP}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS VantrelUI VantrelPreview ${VANTRELUI_PACKAGE_INPUTS} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Packing ${VANTRELUI_PACKAGE_ZIP}"
  VERBATIM)
# Part of every build, so that CI builds the zip and a test can look into it.
add_custom_target(release ALL DEPENDS "${VANTRELUI_PACKAGE_ZIP}")

# What an NSIS user unpacks: the plug-in, the include, the previewer, stripped, and the docs.
add_test(NAME ReleaseZipHoldsThePackage
         COMMAND "${CMAKE_COMMAND}" -DZIP=${VANTRELUI_PACKAGE_ZIP} -DOBJDUMP=${CMAKE_OBJDUMP}
                 -DWORK=${CMAKE_BINARY_DIR}/package-check -P ${CMAKE_SOURCE_DIR}/cmake/CheckPackage.cmake)
