# The browser build: emcc, with the dependencies scripts/web built from Debian's source
# packages into FH_WEB_PREFIX. The targets below stand in for the ones find_package makes in
# the desktop build, so the rest of the build reads the same for both.
set(FH_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's dependencies")
if(NOT EXISTS "${FH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web dependencies in ${FH_WEB_PREFIX}: scripts/web builds them")
endif()

# Without it every catch is dead code and the first throw ends the program.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(fh_web_target name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes "${FH_WEB_PREFIX}/include")
  foreach(dir ${W_INCLUDES})
    list(APPEND includes "${FH_WEB_PREFIX}/include/${dir}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}")
  set(libs)
  foreach(lib ${W_LIBS})
    list(APPEND libs "${FH_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  if(libs)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
endfunction()

fh_web_target(SQLite::SQLite3 LIBS sqlite3)
fh_web_target(nlohmann_json::nlohmann_json)
fh_web_target(glm::glm)
fh_web_target(CLI11::CLI11)
fh_web_target(PkgConfig::BULLET INCLUDES bullet LIBS BulletDynamics BulletCollision LinearMath)
fh_web_target(recastnav INCLUDES recastnavigation LIBS Detour Recast)
fh_web_target(JPEG::JPEG LIBS jpeg)
fh_web_target(ZLIB::ZLIB LIBS z)
fh_web_target(PNG::PNG LIBS png16 z)
fh_web_target(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
