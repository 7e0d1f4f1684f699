# A tap on the page viewer to the start of its recording in libmpv; runs
# offscreen or under xvfb-run.
tarvela_add_bench(tap_to_sound
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tap_to_sound.cpp
    LIBS tarvela_interactive_lesson tarvela_interactive_lessonplugin tarvela_catalogplugin
         tarvela_themeplugin tarvela_widgetsplugin tarvela_stringsplugin tarvela_media Qt6::Quick Qt6::Test)
