# Support of the terminal tests and benchmarks; the programs never link it.
if(NOT TARGET qk_pseudo_terminal)
  # A pseudo-terminal that plays the user and the screen.
  add_library(qk_pseudo_terminal STATIC ${CMAKE_CURRENT_LIST_DIR}/pseudo_terminal.cpp)
  target_link_libraries(qk_pseudo_terminal PUBLIC qk_platform util Threads::Threads)
endif()
