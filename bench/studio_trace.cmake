if(TARGET tarvela_studio_trace)
  tarvela_add_bench(studio_trace
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/studio_trace.cpp
      LIBS tarvela_studio_trace tarvela_pagegen Qt6::Gui)
  target_compile_definitions(bench_studio_trace PRIVATE NOTO_FONTS="/usr/share/fonts/truetype/noto")
endif()
