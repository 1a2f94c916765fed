# tornavik.exe's resources (icon, version information, manifest), compiled by windres
# into an object of the program, and the installer that carries the program. Included by
# programs/win32/CMakeLists.txt once the target `tornavik` is defined.
set(tornavik_rc_dir ${CMAKE_CURRENT_LIST_DIR})
set(tornavik_rc_out ${CMAKE_CURRENT_BINARY_DIR}/resources)
get_target_property(tornavik_icon tornavik_resources TORNAVIK_ICON_WINDOWS)
get_filename_component(tornavik_icon_dir ${tornavik_icon} DIRECTORY)

# The manifest names the version in four parts.
set(TORNAVIK_VERSION_4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
configure_file(${tornavik_rc_dir}/version.h.in ${tornavik_rc_out}/version.h @ONLY)
configure_file(${tornavik_rc_dir}/tornavik.exe.manifest.in ${tornavik_rc_out}/tornavik.exe.manifest
  @ONLY)

find_program(TORNAVIK_WINDRES NAMES ${CMAKE_RC_COMPILER} x86_64-w64-mingw32-windres windres
  REQUIRED)
set(tornavik_rc_object ${tornavik_rc_out}/tornavik_rc.obj)
add_custom_command(
  OUTPUT ${tornavik_rc_object}
  COMMAND ${TORNAVIK_WINDRES} --codepage=1252 -I${tornavik_rc_out} -I${tornavik_icon_dir}
          -O coff -i ${tornavik_rc_dir}/tornavik.rc -o ${tornavik_rc_object}
  DEPENDS ${tornavik_rc_dir}/tornavik.rc ${tornavik_rc_out}/version.h
          ${tornavik_rc_out}/tornavik.exe.manifest ${tornavik_icon} tornavik_icon_files
  COMMENT "Compiling tornavik.exe's resources"
  VERBATIM
)
set_source_files_properties(${tornavik_rc_object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
target_sources(tornavik PRIVATE ${tornavik_rc_object})

# The installer, only around the program as it ships (the windows-release preset).
if(TORNAVIK_SHIP)
  include(${PROJECT_SOURCE_DIR}/packaging/msi/msi.cmake)
endif()
