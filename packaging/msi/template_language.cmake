# cmake -DMSI=FILE -DLANGUAGE=ID -P template_language.cmake
#
# wixl writes 1033 as the package's language into the summary's template, whatever the
# product's language is; this puts the product's own there, keeping everything else of
# the summary, the package code wixl drew among it.
find_program(msiinfo msiinfo REQUIRED)
find_program(msibuild msibuild REQUIRED)
execute_process(COMMAND ${msiinfo} suminfo ${MSI} OUTPUT_VARIABLE summary
  COMMAND_ERROR_IS_FATAL ANY)
# Each field by its name; the template holds a semicolon, so the summary is not split.
foreach(field Subject Author Template Revision)
  if(NOT summary MATCHES "${field}[^:\n]*: ([^\n]+)")
    message(FATAL_ERROR "${MSI}: no ${field} in its summary")
  endif()
  set(${field} "${CMAKE_MATCH_1}")
endforeach()
string(REGEX REPLACE ";.*" ";${LANGUAGE}" Template "${Template}")
execute_process(COMMAND ${msibuild} ${MSI} -s "${Subject}" "${Author}" "${Template}" "${Revision}"
  COMMAND_ERROR_IS_FATAL ANY)
