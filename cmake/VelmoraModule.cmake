# velmora_module(NAME <name> SOURCES <files...> [DEPS <targets...>])
# Declares the static library velmora_<name>. Headers are included as "platform/core/x.h",
# "packing/x.h" and so on, relative to src/.
function(velmora_module)
    cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_library(velmora_${M_NAME} STATIC ${M_SOURCES})
    target_include_directories(velmora_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(velmora_${M_NAME} PUBLIC ${M_DEPS})
    target_compile_options(velmora_${M_NAME} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# velmora_test(NAME <name> LABEL <label> SOURCES <files...> [DEPS <targets...>])
# One GoogleTest executable per concept group; every case is registered with CTest under LABEL.
function(velmora_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;DEPS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_options(${T_NAME} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    include(GoogleTest)
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES LABELS ${T_LABEL}
        DISCOVERY_TIMEOUT 30)
endfunction()
