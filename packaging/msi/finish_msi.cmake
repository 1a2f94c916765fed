# cmake -DMSI=FILE -DSTAGE=DIR -DLANGUAGE=ID -DFILE_VERSION=A.B.C.D -DNAMESPACE=UUID
#       -P finish_msi.cmake
#
# What wixl cannot write, put into the package it wrote from the files in STAGE:
# - the product's language in the summary's template (wixl writes 1033 whatever the
#   product's language is);
# - a package code drawn from what the package holds instead of a random one: a rebuild
#   of the same version from the same sources is the same package, which Windows takes
#   for the one installed; a package that differs in any byte of its files is another;
# - the program's file version, as its version resource gives it, in the File table, so
#   that Windows compares versions when it replaces the file (and no hash, which is only
#   for files without a version);
# - the action that sets ARPINSTALLLOCATION as an immediate one: wixl marks every action
#   that sets a property as deferred, which Windows refuses outside the install script.
find_program(msiinfo msiinfo REQUIRED)
find_program(msibuild msibuild REQUIRED)

set(contents "")
foreach(file tornavik.exe tornavik.ico tornavik.wxs)
  file(SHA256 ${STAGE}/${file} hash)
  string(APPEND contents "${file}=${hash};")
endforeach()
string(UUID package_code NAMESPACE ${NAMESPACE} NAME "${FILE_VERSION};${contents}" TYPE SHA1 UPPER)

execute_process(COMMAND ${msiinfo} suminfo ${MSI} OUTPUT_VARIABLE summary
  COMMAND_ERROR_IS_FATAL ANY)
# Each field by its name; the template holds a semicolon, so the summary is not split.
foreach(field Subject Author Template)
  if(NOT summary MATCHES "${field}[^:\n]*: ([^\n]+)")
    message(FATAL_ERROR "${MSI}: no ${field} in its summary")
  endif()
  set(${field} "${CMAKE_MATCH_1}")
endforeach()
string(REGEX REPLACE ";.*" ";${LANGUAGE}" Template "${Template}")
execute_process(COMMAND ${msibuild} ${MSI} -s "${Subject}" "${Author}" "${Template}" "{${package_code}}"
  COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${msibuild} ${MSI}
  -q "UPDATE File SET Version = '${FILE_VERSION}', Language = '${LANGUAGE}' WHERE File = 'tornavik.exe'"
  -q "DELETE FROM MsiFileHash WHERE File_ = 'tornavik.exe'"
  -q "UPDATE CustomAction SET Type = 51 WHERE Action = 'SetInstallLocation'"
  COMMAND_ERROR_IS_FATAL ANY)
