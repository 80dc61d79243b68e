# The home check against a fake home with a planted change: every row plants
# one, runs the check, and expects it to fail naming the change (or to pass).
#   cmake -DCHECK=<home-check.cmake> -DWORK=<scratch folder> -P home-check-test.cmake

cmake_minimum_required(VERSION 3.25)
foreach(_var CHECK WORK)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "home-check-test.cmake: ${_var} is not set")
  endif()
endforeach()

set(_home "${WORK}/home")
set(_args -DREAL_HOME=${_home} -DHOME_DIR=${WORK}/test-home -DTMP_DIR=${WORK}/test-tmp
          -DRUNTIME_DIR=${WORK}/test-runtime -DSTATE=${WORK}/state.txt)

function(_fresh_home)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${_home}/.config/QtProject" "${_home}/.cache/ccache/a"
                      "${_home}/.cache/korvane" "${_home}/.local/share")
  file(WRITE "${_home}/.config/QtProject.conf" "[General]\nlast=1\n")
  file(WRITE "${_home}/.config/QtProject/dialog.conf" "x\n")
  file(WRITE "${_home}/.cache/ccache/a/object" "1\n")
  file(WRITE "${_home}/.profile" "# shell\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMODE=setup ${_args} -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The home check's setup failed:\n${_out}")
  endif()
endfunction()

# Row: name | expected ("pass" or a text the failure must hold) | change.
set(_rows
  "nothing changed|pass|"
  "same size, rewritten later|changed in the user's home: ${_home}/.config/QtProject.conf|rewrite .config/QtProject.conf"
  "existing file grown|changed in the user's home: ${_home}/.config/QtProject.conf|append .config/QtProject.conf"
  "file added in a settings subfolder|new in the user's home: ${_home}/.config/QtProject/new.conf|write .config/QtProject/new.conf"
  "file added deep in the cache|new in the user's home: ${_home}/.cache/korvane/qmlcache/main.qmlc|write .cache/korvane/qmlcache/main.qmlc"
  "folder added in the data folder|new in the user's home: ${_home}/.local/share/QtKorvane|mkdir .local/share/QtKorvane"
  "name added to the home itself|new in the user's home: ${_home}/QtKorvane|mkdir QtKorvane"
  "settings file removed|gone from the user's home: ${_home}/.config/QtProject/dialog.conf|remove .config/QtProject/dialog.conf"
  "compiler cache written beside the suite|pass|write .cache/ccache/a/object2"
  "file at the home's top rewritten by a shell|pass|append .profile")

set(_failures)
foreach(_row IN LISTS _rows)
  string(REPLACE "|" ";" _cols "${_row}")
  list(GET _cols 0 _name)
  list(GET _cols 1 _expected)
  list(LENGTH _cols _n)
  set(_change "")
  if(_n GREATER 2)
    list(GET _cols 2 _change)
  endif()
  _fresh_home()
  if(_change)
    string(REGEX MATCH "^([a-z]+) (.*)$" _m "${_change}")
    set(_what "${CMAKE_MATCH_1}")
    set(_path "${_home}/${CMAKE_MATCH_2}")
    if(_what STREQUAL "rewrite")
      # The same size: only the modification time tells.
      file(READ "${_path}" _content)
      string(REPLACE "1" "2" _content "${_content}")
      file(WRITE "${_path}" "${_content}")
      file(TOUCH_NOCREATE "${_path}")
      execute_process(COMMAND touch -d "+2 seconds" "${_path}")
    elseif(_what STREQUAL "append")
      file(APPEND "${_path}" "more\n")
    elseif(_what STREQUAL "write")
      get_filename_component(_folder "${_path}" DIRECTORY)
      file(MAKE_DIRECTORY "${_folder}")
      file(WRITE "${_path}" "planted\n")
    elseif(_what STREQUAL "mkdir")
      file(MAKE_DIRECTORY "${_path}")
    elseif(_what STREQUAL "remove")
      file(REMOVE "${_path}")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DMODE=check ${_args} -P ${CHECK}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_expected STREQUAL "pass")
    if(NOT _rc EQUAL 0)
      list(APPEND _failures "${_name}: the check failed, expected to pass:\n${_out}")
    endif()
  elseif(_rc EQUAL 0)
    list(APPEND _failures "${_name}: the check passed, expected to fail with \"${_expected}\"")
  else()
    string(FIND "${_out}" "${_expected}" _at)
    if(_at EQUAL -1)
      list(APPEND _failures "${_name}: the check failed without \"${_expected}\":\n${_out}")
    endif()
  endif()
  message(STATUS "${_name}: checked")
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(_failures)
  list(JOIN _failures "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
