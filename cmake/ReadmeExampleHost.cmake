# Takes out of README.md what the example host prints: the fenced block after "It prints:" in
# its "## The example host" section. Writes it to OUTPUT_DIR/example_host.txt (touched only when
# it changes) and reconfigures when the README changes. A README without it fails the configure
# step.
function(orvanta_readme_example_host readme output_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)

  foreach(marker IN ITEMS "\n## The example host\n" "It prints:\n" "\n```\n")
    string(FIND "${text}" "${marker}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${readme}: the example host's section has no block of what it prints")
    endif()
    string(LENGTH "${marker}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 text)
  endforeach()
  string(FIND "${text}" "\n```\n" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${readme}: the example host's block of what it prints is not closed")
  endif()
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${text}" 0 ${end} output)

  set(scratch ${output_dir}/example_host.scratch)
  file(WRITE ${scratch} "${output}")
  configure_file(${scratch} ${output_dir}/example_host.txt COPYONLY)
  file(REMOVE ${scratch})
endfunction()
