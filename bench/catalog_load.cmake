tarvela_add_bench(catalog_load
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/catalog_load.cpp
    LIBS tarvela_catalog simdjson::simdjson Qt6::Core)
