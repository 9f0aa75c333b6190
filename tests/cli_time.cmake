# zori time / caldate: output and exit codes.
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

run(0 "^\\{\"jd\": 2451545, \"weekday\": 6\\}" time --date 0101+2000 --time 120000 --zone +0000)
run(0 "\"weekday\": 7" time --date 0612+2026 --time 120000 --zone +0300)
run(0 "^\\{\"year\": 2000, \"month\": 1, \"day\": 1, \"hours\": 12.00" caldate --jd 2451545 --zone +0000)
run(0 "\"year\": -1, \"month\": 1, \"day\": 1," caldate --jd 1721060.5 --zone +0000)
run(2 "" time --date 0101+2000 --time 12 --zone +0000)
run(2 "" time --date 0113+2000 --time 120000 --zone +0000)
run(2 "" time --date 0101+2000 --time 120000)
run(2 "" caldate --jd abc --zone +0000)
run(2 "" nosuchcommand)
