# Every folder under src/ is one static library, named after the folder (platform
# folders as platform_<name>). A library links every library to its left in the
# include order below, so a folder can only ever include folders to its left.

set(QUILLREEL_PLATFORM_LAYERS cf files system picture media toolbox)
set(QUILLREEL_LAYERS foundation model osbind controls toolbar moviebuild mainwindow services app)

function(quillreel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(QUILLREEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds the library for ${dir} when it holds sources; appends it to the list named
# by ${linked_var} so later layers link it.
function(quillreel_layer name dir linked_var)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  set(linked ${${linked_var}})
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${linked}
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network PkgConfig::FFMPEG Threads::Threads)
    quillreel_warnings(${name})
  else()
    add_library(${name} INTERFACE ${sources})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${linked}
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network PkgConfig::FFMPEG Threads::Threads)
  endif()
  list(APPEND linked ${name})
  set(${linked_var} ${linked} PARENT_SCOPE)
endfunction()

# One GoogleTest program per tests/ folder, linking the library it tests (and so
# everything to its left) and the shared test support.
function(quillreel_test_folder name dir library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE quillreel_test_support GTest::gtest GTest::gmock)
  if(TARGET ${library})
    target_link_libraries(test_${name} PRIVATE ${library})
  endif()
  target_compile_definitions(test_${name} PRIVATE
    QUILLREEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  quillreel_warnings(test_${name})
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
