# The linker: LLVM's lld where the compiler can use it (Debian's lld package, in scripts/setup),
# several times faster than the default one on the sanitizer builds' large test binaries; the
# toolchain's default otherwise. VELMORA_LINKER picks one by name ("default" for the toolchain's).
# The web toolchain brings its own.
if(EMSCRIPTEN)
    return()
endif()
set(VELMORA_LINKER "lld" CACHE STRING "Linker passed as -fuse-ld=<name> when the compiler accepts it (default: the toolchain's)")
if(NOT VELMORA_LINKER STREQUAL "default")
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=${VELMORA_LINKER}" VELMORA_LINKER_${VELMORA_LINKER}_WORKS)
    if(VELMORA_LINKER_${VELMORA_LINKER}_WORKS)
        add_link_options("-fuse-ld=${VELMORA_LINKER}")
    else()
        message(STATUS "${VELMORA_LINKER} not usable here: linking with the toolchain's default linker")
    endif()
endif()
