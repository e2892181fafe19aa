# SDL for the browser, built from Debian's source with only what the program
# uses (video, events, timers, the renderer over WebGL), so the page stays small:
# SDL's own switch for small static builds leaves out its software renderer,
# surface blitters, RLE and YUV, none of which a WebGL renderer needs; and it
# is compiled for size, as bitcode that the program's link optimises with it.
include(${PROJECT_SOURCE_DIR}/cmake/DebianDependency.cmake)
# Its configuration checks' answers come from SDLChecks.cmake, taken with
# Debian 12's Emscripten (Clang 14.0.6); another compiler checks anew.
set(sdl_checks)
if(CMAKE_CXX_COMPILER_VERSION VERSION_EQUAL 14.0.6)
  set(sdl_checks INITIAL_CACHE ${CMAKE_CURRENT_LIST_DIR}/SDLChecks.cmake)
endif()
vantreel_debian_dependency(libsdl2 2.26.5 ${sdl_checks} CMAKE_ARGS
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF -DSDL_FILE=OFF
  -DSDL_THREADS=OFF -DSDL_OPENGL=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
  "-DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1 -flto" "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG")
