# Helpers that keep every module's and test's CMakeLists.txt a plain file list.

set(LECTERN_WARNINGS -Wall -Wextra -Wpedantic)

# lectern_add_module(NAME SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
# Builds the shared library lectern-NAME; headers are included as "NAME/Header.h".
function(lectern_add_module name)
    cmake_parse_arguments(M "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(lectern-${name} SHARED ${M_SOURCES})
    target_include_directories(lectern-${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                      ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(lectern-${name} PUBLIC ${M_DEPENDS} PRIVATE ${M_PRIVATE_DEPENDS})
    target_compile_options(lectern-${name} PRIVATE ${LECTERN_WARNINGS})
endfunction()

# lectern_add_test(NAME SOURCES ... [DEPENDS ...])
# One Qt Test executable, run headless by CTest.
function(lectern_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_DEPENDS})
    target_compile_options(${name} PRIVATE ${LECTERN_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        LECTERN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        LECTERN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8")
endfunction()
