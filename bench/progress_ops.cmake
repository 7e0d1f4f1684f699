tarvela_add_bench(progress_ops
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/progress_ops.cpp
    LIBS tarvela_progress Qt6::Core)
