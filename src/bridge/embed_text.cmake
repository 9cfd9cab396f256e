# quarnel_embed_text(<output.cpp> <function> <file>): writes a C++ source whose
# function `std::string_view quarnel::<function>()` gives the file's text.
# Done at configure time; editing the file re-runs the configuration.
function(quarnel_embed_text output function file)
  file(READ ${file} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  set(content "// Generated from ${file}; do not edit.\n#include <string_view>\n\nnamespace quarnel {\n\nstd::string_view ${function}() {\n  static constexpr char text[] = R\"QUARNEL_EMBED(${text})QUARNEL_EMBED\";\n  return {text, sizeof text - 1};\n}\n\n}  // namespace quarnel\n")
  # Written through a copy so that an unchanged text does not rebuild anything.
  file(WRITE ${output}.new "${content}")
  configure_file(${output}.new ${output} COPYONLY)
endfunction()
