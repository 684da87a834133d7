# The browser build (emscripten; tools/web.sh runs it). The libraries come from
# CHAINROLL_WEB_PREFIX (built from Debian's sources by tools/web/deps.sh), the header-only
# parts are the Debian -dev packages' headers, and everything else (libc, WebGL2, OpenAL over
# WebAudio, IndexedDB files) is emscripten's own.
if(NOT CHAINROLL_WEB_PREFIX)
  message(FATAL_ERROR "CHAINROLL_WEB_PREFIX must name the libraries built by tools/web/deps.sh")
endif()
set(web ${CHAINROLL_WEB_PREFIX})

# Exceptions are off by default there, and a throw would abort.
add_compile_options(-fexceptions)
# Its libc++ still has the coroutine names only under std::experimental (platform/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Only the header-only packages' folders, not the whole of /usr/include (the host's libc).
set(host_headers ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${host_headers}/GL)
foreach(link nlohmann glm KHR GL/glcorearb.h)
  if(NOT EXISTS ${host_headers}/${link})
    file(CREATE_LINK /usr/include/${link} ${host_headers}/${link} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_headers})
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)  # not used: requests are the page's fetch
add_library(PNG::PNG INTERFACE IMPORTED)
target_include_directories(PNG::PNG INTERFACE ${web}/include)
target_link_libraries(PNG::PNG INTERFACE ${web}/lib/libpng16.a ${web}/lib/libz.a)
add_library(Freetype::Freetype INTERFACE IMPORTED)
target_include_directories(Freetype::Freetype INTERFACE ${web}/include/freetype2)
target_link_libraries(Freetype::Freetype INTERFACE ${web}/lib/libfreetype.a PNG::PNG)
set(SDL2_INCLUDE_DIRS ${web}/include/SDL2)
set(SDL2_LIBRARIES ${web}/lib/libSDL2.a)
set(OPENAL_INCLUDE_DIR "")
set(OPENAL_LIBRARY openal)
set(BULLET_INCLUDE_DIRS ${web}/include/bullet)
set(BULLET_LIBRARIES ${web}/lib/libBulletDynamics.a ${web}/lib/libBulletCollision.a ${web}/lib/libLinearMath.a)

# What the page loads beside the program: the scene files and the packed fonts.
set(CHAINROLL_WEB_FONTS "" CACHE PATH "folder of the packed fonts (tools/web/pack_fonts.py)")

function(chainroll_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # SDL2 built from its sources calls these library functions of emscripten's by name.
  file(WRITE ${CMAKE_BINARY_DIR}/sdl_js_functions.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  target_link_options(${target} PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
   
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.json"
    "-sEXPORTED_FUNCTIONS=_main,_chainroll_probe,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS,addRunDependency,removeRunDependency"
    -sFORCE_FILESYSTEM=1 -lopenal -lidbfs.js
    "--pre-js=${CMAKE_SOURCE_DIR}/web/shell.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/scene@/scene"
    "--preload-file=${CHAINROLL_WEB_FONTS}@/fonts")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.js)
endfunction()

# A program run under node with the machine's own files (the seed comparison).
function(chainroll_web_node_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=node -lopenal)
endfunction()
