tarvela_add_bench(audio_start
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio_start.cpp
    LIBS tarvela_media tarvela_catalog Qt6::Test)
