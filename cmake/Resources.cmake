# Generated artwork, sounds, the pixel font and the translations, laid out under share/zembrolt.

set(ZB_SOUND_NAMES High Low Swish Alert)
set(ZB_SOUND_OUTPUTS)
foreach(s ${ZB_SOUND_NAMES})
    list(APPEND ZB_SOUND_OUTPUTS ${ZB_SHARE_DIR}/sounds/${s}.wav)
endforeach()
add_custom_command(OUTPUT ${ZB_SOUND_OUTPUTS}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-sounds.py ${ZB_SHARE_DIR}/sounds
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-sounds.py
    COMMENT "Synthesising the project sounds")

set(ZB_FONT_OUTPUT)
if(EXISTS ${CMAKE_SOURCE_DIR}/scripts/make-pixel-font.py)
set(ZB_FONT_OUTPUT ${ZB_SHARE_DIR}/fonts/04b-08.ttf)
add_custom_command(OUTPUT ${ZB_FONT_OUTPUT}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make-pixel-font.py
            ${CMAKE_SOURCE_DIR}/resources/fonts/04b-08.glyphs ${ZB_FONT_OUTPUT}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-pixel-font.py ${CMAKE_SOURCE_DIR}/resources/fonts/04b-08.glyphs
    COMMENT "Building the pixel font 04b-08")
endif()

add_custom_target(zb_resources ALL DEPENDS ${ZB_SOUND_OUTPUTS} ${ZB_FONT_OUTPUT})

# Translations: every resources/translations/*.ts becomes a .qm beside the program.
file(GLOB ZB_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.ts)
get_target_property(ZB_LRELEASE Qt6::lrelease IMPORTED_LOCATION)
set(ZB_QM_FILES)
foreach(ts ${ZB_TS_FILES})
    get_filename_component(base ${ts} NAME_WE)
    set(qm ${ZB_SHARE_DIR}/translations/${base}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ZB_SHARE_DIR}/translations
        COMMAND ${ZB_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "lrelease ${base}")
    list(APPEND ZB_QM_FILES ${qm})
endforeach()
add_custom_target(zb_translations ALL DEPENDS ${ZB_QM_FILES})
set(ZB_LRELEASE_PATH ${ZB_LRELEASE} CACHE INTERNAL "")
