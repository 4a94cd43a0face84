# Takes the quick start out of README.md: the first ```cpp block of its "## Quick start"
# section, and the fenced block after it, which shows what the program prints. Writes them to
# OUTPUT_DIR/quick_start.cpp and OUTPUT_DIR/quick_start.txt (touched only when they change) and
# reconfigures when the README changes. A README without them fails the configure step.
function(orvanta_readme_quick_start readme output_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)

  # Everything after `marker` in `text`, or a configure error naming what is missing.
  macro(orvanta_after marker what)
    string(FIND "${text}" "${marker}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${readme}: the quick start has no ${what}")
    endif()
    string(LENGTH "${marker}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 text)
  endmacro()
  # The text up to the closing fence of the block `text` starts in.
  macro(orvanta_block into what)
    string(FIND "${text}" "\n```\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${readme}: the quick start's ${what} is not closed")
    endif()
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" 0 ${end} ${into})
    math(EXPR end "${end} + 4")
    string(SUBSTRING "${text}" ${end} -1 text)
  endmacro()

  orvanta_after("\n## Quick start\n" "section ## Quick start")
  orvanta_after("\n```cpp\n" "```cpp block")
  orvanta_block(program "```cpp block")
  orvanta_after("\n```" "block of what it prints")
  orvanta_after("\n" "block of what it prints")
  orvanta_block(output "block of what it prints")

  set(scratch ${output_dir}/quick_start.scratch)
  file(WRITE ${scratch} "${program}")
  configure_file(${scratch} ${output_dir}/quick_start.cpp COPYONLY)
  file(WRITE ${scratch} "${output}")
  configure_file(${scratch} ${output_dir}/quick_start.txt COPYONLY)
  file(REMOVE ${scratch})
endfunction()
