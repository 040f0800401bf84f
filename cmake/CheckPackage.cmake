# Looks into the release zip (cmake -P, with ZIP, WORK and optionally OBJDUMP): the files an NSIS
# user needs are in their places, and the binaries carry no symbol table.
foreach(var ZIP WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckPackage.cmake: ${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${ZIP}" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
set(expected
  Plugins/x86-unicode/VantrelUI.dll
  Include/VantrelUI.nsh
  Bin/VantrelPreview.exe
  Examples/VantrelUI/demo.nsi
  Examples/VantrelUI/skin/layout-1033.xml
  Docs/VantrelUI/README.md
  Docs/VantrelUI/docs/layout-reference.md)
foreach(entry ${expected})
  if(NOT EXISTS "${WORK}/${entry}")
    message(FATAL_ERROR "the zip lacks ${entry}")
  endif()
endforeach()
if(OBJDUMP)
  foreach(binary Plugins/x86-unicode/VantrelUI.dll Bin/VantrelPreview.exe)
    execute_process(COMMAND "${OBJDUMP}" -t "${WORK}/${binary}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    # A stripped image lists an empty table.
    if(NOT rc EQUAL 0 OR symbols MATCHES "\\[ *[0-9]+\\]")
      message(FATAL_ERROR "${binary} in the zip is not stripped")
    endif()
  endforeach()
endif()
message(STATUS "${ZIP}: complete")
