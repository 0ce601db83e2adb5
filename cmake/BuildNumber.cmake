# The third part of the version, OPTIK_BUILD_NUMBER: the number of commits on the first-parent
# history of the commit being built. Every commit on main has the one before it as its first
# parent, so the number rises by at least one with each commit there and never falls; it is a
# fact of the commit, so two builds of one commit agree on it wherever they run.
#
# Where it comes from, first found wins:
#   -DOPTIK_BUILD_NUMBER=N   given by hand (a source tree from elsewhere);
#   git                      the count in this clone (a shallow clone cannot count: 0, with a
#                            warning);
#   BUILD_NUMBER             a file at the top of the source tree, which the release's source
#                            tarball carries (tools/release.sh), since it holds no history.
# A tree with none of them (an archive of the repository made without tools/release.sh) builds
# as number 0 with a warning: below every numbered build, so it never replaces one.
#
# Runs before project(): the version it completes is the project's.
set(optikSource ${CMAKE_CURRENT_LIST_DIR}/..)
if(DEFINED OPTIK_BUILD_NUMBER)
  set(optikBuildNumberFrom "given by hand")
else()
  find_program(OPTIK_GIT git)
  set(gitTree "")
  if(OPTIK_GIT)
    execute_process(COMMAND ${OPTIK_GIT} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${optikSource} OUTPUT_VARIABLE gitTree
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE gitStatus)
    # Only a repository of this tree counts, not one that merely holds an unpacked tarball.
    if(NOT gitStatus EQUAL 0 OR NOT EXISTS "${gitTree}/cmake/BuildNumber.cmake")
      set(gitTree "")
    else()
      file(REAL_PATH "${gitTree}" gitTree)
      file(REAL_PATH "${optikSource}" sourceReal)
      if(NOT gitTree STREQUAL sourceReal)
        set(gitTree "")
      endif()
    endif()
  endif()
  if(gitTree)
    execute_process(COMMAND ${OPTIK_GIT} rev-parse --is-shallow-repository
                    WORKING_DIRECTORY ${optikSource} OUTPUT_VARIABLE shallow
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(shallow STREQUAL "true")
      # It builds all the same (a CI or a quick look may clone shallow), as number 0: no
      # release, below every numbered build.
      set(OPTIK_BUILD_NUMBER 0)
      set(optikBuildNumberFrom "a shallow clone")
      message(WARNING "This clone is shallow, so the build number (the count of commits) cannot "
                      "be known: building as number 0, which is no release. git fetch "
                      "--unshallow, or give -DOPTIK_BUILD_NUMBER=N")
    else()
      execute_process(COMMAND ${OPTIK_GIT} rev-list --count --first-parent HEAD
                      WORKING_DIRECTORY ${optikSource} OUTPUT_VARIABLE OPTIK_BUILD_NUMBER
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      set(optikBuildNumberFrom "git")
    endif()
    # A new commit changes the number: configure again after each one.
    execute_process(COMMAND ${OPTIK_GIT} rev-parse --path-format=absolute --git-path logs/HEAD
                    WORKING_DIRECTORY ${optikSource} OUTPUT_VARIABLE headLog
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(headLog AND EXISTS "${headLog}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${headLog}")
    endif()
  elseif(EXISTS ${optikSource}/BUILD_NUMBER)
    file(STRINGS ${optikSource}/BUILD_NUMBER OPTIK_BUILD_NUMBER LIMIT_COUNT 1)
    set(optikBuildNumberFrom "the file BUILD_NUMBER")
  else()
    set(OPTIK_BUILD_NUMBER 0)
    set(optikBuildNumberFrom "nowhere")
    message(WARNING "No git history and no BUILD_NUMBER file: building as number 0, which is "
                    "no release. Give -DOPTIK_BUILD_NUMBER=N to number this build.")
  endif()
endif()
# Windows Installer compares only the first three parts of a version, the third up to 65535.
if(NOT OPTIK_BUILD_NUMBER MATCHES "^(0|[1-9][0-9]*)$" OR OPTIK_BUILD_NUMBER GREATER 65535)
  message(FATAL_ERROR "The build number from ${optikBuildNumberFrom} must be a whole number "
                      "from 0 to 65535, not '${OPTIK_BUILD_NUMBER}'")
endif()
