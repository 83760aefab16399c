# The web build's dependencies (emscripten): SDL2, Bullet and SQLite compiled from Debian's source
# packages into VELMORA_WEB_PREFIX by scripts/setup-web, the header-only libraries (glm,
# nlohmann-json, stb) taken from the machine's Debian packages, WebGL 2 from emscripten itself.
# Recast/Detour has no web build: the nav module is left out (scripts/build-web skips it).
set(VELMORA_WEB_PREFIX "" CACHE PATH "Prefix holding the web builds of SDL2, Bullet and SQLite (scripts/setup-web)")
if(NOT EXISTS "${VELMORA_WEB_PREFIX}/versions.txt")
    message(FATAL_ERROR "VELMORA_WEB_PREFIX (${VELMORA_WEB_PREFIX}) holds no libraries: run scripts/setup-web")
endif()
set(web_lib ${VELMORA_WEB_PREFIX}/lib)

# The header-only libraries' folders only, never /usr/include itself (the host's C headers).
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann stb)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

function(velmora_web_target name)
    cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
        INTERFACE_LINK_LIBRARIES "${W_LIBS}")
endfunction()

velmora_web_target(SDL2::SDL2 INCLUDES ${VELMORA_WEB_PREFIX}/include/SDL2 LIBS ${web_lib}/libSDL2.a)
velmora_web_target(Bullet::Bullet INCLUDES ${VELMORA_WEB_PREFIX}/include/bullet
    LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
velmora_web_target(SQLite::SQLite3 INCLUDES ${VELMORA_WEB_PREFIX}/include LIBS ${web_lib}/libsqlite3.a)
velmora_web_target(glm::glm INCLUDES ${web_headers})
velmora_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
velmora_web_target(GLES::GLESv2)

# Debian's libstb carries the implementations in a shared library; here they are compiled in.
add_library(velmora_stb_implementation STATIC ${PROJECT_SOURCE_DIR}/src/platform/compat/web/stb_implementation.c)
target_include_directories(velmora_stb_implementation PUBLIC ${web_headers})
velmora_web_target(PkgConfig::STB INCLUDES ${web_headers} LIBS velmora_stb_implementation)

# libc++ 13 has no <coroutine>: the compatibility header stands in (src/platform/compat/web).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/compat/web)
# Scene and script errors are exceptions caught by the host (emscripten's JavaScript-based ones:
# Debian's prebuilt runtime has no wasm-exception variant).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
