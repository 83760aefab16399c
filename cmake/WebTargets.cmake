# The web build's two programs from the game binary's sources. Included from src/ when EMSCRIPTEN.
# VELMORA_WEB_DATA is a folder laid out as the page's file system (assets/, fonts/), made by
# scripts/build-web; it is packed into velmora.data and read before main.
set(VELMORA_WEB_DATA "" CACHE PATH "Folder packed into velmora.data (scripts/build-web)")
set(web_page ${PROJECT_SOURCE_DIR}/src/platform/host/web)

# Natively the drawing and sound libraries also go into a shared object, so they are built as
# position-independent code; the web build links everything into one wasm, where that code is
# only slower (the renderer's start-up took about 0.4 s more in a phone's browser).
foreach(lib velmora_render_gl velmora_render_ui velmora_audio_sdl velmora_host_drawing)
    if(TARGET ${lib})
        set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    endif()
endforeach()

set(web_common_link
    -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -fexceptions
    # Library functions the separately built SDL calls from its JavaScript (else a black screen);
    # read from a file, since their names start with '$', which the shell would expand.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_page}/library_functions.json)

set_target_properties(velmora PROPERTIES SUFFIX ".html")
# The page's selectors for touch tests: only exported, never called from C++, so a source of the
# program itself (a library's member nothing refers to would be left out of the link).
target_sources(velmora PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/host/web_automation.cpp)
# The renderer needs no WebGL extension: enabling them all at context creation is start-up time
# for nothing.
target_link_options(velmora PRIVATE ${web_common_link} -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    "-sEXPORTED_RUNTIME_METHODS=[ccall]" --shell-file ${web_page}/shell.html --pre-js ${web_page}/velmora_page.js
    "SHELL:--preload-file ${VELMORA_WEB_DATA}@/")
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${web_page}/shell.html ${web_page}/velmora_page.js)

add_executable(velmora_node main.cpp)
target_link_libraries(velmora_node PRIVATE velmora_host velmora_game_modules velmora_warnings)
set_target_properties(velmora_node PROPERTIES OUTPUT_NAME velmora-node SUFFIX ".js")
target_link_options(velmora_node PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
