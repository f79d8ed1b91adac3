# `cmake --install`: the same layout as the build tree, so the program finds its own files
# beside its executable (bin/, share/zembrolt/, lib/zembrolt/), plus the desktop's launcher
# and icon.

install(TARGETS zembrolt RUNTIME DESTINATION bin)
install(TARGETS DORuz.uvu audioeditor RUNTIME DESTINATION lib/zembrolt)
install(DIRECTORY ${ZB_SHARE_DIR}/ DESTINATION share/zembrolt)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/zembrolt.desktop DESTINATION share/applications)
# Drawn by the artwork generator with the other pictures.
install(FILES ${ZB_SHARE_DIR}/pictures/zembrolt.png DESTINATION share/icons/hicolor/256x256/apps OPTIONAL)
