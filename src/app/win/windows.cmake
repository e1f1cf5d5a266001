# What the Windows program carries that the Linux one takes from the system: Qt's plugins linked in
# statically, Qt's Chinese translation compiled in (found through an embedded qt.conf), and in
# vbelt.exe the version resource, the icon and the application manifest.

find_file(VBELT_QTBASE_ZH_CN qtbase_zh_CN.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VBELT_QTBASE_ZH_CN)
  message(FATAL_ERROR "qtbase_zh_CN.qm not found: install qt6-translations-l10n")
endif()
set(vbelt_win_qrc ${CMAKE_BINARY_DIR}/vbelt_win.qrc)
file(WRITE ${vbelt_win_qrc}.in "<RCC>
  <qresource prefix=\"/qt/etc\"><file alias=\"qt.conf\">${CMAKE_CURRENT_LIST_DIR}/qt.conf</file></qresource>
  <qresource prefix=\"/translations\"><file alias=\"qtbase_zh_CN.qm\">${VBELT_QTBASE_ZH_CN}</file></qresource>
</RCC>
")
configure_file(${vbelt_win_qrc}.in ${vbelt_win_qrc} COPYONLY)

# Every program, the tests too, starts like the shipped one: the same plugins and translation.
function(vbelt_windows_program target)
  target_sources(${target} PRIVATE ${vbelt_win_qrc})
  qt_import_plugins(${target}
    INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin Qt6::QWindowsVistaStylePlugin)
endfunction()

# The icon from the program's scalable one, in the sizes Windows asks for.
find_program(VBELT_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VBELT_ICOTOOL icotool REQUIRED)
set(vbelt_svg ${PROJECT_SOURCE_DIR}/packaging/org.vbelt.VBelt.svg)
set(VBELT_WIN_ICON ${CMAKE_BINARY_DIR}/vbelt.ico)
set(vbelt_icon_pngs)
set(vbelt_icon_commands)
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/icon/vbelt-${size}.png)
  list(APPEND vbelt_icon_pngs ${png})
  list(APPEND vbelt_icon_commands COMMAND ${VBELT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${vbelt_svg})
endforeach()
add_custom_command(OUTPUT ${VBELT_WIN_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
  ${vbelt_icon_commands}
  COMMAND ${VBELT_ICOTOOL} -c -o ${VBELT_WIN_ICON} ${vbelt_icon_pngs}
  DEPENDS ${vbelt_svg} VERBATIM)
# The design files' own icon, the second icon of vbelt.exe, which the file association names.
set(vbelt_doc_svg ${PROJECT_SOURCE_DIR}/packaging/application-x-vbelt-design.svg)
set(VBELT_WIN_DOC_ICON ${CMAKE_BINARY_DIR}/vbelt-design.ico)
set(vbelt_doc_pngs)
set(vbelt_doc_commands)
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/icon/vbelt-design-${size}.png)
  list(APPEND vbelt_doc_pngs ${png})
  list(APPEND vbelt_doc_commands COMMAND ${VBELT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${vbelt_doc_svg})
endforeach()
add_custom_command(OUTPUT ${VBELT_WIN_DOC_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
  ${vbelt_doc_commands}
  COMMAND ${VBELT_ICOTOOL} -c -o ${VBELT_WIN_DOC_ICON} ${vbelt_doc_pngs}
  DEPENDS ${vbelt_doc_svg} VERBATIM)

set(VBELT_WIN_MANIFEST ${CMAKE_BINARY_DIR}/vbelt.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vbelt.manifest.in ${VBELT_WIN_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vbelt.rc.in ${CMAKE_BINARY_DIR}/vbelt.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/vbelt.rc PROPERTIES OBJECT_DEPENDS "${VBELT_WIN_ICON};${VBELT_WIN_DOC_ICON};${VBELT_WIN_MANIFEST}")
target_sources(vbelt PRIVATE ${CMAKE_BINARY_DIR}/vbelt.rc)
set_target_properties(vbelt PROPERTIES WIN32_EXECUTABLE ON)
vbelt_windows_program(vbelt)
