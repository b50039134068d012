# Replays the golden scenes and the demo through two builds of the driver,
# with one scene-bytes program, and fails on any difference in what they
# drew or said (scene-bytes writes the color buffer as stored, the window,
# the depth image, the warnings and the host's call log).
#   cmake -DSCENE_BYTES=<program> [-DRUN=<word|...>] -DINSTALLED=<module>
#         -DREFERENCE=<module> -DSCENES=<directory> -DWORK=<directory>
#         -P same-bytes.cmake
# RUN words make the command that runs scene-bytes (the Wine wrapper and its
# prefix); WORK is emptied and holds what each build wrote.
cmake_minimum_required(VERSION 3.25)
foreach(var SCENE_BYTES INSTALLED REFERENCE SCENES WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "same-bytes: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" run "${RUN}")

file(GLOB scenes ${SCENES}/*.scene)
list(SORT scenes)
list(PREPEND scenes demo)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/reference ${WORK}/installed)
list(JOIN scenes "\n" list_text)
file(WRITE ${WORK}/scenes.txt "${list_text}\n")

foreach(build reference installed)
  string(TOUPPER ${build} var)
  execute_process(COMMAND ${run} ${SCENE_BYTES} ${${var}} ${WORK}/${build} ${WORK}/scenes.txt
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scene-bytes with ${${var}} failed (${rc}): ${out}${err}")
  endif()
endforeach()

# Every golden scene draws: a refused one, or one with nothing written, is a
# failure of that build, not a sameness.
set(failures)
set(i 0)
foreach(scene IN LISTS scenes)
  get_filename_component(name ${scene} NAME)
  set(drawn TRUE)
  foreach(build reference installed)
    if(EXISTS ${WORK}/${build}/${i}.refused)
      file(READ ${WORK}/${build}/${i}.refused message)
      list(APPEND failures "${name}: the ${build} driver refused it: ${message}")
      set(drawn FALSE)
    elseif(NOT EXISTS ${WORK}/${build}/${i}.bytes)
      list(APPEND failures "${name}: scene-bytes wrote nothing for the ${build} driver")
      set(drawn FALSE)
    endif()
  endforeach()
  if(drawn)
    file(SHA256 ${WORK}/reference/${i}.bytes reference_hash)
    file(SHA256 ${WORK}/installed/${i}.bytes installed_hash)
    if(NOT reference_hash STREQUAL installed_hash)
      file(SIZE ${WORK}/reference/${i}.bytes reference_size)
      file(SIZE ${WORK}/installed/${i}.bytes installed_size)
      list(APPEND failures "${name}: what the drivers wrote differs (${WORK}/reference/${i}.bytes, ${reference_size} bytes, and ${WORK}/installed/${i}.bytes, ${installed_size} bytes)")
    endif()
  endif()
  math(EXPR i "${i} + 1")
endforeach()

list(LENGTH scenes count)
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${count} scenes replayed through ${INSTALLED} and ${REFERENCE}:\n  ${text}")
endif()
message(STATUS "${count} scenes replayed through ${INSTALLED} and ${REFERENCE}: the same bytes")
