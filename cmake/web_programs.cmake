# The browser page and, for comparing traces with the desktop build, the headless runner under
# node. Included from src/CMakeLists.txt once the program's libraries are defined.

# The page packages the data folder at /data and the font where the desktop finds it.
target_compile_definitions(fh_core PRIVATE FH_DEFAULT_DATA_DIR="/data")
set(FH_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(web_common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=8MB -sFETCH=1)
set(site ${CMAKE_BINARY_DIR}/site)
# SDL's audio and its callbacks need these from the JavaScript library (a file, as a shell
# would read the dollar signs).
file(WRITE ${CMAKE_BINARY_DIR}/library_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The page is the window program; `fernhollow`, the headless one, runs under node.
set_target_properties(fernhollow_window PROPERTIES OUTPUT_NAME fernhollow SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(fernhollow_window PRIVATE ${web_common}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_functions.json
  -sMINIFY_HTML=0 --shell-file ${CMAKE_SOURCE_DIR}/src/engine/platform/web/shell.html
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--exclude-file *.made"
  "SHELL:--preload-file ${FH_WEB_FONT}@${FH_WEB_FONT}")
set_property(TARGET fernhollow_window APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/platform/web/shell.html)
add_custom_command(TARGET fernhollow_window POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${site}/fernhollow.html ${site}/index.html)

set_target_properties(fernhollow PROPERTIES SUFFIX ".js")
target_link_options(fernhollow PRIVATE ${web_common} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
