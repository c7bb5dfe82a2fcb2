# voq_platform_area(NAME [DEPENDS area...] [USES area...] [LIBS lib...] [USELIBS lib...])
# One host area: headers in include/, sources in src/ (every .cpp found there). DEPENDS and
# LIBS: the areas and libraries its headers include (public); USES and USELIBS: those only its
# sources include (private). Areas are object libraries; all of them are linked into the one
# shared library VOQPlatform.
function(voq_platform_area name)
  cmake_parse_arguments(A "" "" "DEPENDS;USES;LIBS;USELIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(srcs)
    add_library(${name} OBJECT ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${A_DEPENDS} ${A_LIBS} PRIVATE ${A_USES} ${A_USELIBS})
    set_property(GLOBAL APPEND PROPERTY VOQ_PLATFORM_AREAS ${name})
  else()
    # An area of headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${A_DEPENDS} ${A_LIBS})
  endif()
endfunction()

# Compile options of a module loaded with dlopen: only its exported symbols are visible, and
# (GCC only) no STB_GNU_UNIQUE symbols, so that dlclose really unloads it.
set(VOQ_MODULE_COMPILE_OPTIONS -fvisibility=hidden -fvisibility-inlines-hidden
    $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)

# voq_test_dir(DIR LIBS lib...): one GoogleTest program for every folder of tests.
function(voq_test_dir dir)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REGEX REPLACE "[/.]" "_" exe "test_${rel}")
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(${exe} PRIVATE ${A_LIBS} VOQTestSupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endfunction()
