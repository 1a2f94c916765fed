# tornavik-VERSION-x64.msi: the Windows installer, written by wixl (msitools) from
# tornavik.wxs around tornavik.exe as this build makes it (optimised, stripped, no build
# path inside: the windows-release preset) and its icon, then finished by
# finish_msi.cmake; the program and the package signed where a certificate is given
# (sign.sh). Target `tornavik_msi`; ./dev package copies the file beside the Debian
# package.
find_program(TORNAVIK_WIXL wixl REQUIRED)

# The same in every release, so that a newer package replaces an older one.
set(TORNAVIK_MSI_UPGRADE_CODE B00A6AA0-6261-4AC6-B01D-E0C10DC3A0CB)
# New with every version, as a major upgrade needs, yet the same for the same version, so
# that two builds of one release are the same product.
string(UUID TORNAVIK_MSI_PRODUCT_CODE NAMESPACE ${TORNAVIK_MSI_UPGRADE_CODE}
  NAME "Tornavik ${PROJECT_VERSION}" TYPE SHA1 UPPER)

set(tornavik_msi_dir ${CMAKE_BINARY_DIR}/msi)
set(tornavik_msi_stage ${tornavik_msi_dir}/stage)
set(TORNAVIK_MSI ${tornavik_msi_dir}/tornavik-${PROJECT_VERSION}-x64.msi)
set(tornavik_msi_part ${tornavik_msi_stage}/tornavik.msi.part)
get_target_property(tornavik_msi_icon tornavik_resources TORNAVIK_ICON_WINDOWS)

# wixl finds the files it packs beside the descriptor, so they are gathered there.
file(MAKE_DIRECTORY ${tornavik_msi_stage})
add_custom_command(
  OUTPUT ${TORNAVIK_MSI}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/tornavik.wxs ${tornavik_msi_icon}
          ${tornavik_msi_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tornavik> ${tornavik_msi_stage}/tornavik.exe
  # Signed, if whoever builds names a certificate (sign.sh), before it is packed.
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sign.sh ${tornavik_msi_stage}/tornavik.exe
  COMMAND ${TORNAVIK_WIXL} --arch x64 -D Version=${PROJECT_VERSION}
          -D ProductCode=${TORNAVIK_MSI_PRODUCT_CODE}
          -D UpgradeCode=${TORNAVIK_MSI_UPGRADE_CODE}
          -o ${tornavik_msi_part} tornavik.wxs
  COMMAND ${CMAKE_COMMAND} -DMSI=${tornavik_msi_part} -DSTAGE=${tornavik_msi_stage} -DLANGUAGE=1031
          -DFILE_VERSION=${TORNAVIK_VERSION_4} -DNAMESPACE=${TORNAVIK_MSI_PRODUCT_CODE}
          -P ${CMAKE_CURRENT_LIST_DIR}/finish_msi.cmake
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sign.sh ${tornavik_msi_part}
  # Under its name only once it is whole, so a step that fails leaves no package behind.
  COMMAND ${CMAKE_COMMAND} -E rename ${tornavik_msi_part} ${TORNAVIK_MSI}
  WORKING_DIRECTORY ${tornavik_msi_stage}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tornavik.wxs ${CMAKE_CURRENT_LIST_DIR}/finish_msi.cmake
          ${CMAKE_CURRENT_LIST_DIR}/sign.sh
          ${tornavik_msi_icon} tornavik
          tornavik_icon_files
  COMMENT "Writing the installer tornavik-${PROJECT_VERSION}-x64.msi"
  VERBATIM
)
add_custom_target(tornavik_msi DEPENDS ${TORNAVIK_MSI})

# What the install check reads from the running program; a test tool, never packed.
add_executable(tornavik-window-list ${CMAKE_CURRENT_LIST_DIR}/window_list.cpp)
