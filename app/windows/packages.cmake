# The Windows packages (make windows): build-windows/blockshift-VERSION-windows-x64.zip, the
# programs, pictures, licence and a README for Windows players in one folder, and
# build-windows/blockshift-VERSION-windows-x64-setup.exe, the same installed per user with
# Debian's NSIS. package.sh makes both the same from every build of one commit.
find_program(BLOCKSHIFT_MAKENSIS makensis)
find_program(BLOCKSHIFT_ZIP zip)
set(BLOCKSHIFT_PACKAGE_DIR ${PROJECT_BINARY_DIR}/.. CACHE PATH "Where make windows puts the packages")
set(package_name blockshift-${PROJECT_VERSION}-windows-x64)
set(package_root ${PROJECT_BINARY_DIR}/package)
set(stage ${package_root}/${package_name})
get_filename_component(package_dir ${BLOCKSHIFT_PACKAGE_DIR} ABSOLUTE)
set(zip_file ${package_dir}/${package_name}.zip)
set(setup_file ${package_dir}/${package_name}-setup.exe)

# The programs there are: the game, and the console tools where the build has them.
set(programs $<TARGET_FILE:blockshift>)
set(program_targets blockshift)
foreach(tool blockshift-run blockshift-picture)
  if(TARGET ${tool})
    list(APPEND programs $<TARGET_FILE:${tool}>)
    list(APPEND program_targets ${tool})
  endif()
endforeach()
set(pictures qtiles.vga qwins.vga qlevel1.vga qlevel2.vga qlevel3.vga qlevel4.vga)
list(TRANSFORM pictures PREPEND ${BLOCKSHIFT_ART_DIR}/)

add_custom_command(
  OUTPUT ${package_root}/staged
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${programs} ${pictures} ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${BLOCKSHIFT_ICO} ${package_root}/blockshift.ico
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh text ${PROJECT_SOURCE_DIR}/LICENSE
          ${stage}/LICENSE.txt ${PROJECT_VERSION}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh text ${CMAKE_CURRENT_SOURCE_DIR}/README-windows.txt
          ${stage}/README.txt ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -E touch ${package_root}/staged
  DEPENDS ${program_targets} ${pictures} ${BLOCKSHIFT_ICO} ${PROJECT_SOURCE_DIR}/LICENSE
          ${CMAKE_CURRENT_SOURCE_DIR}/README-windows.txt
  COMMENT "Gathering the Windows packages' files"
  VERBATIM)

set(package_outputs)
if(BLOCKSHIFT_ZIP)
  add_custom_command(
    OUTPUT ${zip_file}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh zip ${stage} ${zip_file}
    DEPENDS ${package_root}/staged ${CMAKE_CURRENT_SOURCE_DIR}/package.sh
    COMMENT "Packing ${package_name}.zip"
    VERBATIM)
  list(APPEND package_outputs ${zip_file})
endif()
if(BLOCKSHIFT_MAKENSIS)
  add_custom_command(
    OUTPUT ${setup_file}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh installer ${stage} ${setup_file}
            ${PROJECT_VERSION} ${CMAKE_CURRENT_SOURCE_DIR}/installer.nsi
    DEPENDS ${package_root}/staged ${CMAKE_CURRENT_SOURCE_DIR}/package.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/installer.nsi
    COMMENT "Making ${package_name}-setup.exe"
    VERBATIM)
  list(APPEND package_outputs ${setup_file})
endif()
add_custom_target(windows_packages ALL DEPENDS ${package_outputs})
