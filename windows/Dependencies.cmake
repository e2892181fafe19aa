# SDL and giflib for Windows, built from Debian's sources as static libraries
# so that the executables need no DLLs of their own.
include(${PROJECT_SOURCE_DIR}/cmake/DebianDependency.cmake)
vantreel_debian_dependency(libsdl2 2.26.5 CMAKE_ARGS
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF
  -DSDL_LOCALE=OFF)
vantreel_debian_dependency(giflib 5.2.1 SOURCE_SUBDIR windows/giflib)
