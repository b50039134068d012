# The test that stands for the checks of the installed driver when the
# Windows build was configured without one.
message(FATAL_ERROR "The installed release driver was not checked: configure this build with "
  "-DQDV_INSTALLED_DRIVER=<DIR>/raster.qdv, where DIR holds what cmake --install put there from a "
  "release build (the windows-release preset; scripts/run-tests windows makes one in build/windows-release "
  "and gives that path).")
