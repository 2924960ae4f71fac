# The browser build's libraries: static emscripten builds made from Debian's source packages by
# scripts/web-deps.sh, under QUORVEL_WEB_DEPS (include/, lib/). Emscripten's toolchain confines
# find_package to its own sysroot, so each library is named here by its files, under the target
# names the desktop build's package lookups give.
set(QUORVEL_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (scripts/web-deps.sh)")
if(NOT EXISTS "${QUORVEL_WEB_DEPS}/.complete")
  message(FATAL_ERROR "QUORVEL_WEB_DEPS (${QUORVEL_WEB_DEPS}) holds no finished library build: "
                      "run scripts/web.sh, which makes it with scripts/web-deps.sh.")
endif()

# An imported static library `target` from lib/`archive`, with the headers in include/`subdir`
# and the further archives it needs.
function(quorvel_web_library target archive subdir)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set(_needs "")
  foreach(_extra ${ARGN})
    list(APPEND _needs ${QUORVEL_WEB_DEPS}/lib/${_extra})
  endforeach()
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${QUORVEL_WEB_DEPS}/lib/${archive}
    INTERFACE_INCLUDE_DIRECTORIES ${QUORVEL_WEB_DEPS}/include/${subdir}
    INTERFACE_LINK_LIBRARIES "${_needs}"
    # Included as -I: emscripten's own system folders hold another SDL's headers, which must
    # not be found first.
    IMPORTED_NO_SYSTEM TRUE)
endfunction()

quorvel_web_library(PkgConfig::SDL2 libSDL2.a SDL2)
quorvel_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a SDL2 libharfbuzz.a libfreetype.a libz.a)
quorvel_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a SDL2)
quorvel_web_library(PkgConfig::LIBPNG libpng.a "" libz.a)
quorvel_web_library(SQLite::SQLite3 libsqlite3.a "")
quorvel_web_library(pugixml::pugixml libpugixml.a "")

# RapidJSON is headers only: the installed ones serve, seen through a folder of their own so
# that the host's other headers stay out of the browser build.
set(_rapidjson /usr/include/rapidjson)
if(NOT EXISTS ${_rapidjson}/document.h)
  message(FATAL_ERROR "RapidJSON's headers are missing: install rapidjson-dev (scripts/install-deps.sh).")
endif()
set(RAPIDJSON_INCLUDE_DIRS ${CMAKE_BINARY_DIR}/rapidjson-include)
file(MAKE_DIRECTORY ${RAPIDJSON_INCLUDE_DIRS})
file(CREATE_LINK ${_rapidjson} ${RAPIDJSON_INCLUDE_DIRS}/rapidjson SYMBOLIC)
find_package(Threads REQUIRED)
