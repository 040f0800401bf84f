# A skin folder packed into one zip archive at build time: the file an installer extracts and
# attaches instead of the folder's many files. Reproducible: the files go in name order with a
# fixed time stamp, so the same folder always gives the same bytes.
#   skinui_pack_skin(<target> <folder> <output.zip> [DEFLATE])
# Entries are stored (scripts/pack-skin.py): the installer compresses them better than deflated
# ones and nothing is inflated at start. DEFLATE packs with CMake's own archiver instead, whose
# entries are deflated (the tests read both kinds).
# The build's Python, for packing and for the end-to-end tests (tests/e2e).
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  set(VANTRELUI_PYTHON ${Python3_EXECUTABLE})
else()
  set(VANTRELUI_PYTHON python3)
endif()

function(skinui_pack_skin target folder output)
  cmake_parse_arguments(PACK "DEFLATE" "" "" ${ARGN})
  file(GLOB_RECURSE files RELATIVE "${folder}" CONFIGURE_DEPENDS "${folder}/*")
  list(SORT files)
  set(inputs "")
  foreach(f IN LISTS files)
    list(APPEND inputs "${folder}/${f}")
  endforeach()
  get_filename_component(outdir "${output}" DIRECTORY)
  if(PACK_DEFLATE)
    set(pack COMMAND ${CMAKE_COMMAND} -E remove -f "${output}"
             COMMAND ${CMAKE_COMMAND} -E tar cf "${output}" --format=zip "--mtime=2000-01-01 00:00:00Z" -- ${files})
  else()
    set(pack COMMAND ${VANTRELUI_PYTHON} "${CMAKE_SOURCE_DIR}/scripts/pack-skin.py" "${folder}" "${output}")
    list(APPEND inputs "${CMAKE_SOURCE_DIR}/scripts/pack-skin.py")
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
    ${pack}
    WORKING_DIRECTORY "${folder}"
    DEPENDS ${inputs}
    COMMENT "Packing ${folder} into ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
