# A skin folder packed into one zip archive at build time: the file an installer extracts and
# attaches instead of the folder's many files. Reproducible: the files go in name order with a
# fixed time stamp, so the same folder always gives the same bytes.
#   skinui_pack_skin(<target> <folder> <output.zip>)
function(skinui_pack_skin target folder output)
  file(GLOB_RECURSE files RELATIVE "${folder}" CONFIGURE_DEPENDS "${folder}/*")
  list(SORT files)
  set(inputs "")
  foreach(f IN LISTS files)
    list(APPEND inputs "${folder}/${f}")
  endforeach()
  get_filename_component(outdir "${output}" DIRECTORY)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
    COMMAND ${CMAKE_COMMAND} -E remove -f "${output}"
    COMMAND ${CMAKE_COMMAND} -E tar cf "${output}" --format=zip "--mtime=2000-01-01 00:00:00Z" -- ${files}
    WORKING_DIRECTORY "${folder}"
    DEPENDS ${inputs}
    COMMENT "Packing ${folder} into ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
