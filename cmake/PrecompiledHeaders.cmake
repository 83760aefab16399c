# Precompiled headers: the heavy system headers nearly every file reaches (the standard library,
# nlohmann/json, glm; GoogleTest and GoogleMock for the tests) are parsed once per build tree
# instead of once per file. Each library and test borrows the header from one owner target
# built with the same flags (REUSE_FROM); only system headers go in, so editing a project
# header rebuilds nothing more than before. VELMORA_PCH=OFF builds without them.
#
# Off by default in two cases. The web toolchain: its clang and the page's flags are not checked
# here. GCC before 13 in an optimizing build: it does not keep, in a precompiled header, the
# diagnostic pragmas with which libstdc++ silences its own -Warray-bounds and -Wstringop-*
# false positives at -O2 and above, so warnings-as-errors builds would fail inside <string>.
# The unoptimized trees (asan, tsan) parse more than they optimize and gain the most anyway.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
if(EMSCRIPTEN)
    set(pch_default OFF)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
       AND build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
    set(pch_default OFF)
else()
    set(pch_default ON)
endif()
option(VELMORA_PCH "Precompile the heavy system headers once per build tree" ${pch_default})

# ccache caches a compile that uses a precompiled header only with this sloppiness (its manual,
# "Precompiled headers"); without it every such compile misses the cache.
if(VELMORA_PCH)
    foreach(lang C CXX)
        if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
            set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
                ${CMAKE_${lang}_COMPILER_LAUNCHER})
        endif()
    endforeach()
endif()

set(VELMORA_PCH_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <functional>
    <limits> <map> <memory> <mutex> <optional> <set> <string> <string_view> <typeindex> <unordered_map>
    <utility> <variant> <vector>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)
set(VELMORA_TEST_PCH_HEADERS ${VELMORA_PCH_HEADERS}
    <filesystem> <fstream> <sstream> <gtest/gtest.h> <gmock/gmock.h>)

# velmora_pch_owner(<name> <headers...> [LINK <targets...>]): an object library that builds the
# precompiled header for the others to reuse; it compiles one empty file with the warnings
# target's flags, as every library and test does.
function(velmora_pch_owner name)
    cmake_parse_arguments(P "" "" "HEADERS;LINK" ${ARGN})
    set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Generated: the precompiled header's own translation unit.\n")
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE velmora_warnings ${P_LINK})
    target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

if(VELMORA_PCH)
    velmora_pch_owner(velmora_pch HEADERS ${VELMORA_PCH_HEADERS} LINK nlohmann_json::nlohmann_json glm::glm)
    velmora_pch_owner(velmora_pch_pic HEADERS ${VELMORA_PCH_HEADERS} LINK nlohmann_json::nlohmann_json glm::glm)
    set_target_properties(velmora_pch_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(VELMORA_BUILD_TESTS)
        velmora_pch_owner(velmora_test_pch HEADERS ${VELMORA_TEST_PCH_HEADERS}
            LINK nlohmann_json::nlohmann_json glm::glm GTest::gtest GTest::gmock)
    endif()
endif()

# velmora_use_pch(<target> <owner>): deferred to the end of the directory that declares the
# target, so that properties set after the declaration (position-independent code, per-file
# options) are seen. A position-independent library takes the PIC owner's header; a file with
# options of its own (another -O level, say) is compiled without one, since the compiler
# rejects a precompiled header built with different options.
function(velmora_use_pch target owner)
    if(NOT VELMORA_PCH)
        return()
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL velmora_attach_pch ${target} ${owner})")
endfunction()

function(velmora_attach_pch target owner)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    if(pic AND owner STREQUAL "velmora_pch")
        set(owner velmora_pch_pic)
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        get_source_file_property(flags ${source} COMPILE_FLAGS)
        if(options OR flags)
            set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

