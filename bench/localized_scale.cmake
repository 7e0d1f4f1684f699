tarvela_add_bench(localized_scale
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/localized_scale.cpp
    LIBS tarvela_catalog Qt6::Core)
