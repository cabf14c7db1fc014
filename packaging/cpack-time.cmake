# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Read by cpack when it packs: CPack stamps every file, the archives and the package with
# SOURCE_DATE_EPOCH when it is set. A value the caller gives stands; otherwise it is the time
# of the commit being packed, or, outside a git checkout, the date of the changelog's latest
# entry. So two packs of the same sources give the same bytes, wherever and whenever.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    return()
endif()
# Only a checkout of its own: sources unpacked inside some other repository are not its commit.
execute_process(COMMAND git -C ${CPACK_CALC_SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE calc_top OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE calc_failed ERROR_QUIET)
if(NOT calc_failed)
    file(REAL_PATH "${calc_top}" calc_top)
    file(REAL_PATH "${CPACK_CALC_SOURCE_DIR}" calc_source)
    if(calc_top STREQUAL calc_source)
        execute_process(COMMAND git -C ${CPACK_CALC_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE calc_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE calc_failed ERROR_QUIET)
    else()
        set(calc_failed 1)
    endif()
endif()
if(calc_failed OR NOT calc_epoch MATCHES "^[0-9]+$")
    execute_process(
        COMMAND dpkg-parsechangelog -l ${CPACK_CALC_SOURCE_DIR}/packaging/changelog -S Timestamp
        OUTPUT_VARIABLE calc_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE calc_failed ERROR_QUIET)
endif()
if(NOT calc_failed AND calc_epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${calc_epoch})
endif()
