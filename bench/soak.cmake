# The real window through a long session on the demo curriculum; it needs
# OpenGL: run it under xvfb-run with QT_QPA_PLATFORM=xcb.
tarvela_add_bench(soak
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/soak.cpp
    LIBS tarvela_app tarvela_media tarvela_platform Qt6::Quick Qt6::Test)
target_compile_definitions(bench_soak PRIVATE TARVELA_BUNDLE_DIR="${TARVELA_BUNDLE_DIR}")
add_dependencies(bench_soak tarvela_bundle)
