# Our own metafile player for the image control, and its Qt-free parser. Included by the
# Qt folder's CMakeLists.txt; paths are relative to this file, so a fuzzing build can
# include it too and use the parser alone.
add_library(tornavik_metafile_parse STATIC ${CMAKE_CURRENT_LIST_DIR}/metafile_parse.cpp)
target_include_directories(tornavik_metafile_parse PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../..)

if(TORNAVIK_QT)
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_library(tornavik_metafile STATIC ${CMAKE_CURRENT_LIST_DIR}/metafile.cpp)
  target_link_libraries(tornavik_metafile
    PUBLIC tornavik_metafile_parse Qt6::Gui
    PRIVATE tornavik_runtime
  )

  if(BUILD_TESTING)
    add_executable(metafile_tests ${CMAKE_CURRENT_LIST_DIR}/tests/metafile_test.cpp)
    target_link_libraries(metafile_tests PRIVATE tornavik_metafile tornavik_resources GTest::gtest)
    add_test(NAME metafile_tests COMMAND metafile_tests)
    set_tests_properties(metafile_tests PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "qt")
  endif()
endif()
