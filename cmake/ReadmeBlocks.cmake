# Takes the README's runnable examples out of it, so that CI builds and runs exactly what it
# shows. Each function reconfigures when the README changes, writes what it takes out only when
# that changed, and fails the configure step when the README lacks it.

# Everything after `marker` in `text`, or a configure error saying `missing`.
macro(orvanta_readme_after marker missing)
  string(FIND "${text}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${readme}: ${missing}")
  endif()
  string(LENGTH "${marker}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${text}" ${at} -1 text)
endmacro()

# Into `into`, the text up to the closing fence of the block `text` starts in; `text` goes on
# after the fence. A block without one is a configure error saying `unclosed`.
macro(orvanta_readme_block into unclosed)
  string(FIND "${text}" "\n```\n" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${readme}: ${unclosed}")
  endif()
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${text}" 0 ${end} ${into})
  math(EXPR end "${end} + 4")
  string(SUBSTRING "${text}" ${end} -1 text)
endmacro()

# Writes `content` to `path`, touching the file only when it changes.
function(orvanta_readme_write path content)
  set(scratch ${path}.scratch)
  file(WRITE ${scratch} "${content}")
  configure_file(${scratch} ${path} COPYONLY)
  file(REMOVE ${scratch})
endfunction()

# The quick start: the first ```cpp block of the "## Quick start" section, and the fenced block
# after it, which shows what the program prints. Writes OUTPUT_DIR/quick_start.cpp and
# OUTPUT_DIR/quick_start.txt.
function(orvanta_readme_quick_start readme output_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)

  orvanta_readme_after("\n## Quick start\n" "the quick start has no section ## Quick start")
  orvanta_readme_after("\n```cpp\n" "the quick start has no ```cpp block")
  orvanta_readme_block(program "the quick start's ```cpp block is not closed")
  orvanta_readme_after("\n```" "the quick start has no block of what it prints")
  orvanta_readme_after("\n" "the quick start has no block of what it prints")
  orvanta_readme_block(output "the quick start's block of what it prints is not closed")

  orvanta_readme_write(${output_dir}/quick_start.cpp "${program}")
  orvanta_readme_write(${output_dir}/quick_start.txt "${output}")
endfunction()

# What the example host prints: the fenced block after "It prints:" in the "## The example
# host" section. Writes OUTPUT_DIR/example_host.txt.
function(orvanta_readme_example_host readme output_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)

  set(missing "the example host's section has no block of what it prints")
  orvanta_readme_after("\n## The example host\n" "${missing}")
  orvanta_readme_after("It prints:\n" "${missing}")
  orvanta_readme_after("\n```\n" "${missing}")
  orvanta_readme_block(output "the example host's block of what it prints is not closed")

  orvanta_readme_write(${output_dir}/example_host.txt "${output}")
endfunction()
