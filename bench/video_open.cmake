# A lesson video view opening 360p and 720p files against mpv alone; it
# draws through OpenGL: run it under xvfb-run with QT_QPA_PLATFORM=xcb.
tarvela_add_bench(video_open
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/video_open.cpp
    LIBS tarvela_lesson_video tarvela_lesson_videoplugin tarvela_catalogplugin tarvela_themeplugin
         tarvela_widgetsplugin tarvela_stringsplugin tarvela_media Qt6::Quick Qt6::Test)
