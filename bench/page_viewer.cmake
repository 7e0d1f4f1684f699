# The page viewer on a page of a thousand outlined hotspots; it needs OpenGL:
# run it under xvfb-run with QT_QPA_PLATFORM=xcb.
tarvela_add_bench(page_viewer
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/page_viewer.cpp
    LIBS tarvela_interactive_lesson tarvela_interactive_lessonplugin tarvela_catalogplugin
         tarvela_themeplugin tarvela_widgetsplugin tarvela_stringsplugin tarvela_media Qt6::Quick Qt6::Test)
