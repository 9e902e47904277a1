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

# Made at every build: the files' times are SOURCE_DATE_EPOCH's, which no file dependency
# sees change, and packing them takes a few seconds.
set(package_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${programs} ${pictures} ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${BLOCKSHIFT_ICO} ${package_root}/blockshift.ico
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh text ${PROJECT_SOURCE_DIR}/LICENSE
          ${stage}/LICENSE.txt ${PROJECT_VERSION}
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh text ${CMAKE_CURRENT_SOURCE_DIR}/README-windows.txt
          ${stage}/README.txt ${PROJECT_VERSION})
if(BLOCKSHIFT_ZIP)
  list(APPEND package_commands
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh zip ${stage} ${zip_file})
endif()
if(BLOCKSHIFT_MAKENSIS)
  list(APPEND package_commands
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package.sh installer ${stage} ${setup_file}
            ${PROJECT_VERSION} ${CMAKE_CURRENT_SOURCE_DIR}/installer.nsi)
endif()
add_custom_target(windows_packages ALL ${package_commands}
  DEPENDS ${program_targets} ${pictures} ${BLOCKSHIFT_ICO}
  BYPRODUCTS ${zip_file} ${setup_file}
  COMMENT "Packing ${package_name}.zip and ${package_name}-setup.exe"
  VERBATIM)
add_dependencies(windows_packages ${program_targets})
