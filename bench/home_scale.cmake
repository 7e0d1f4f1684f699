# The real window on generated curricula; run under xvfb-run with QT_QPA_PLATFORM=xcb.
tarvela_add_bench(home_scale
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/home_scale.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/home_scale_curricula.h ${CMAKE_CURRENT_SOURCE_DIR}/home_scale_curricula.cpp
    LIBS tarvela_app tarvela_media Qt6::Quick Qt6::Test)
target_compile_definitions(bench_home_scale PRIVATE TARVELA_BUNDLE_DIR="${TARVELA_BUNDLE_DIR}")
add_dependencies(bench_home_scale tarvela_bundle)
