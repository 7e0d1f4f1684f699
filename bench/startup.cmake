# The program's start against a bare window's; run under xvfb-run.
tarvela_add_bench(startup
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup.cpp
    LIBS Qt6::Quick Qt6::QuickControls2)
target_compile_definitions(bench_startup PRIVATE TARVELA_EXECUTABLE="$<TARGET_FILE:tarvela>")
add_dependencies(bench_startup tarvela)
