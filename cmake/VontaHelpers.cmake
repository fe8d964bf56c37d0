# vonta_add_layer(NAME DIR <dir> [LINK <targets>...])
#   A static library from every .cpp in <dir>, with the repository root on the
#   include path so code includes "engine/RhodesChannel.h" and the like.
function(vonta_add_layer name)
    cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# vonta_add_test(NAME LABEL <label> SOURCES <files>... LINK <targets>...)
#   One GoogleTest executable registered with ctest under a label.
function(vonta_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINK;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_LABEL} ${ARG_PROPERTIES})
endfunction()
