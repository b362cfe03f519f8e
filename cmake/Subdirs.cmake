# Adds every direct subfolder of the current folder that has a CMakeLists.txt of its own, so a new
# subsystem, test group or benchmark joins the build without touching a shared file.
function(tarsen_add_child_dirs)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# Adds a folder when it has a CMakeLists.txt (parts of the tree that arrive later). Its build files go
# to "<dir>-build", so a program named like its folder can land at build/<dir> (build/jtagsim).
function(tarsen_add_optional_dirs)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir} ${CMAKE_CURRENT_BINARY_DIR}/${dir}-build)
        endif()
    endforeach()
endfunction()

# tarsen_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y): one test executable, its cases listed in ctest.
function(tarsen_add_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        TARSEN_PLUGIN_PATH="$<TARGET_FILE:Device_Arria2GX>"
        TARSEN_BUILD_DIR="${CMAKE_BINARY_DIR}"
        TARSEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(TARGET Device_Arria2GX)
        add_dependencies(${name} Device_Arria2GX)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# tarsen_add_benchmark(NAME SOURCES ... LIBS ...)
function(tarsen_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
    target_compile_definitions(${name} PRIVATE
        TARSEN_PLUGIN_PATH="$<TARGET_FILE:Device_Arria2GX>"
        TARSEN_BUILD_DIR="${CMAKE_BINARY_DIR}"
        TARSEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(TARGET Device_Arria2GX)
        add_dependencies(${name} Device_Arria2GX)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
