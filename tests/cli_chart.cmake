# zori houses / chart: output and exit codes.
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

set(_n "[-0-9.e]+")
# Equal houses from the Ascendant at the equator with RAMC 0: Ascendant 90, MC 0.
run(0 "^\\{\"cusps\": \\[90\\.0000000000000${_n}, 120\\.0000000000000${_n}, ${_n}, ${_n}, ${_n}, ${_n}, 270\\.0000000000000${_n}, ${_n}, ${_n}, ${_n}, 30\\.0000000000000${_n}, 60\\.0000000000000${_n}\\]\\}"
    houses --ramc 0 --lat 0 --eps 23.44 --system 3 --json)
run(0 "^\\{\"cusps\": \\[${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}, ${_n}\\]\\}" houses --ramc 123.4 --lat 89.9 --eps 23.44 --system 1 --json)
run(2 "" houses --ramc 0 --lat 0 --eps 23.44 --system 5)
run(2 "" houses --ramc 0 --lat 95 --eps 23.44)

set(_birth --date 0303+1985 --time 101500 --zone +0500 --lon 37.6156 --lat 55.7522 --data ${DATA})
run(0 "\"year\": 1985, \"month\": 3, \"day\": 3,.*\"birthDate\": \"0303\\+1985\", \"birthTime\": \"101500\".*\"objects\": \\[\\{\"n\": 0,.*\\{\"n\": 16,.*\"cusps\": .*\"localCusps\": .*\"significators\": .*\"stars\": .*\"galaxies\": "
    chart ${_birth} --json)
# The event corrects the birth time; the record's time changes.
run(0 "\"birthTime\": \"1055[0-9][0-9]\"" chart ${_birth} --sex М --event-index B --event-date 2010+2010
    --event-time 143000 --event-zone +0300 --event-lon 82.93 --json)
run(2 "" chart ${_birth} --sex X)
run(2 "" chart ${_birth} --event-index B)
run(2 "" chart --date 0313+1985 --time 101500 --zone +0500 --lon 37.6 --lat 55.7)
run(1 "" chart --date 0303+1985 --time 101500 --zone +0500 --lon 37.6 --lat 55.7 --data /nonexistent)
