# Dependencies of the Windows build. SDL2 and Dear ImGui are not used there (the
# platform layer calls the Windows services itself); stb and CLI11 are header-only
# and come from the host's Debian packages, through a folder that holds just them,
# so that the host's C library headers never shadow the cross compiler's.
set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir stb CLI)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(kelvaron_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_impl.c)
target_include_directories(kelvaron_stb SYSTEM PUBLIC ${host_headers}/stb)
add_library(PkgConfig::STB ALIAS kelvaron_stb)
set(STB_INCLUDE_DIRS ${host_headers}/stb)
set(CLI11_INCLUDE_DIR ${host_headers})

find_package(OpenGL REQUIRED COMPONENTS OpenGL)
set(GLU_LIBRARY glu32)
find_package(Threads REQUIRED)

# The assets come from the generators of a host build (they are host programs).
set(KELVARON_ASSET_DIR "" CACHE PATH "res/ folder of a host build, where the generated assets lie")
if(NOT KELVARON_ASSET_DIR)
  message(FATAL_ERROR "a Windows build needs -DKELVARON_ASSET_DIR=<host build>/res")
endif()
set(KELVARON_BENCH OFF CACHE BOOL "" FORCE)
enable_language(RC)
