# Every dependency comes from the system (Debian packages installed by scripts/setup);
# nothing is downloaded at build time. The web build takes its own (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Bullet ships no imported target; wrap the module-mode variables.
find_package(Bullet REQUIRED)
if(NOT TARGET Bullet::Bullet)
    add_library(Bullet::Bullet INTERFACE IMPORTED)
    set_target_properties(Bullet::Bullet PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
        INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()

# Recast/Detour installs no CMake package file: make the targets upstream names.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(part Recast Detour DetourCrowd)
    find_library(RECAST_${part}_LIBRARY ${part} REQUIRED)
    if(NOT TARGET RecastNavigation::${part})
        add_library(RecastNavigation::${part} UNKNOWN IMPORTED)
        set_target_properties(RecastNavigation::${part} PROPERTIES
            IMPORTED_LOCATION "${RECAST_${part}_LIBRARY}"
            INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
    endif()
endforeach()

# OpenGL ES 3 and EGL through glvnd (libgles-dev, libegl-dev).
find_library(GLESV2_LIBRARY GLESv2 REQUIRED)
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
if(NOT TARGET GLES::GLESv2)
    add_library(GLES::GLESv2 UNKNOWN IMPORTED)
    set_target_properties(GLES::GLESv2 PROPERTIES
        IMPORTED_LOCATION "${GLESV2_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${GLES3_INCLUDE_DIR}")
endif()

if(VELMORA_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(VELMORA_BUILD_BENCH)
    find_package(benchmark CONFIG REQUIRED)
endif()
