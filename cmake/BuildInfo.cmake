# Writes the program's version file (run at every build, so the git commit
# stays current; the file is only rewritten when its text changes).
# In: SOURCE_DIR, OUTPUT, VERSION.
set(ORBIT_GIT_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
        OUTPUT_VARIABLE ORBIT_GIT_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        set(ORBIT_GIT_COMMIT "")
    else()
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
            OUTPUT_VARIABLE _changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT _changes STREQUAL "")
            string(APPEND ORBIT_GIT_COMMIT "-dirty")
        endif()
    endif()
endif()
set(ORBIT_VERSION "${VERSION}")
configure_file("${SOURCE_DIR}/cmake/BuildInfo.cpp.in" "${OUTPUT}" @ONLY)
