# VANTREEL_SOURCE_DATE_EPOCH: the one time stamp that goes into artefacts, as
# reproducible-builds.org has it: SOURCE_DATE_EPOCH when set, else the time
# of the last commit, read from git or, in a source archive made by
# `git archive`, from the file that git filled in.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VANTREEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/commit-time.txt VANTREEL_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
  if(NOT VANTREEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    execute_process(
      COMMAND git -C ${CMAKE_CURRENT_LIST_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE VANTREEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      message(FATAL_ERROR "No time stamp for the build: set SOURCE_DATE_EPOCH, or build from a git "
                          "checkout or a source archive made by git archive")
    endif()
  endif()
endif()
if(NOT VANTREEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a whole number of seconds: ${VANTREEL_SOURCE_DATE_EPOCH}")
endif()
