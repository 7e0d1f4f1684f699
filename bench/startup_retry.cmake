tarvela_add_bench(startup_retry
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup_retry.cpp
    LIBS tarvela_app)
