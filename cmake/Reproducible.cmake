# Builds of one commit give the same bytes wherever and whenever they run, so that anyone can
# rebuild a release and compare it with the files handed out.
#
# OPTIK_SOURCE_DATE_EPOCH is the one time stamp that goes into outputs (archive entries,
# installer records): SOURCE_DATE_EPOCH from the environment when set, else the time of the
# last commit, else (a source tree without git) the time of this tree's top CMakeLists.txt.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(OPTIK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE OPTIK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    # A new commit changes the time stamp: configure again after each one.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path logs/HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE headLog OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(headLog AND EXISTS "${headLog}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${headLog}")
    endif()
  endif()
  if(NOT OPTIK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt OPTIK_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
if(NOT OPTIK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '${OPTIK_SOURCE_DATE_EPOCH}'")
endif()
# For what runs while configuring (string(TIMESTAMP) reads it); build steps and cpack get it
# passed on explicitly.
set(ENV{SOURCE_DATE_EPOCH} ${OPTIK_SOURCE_DATE_EPOCH})

# No path of the source or build tree in any object: both read as fixed names. The build
# tree's map comes last so that it wins where the build tree lies inside the source tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# MinGW's linker writes the link time into the PE header unless told not to.
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
