# The suite's own home and temporary folder, set up before the tests and
# checked after them (the CTest fixture korvane_home):
#   cmake -DMODE=setup|check -DHOME_DIR=<test-home> -DTMP_DIR=<test-tmp>
#         -DRUNTIME_DIR=<test-runtime> -DSTATE=<file> [-DREAL_HOME=<home>]
#         -P home-check.cmake
# run with the user's own HOME (REAL_HOME defaults to it).
# Every test runs with HOME and TMPDIR there (korvane_test_home). A test keeps
# to a temporary home of its own and removes it, also when it fails, so the
# temporary folder is empty once the tests have ended; and nothing appears,
# changes or goes in the user's own home: its top-level names, and every file
# (path, size, modification time) under the folders where Qt and the program
# keep settings, data and caches. The shared home in the build folder may hold
# Qt's caches.

cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED REAL_HOME)
  set(REAL_HOME "$ENV{HOME}")
endif()

foreach(_var MODE HOME_DIR TMP_DIR RUNTIME_DIR REAL_HOME STATE)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "home-check.cmake: ${_var} is not set")
  endif()
endforeach()

# Watched to the last file. A write into a settings file that exists already
# (QtProject.conf) or into a subfolder (QtProject/, a cache) shows there only.
set(_trees "${REAL_HOME}/.config" "${REAL_HOME}/.local/share" "${REAL_HOME}/.cache"
           "${REAL_HOME}/Documents")
# The compiler cache is written by the builds that run beside the suite.
set(_ignored "${REAL_HOME}/.cache/ccache")
if(DEFINED ENV{CCACHE_DIR})
  list(APPEND _ignored "$ENV{CCACHE_DIR}")
endif()
# A shared host where other work writes there too names those folders
# (a CMake list of paths).
if(DEFINED ENV{KORVANE_HOME_CHECK_IGNORE})
  list(APPEND _ignored $ENV{KORVANE_HOME_CHECK_IGNORE})
endif()

# One line per entry: "<path>\t<what>", <what> being "dir", the target of a
# link or the file's size and modification time (to the microsecond).
function(_entry path out)
  if(IS_SYMLINK "${path}")
    file(READ_SYMLINK "${path}" _target)
    set(_what "link ${_target}")
  elseif(IS_DIRECTORY "${path}")
    set(_what "dir")
  elseif(EXISTS "${path}")
    file(SIZE "${path}" _size)
    file(TIMESTAMP "${path}" _time "%s.%f" UTC)
    set(_what "${_size} bytes, modified ${_time}")
  else()
    # Gone between the listing and the look.
    set(_what "gone")
  endif()
  set(${out} "${path}\t${_what}" PARENT_SCOPE)
endfunction()

function(_tree dir out)
  set(_all)
  if(NOT IS_DIRECTORY "${dir}" OR "${dir}" IN_LIST _ignored)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  file(GLOB _children LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  foreach(_child IN LISTS _children)
    if(_child IN_LIST _ignored)
      continue()
    endif()
    _entry("${_child}" _line)
    list(APPEND _all "${_line}")
    if(IS_DIRECTORY "${_child}" AND NOT IS_SYMLINK "${_child}")
      file(GLOB_RECURSE _below LIST_DIRECTORIES true "${_child}/*")
      foreach(_path IN LISTS _below)
        _entry("${_path}" _line)
        list(APPEND _all "${_line}")
      endforeach()
    endif()
  endforeach()
  set(${out} "${_all}" PARENT_SCOPE)
endfunction()

function(_snapshot out)
  # The home itself: its names only (shells and tools beside the suite write
  # their own files there).
  file(GLOB _all LIST_DIRECTORIES true "${REAL_HOME}/*" "${REAL_HOME}/.*")
  foreach(_tree IN LISTS _trees)
    _tree("${_tree}" _below)
    list(APPEND _all ${_below})
  endforeach()
  list(SORT _all)
  set(${out} "${_all}" PARENT_SCOPE)
endfunction()

function(_path_of entry out)
  string(REGEX REPLACE "\t.*" "" _path "${entry}")
  set(${out} "${_path}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "setup")
  # What an earlier run left was reported then; this run is judged on its own.
  file(REMOVE_RECURSE "${HOME_DIR}" "${TMP_DIR}")
  file(MAKE_DIRECTORY "${HOME_DIR}" "${TMP_DIR}" "${RUNTIME_DIR}")
  # Qt takes a runtime folder only when it is the user's alone.
  file(CHMOD "${RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  _snapshot(_before)
  list(JOIN _before "\n" _text)
  file(WRITE "${STATE}" "${_text}\n")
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
    file(STRINGS "${STATE}" _before)
    _snapshot(_after)
    # Only what differs is looked at entry by entry.
    set(_added ${_after})
    set(_lost ${_before})
    if(_before)
      list(REMOVE_ITEM _added ${_before})
    endif()
    if(_after)
      list(REMOVE_ITEM _lost ${_after})
    endif()
    set(_lost_paths)
    foreach(_entry IN LISTS _lost)
      _path_of("${_entry}" _path)
      list(APPEND _lost_paths "${_path}")
    endforeach()
    set(_changed_paths)
    foreach(_entry IN LISTS _added)
      _path_of("${_entry}" _path)
      if(_path IN_LIST _lost_paths)
        list(APPEND _problems "changed in the user's home: ${_entry}")
        list(APPEND _changed_paths "${_path}")
      else()
        list(APPEND _problems "new in the user's home: ${_entry}")
      endif()
    endforeach()
    foreach(_path IN LISTS _lost_paths)
      if(NOT _path IN_LIST _changed_paths)
        list(APPEND _problems "gone from the user's home: ${_path}")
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
