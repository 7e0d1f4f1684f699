tarvela_add_bench(search
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/search.cpp
    LIBS tarvela_home)
