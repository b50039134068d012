# The test that stands for the comparison when the Windows build was
# configured without a Linux build to compare with.
message(FATAL_ERROR "The Windows build was not compared with the Linux build: configure it with "
  "-DQDV_NATIVE_RENDER=<Linux build>/qdv-render, a Linux build in which qdv-render and scene-bytes are built "
  "(scripts/run-tests windows builds them in build/native and gives that path).")
