# The web edition's program: zorblix.js and zorblix.wasm, with the assets and
# data/ preloaded into its file system from zorblix.data, written to
# ZORBLIX_WEB_DIR. The Makefile's web target puts the page around them.
set(ZORBLIX_WEB_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "where make web puts the page")

file(GLOB web_sources CONFIGURE_DEPENDS platform/web/*.cpp)
add_library(zorblix_web STATIC ${web_sources})
target_link_libraries(zorblix_web PUBLIC zorblix_platform_core)

# The stack, given by size: 5 MB, what the game has always run and been
# tested with in the browser (the default of Debian's emscripten). Newer
# emscripten gives 64 KB unless told, and the game's calls, made for the
# desktop's 8 MB stack, were never kept within so little. The setting is
# STACK_SIZE since emscripten 3.1.25, TOTAL_STACK before (Debian's).
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.25)
  set(stack_setting TOTAL_STACK)
else()
  set(stack_setting STACK_SIZE)
endif()

add_executable(zorblix shell/web_main.cpp)
target_link_libraries(zorblix PRIVATE zorblix_game zorblix_headless zorblix_web)
set_target_properties(zorblix PROPERTIES OUTPUT_NAME zorblix-game SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZORBLIX_WEB_DIR})
target_link_options(zorblix PRIVATE
  # The game's waits give the page its turn (emscripten_sleep); the game's
  # deepest sequences fit in the saved stack.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -s${stack_setting}=5MB
  # Fast over small: the time demo runs as fast as it can, and each tick of
  # play costs the player's machine less; the program is 4 % larger.
  -O3
  # The page starts main itself, after the player's first key.
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  # Everything of the runtime the page reaches through Module (web/*.js):
  # main, the files, the program's strings, and its memory, where the page
  # reads each picture. Newer emscripten exports only what is listed here.
  "-sEXPORTED_RUNTIME_METHODS=[callMain,FS,UTF8ToString,HEAPU8]"
  "-sEXPORTED_FUNCTIONS=[_main,_zx_trace,_zx_page_tables,_zx_key,_zx_press,_zx_port_key,_zx_port_command,_zx_polls_with,_zx_page_changed_visibility,_zx_release_keys,_zx_unchanged_presents,_zx_take_picture]"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
# The package is made at the link: a changed asset or level file links anew.
file(GLOB_RECURSE packaged_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/data/*)
set_target_properties(zorblix PROPERTIES LINK_DEPENDS "${packaged_files}")
