# The suite's own home and temporary folder, set up before the tests and
# checked after them (the CTest fixture korvane_home):
#   cmake -DMODE=setup|check -DHOME_DIR=<test-home> -DTMP_DIR=<test-tmp>
#         -DRUNTIME_DIR=<test-runtime> -DSTATE=<file> -P home-check.cmake
# run with the user's own HOME.
# Every test runs with HOME and TMPDIR there (korvane_test_home). A test keeps
# to a temporary home of its own and removes it, also when it fails, so the
# temporary folder is empty once the tests have ended; and nothing new appears
# in the user's own home, the folders where Qt and the program keep settings
# and data. The shared home in the build folder may hold Qt's caches.

set(REAL_HOME "$ENV{HOME}")
cmake_minimum_required(VERSION 3.25)

foreach(_var MODE HOME_DIR TMP_DIR RUNTIME_DIR REAL_HOME STATE)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "home-check.cmake: ${_var} is not set")
  endif()
endforeach()

set(_watched "${REAL_HOME}" "${REAL_HOME}/.config" "${REAL_HOME}/.local/share" "${REAL_HOME}/Documents")

function(_names out)
  set(_all)
  foreach(_dir IN LISTS _watched)
    if(IS_DIRECTORY "${_dir}")
      file(GLOB _here LIST_DIRECTORIES true "${_dir}/*")
      list(APPEND _all ${_here})
    endif()
  endforeach()
  list(SORT _all)
  set(${out} "${_all}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "setup")
  # What an earlier run left was reported then; this run is judged on its own.
  file(REMOVE_RECURSE "${HOME_DIR}" "${TMP_DIR}")
  file(MAKE_DIRECTORY "${HOME_DIR}" "${TMP_DIR}" "${RUNTIME_DIR}")
  # Qt takes a runtime folder only when it is the user's alone.
  file(CHMOD "${RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  _names(_before)
  file(WRITE "${STATE}" "${_before}")
elseif(MODE STREQUAL "check")
  set(_problems)
  # What the tests' shared home holds (Qt's caches, a file dialog's
  # history) stays in the build folder: said, not failed. A temporary home
  # or file left in the temporary folder is a test that did not clean up.
  file(GLOB _cached LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*" "${HOME_DIR}/.*")
  foreach(_entry IN LISTS _cached)
    message(STATUS "In the tests' shared home: ${HOME_DIR}/${_entry}")
  endforeach()
  foreach(_dir "${TMP_DIR}")
    file(GLOB_RECURSE _left LIST_DIRECTORIES true RELATIVE "${_dir}" "${_dir}/*")
    # A folder's contents name it already.
    set(_shown)
    foreach(_entry IN LISTS _left)
      string(REGEX REPLACE "/.*" "" _top "${_entry}")
      list(APPEND _shown "${_top}")
    endforeach()
    list(REMOVE_DUPLICATES _shown)
    foreach(_entry IN LISTS _shown)
      list(APPEND _problems "left by a test: ${_dir}/${_entry}")
    endforeach()
  endforeach()
  if(EXISTS "${STATE}")
    file(READ "${STATE}" _before)
    _names(_after)
    foreach(_entry IN LISTS _after)
      if(NOT _entry IN_LIST _before)
        list(APPEND _problems "new in the user's home: ${_entry}")
      endif()
    endforeach()
  else()
    list(APPEND _problems "no record of the user's home from before the tests (${STATE})")
  endif()
  if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "The tests left files outside their own temporary homes:\n  ${_text}")
  endif()
  message(STATUS "No test left a file in its home, its temporary folder or the user's home")
else()
  message(FATAL_ERROR "home-check.cmake: MODE is setup or check, not ${MODE}")
endif()
