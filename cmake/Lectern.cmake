# Helpers that keep every module's and test's CMakeLists.txt a plain file list.

set(LECTERN_WARNINGS -Wall -Wextra -Wpedantic)

# AddressSanitizer and UndefinedBehaviorSanitizer over every target of the project (Qt and the
# libraries under it are not instrumented). `./dev test --sanitize` builds so in build-sanitize/.
# GCC leaves float-cast-overflow (a number out of an integer's range converted to it) out of
# "undefined".
option(LECTERN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(LECTERN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Fuzz targets for libFuzzer (clang only): every target is instrumented for coverage and checked
# by both sanitizers, and the programs under tests/fuzz link libFuzzer (`./dev fuzz NAME`).
option(LECTERN_FUZZ "Build the fuzz targets for libFuzzer (needs clang)" OFF)
if(LECTERN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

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

# What every test runs with: headless, and no sound through JACK. GStreamer's automatic audio sink
# (and OpenAL's) tries JACK when there is no sound server, and JACK opens a database that every
# process of the user on the machine shares, under a lock that a process killed while it holds
# it keeps for good: every later test that plays a sound would hang there.
set(LECTERN_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8"
    "GST_PLUGIN_FEATURE_RANK=jackaudiosink:NONE,openalsink:NONE")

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
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${LECTERN_TEST_ENVIRONMENT}")
endfunction()

# lectern_add_qml_module(NAME URI <Uri> [LAYOUTS qml/A.qml ...] [DEPENDENCIES <Uri> ...])
# Makes lectern-NAME the backing library of the QML module URI (its QML_ELEMENT classes), and
# bundles the module's authored layouts as resources at qrc:/lectern/NAME/<file name>.
# The qmldir goes to qrc:/qt/qml/<Uri as path>/ and there is no plugin: the library is linked, so its
# types register when it loads, and platform::QmlEngines adds "qrc:/qt/qml" to every engine's import
# path. That is how content movies set from bytes at run time find Lectern.Movie and the rest.
# Layouts are plain resources rather than QML_FILES, so a layout may share its root class's name.
function(lectern_add_qml_module name)
    cmake_parse_arguments(Q "" "URI" "LAYOUTS;DEPENDENCIES" ${ARGN})
    set(target lectern-${name})
    # qmltyperegistrar includes the headers by file name.
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "." "/" uri_path ${Q_URI})
    qt_add_qml_module(${target}
        URI ${Q_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        NO_PLUGIN
        OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${uri_path}
        DEPENDENCIES QtQuick ${Q_DEPENDENCIES}
    )
    if(Q_LAYOUTS)
        qt_add_resources(${target} ${name}_layouts
            PREFIX /lectern/${name}
            BASE ${CMAKE_CURRENT_SOURCE_DIR}/qml
            FILES ${Q_LAYOUTS}
        )
    endif()
endfunction()
