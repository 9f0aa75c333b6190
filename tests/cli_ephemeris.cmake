# zori ephemeris: output, the folder of "lb.dat", and missing or damaged theory files.
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

set(work ${CMAKE_CURRENT_BINARY_DIR}/cli_ephemeris_work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/data ${work}/out)
file(GLOB tins ${DATA}/*.tin)
file(COPY ${tins} DESTINATION ${work}/data)

# Twelve objects, the Sun at J2000 near 280.368 degrees; nothing written beside the data.
run(0 "^\\{\"jd\": 2451545, \"objects\": \\[\\{\"n\": 0, \"lon\": [0-9.]+, \"lat\": -?[0-9.]+\\}" ephemeris --jd 2451545 --data ${work}/data --json)
run(0 "\\{\"n\": 9, \"lon\": 280\\.36[0-9]*, \"lat\": -?0\\.0[0-9]*\\}, \\{\"n\": 12, \"lon\": [0-9.]+, \"lat\": 0\\}, \\{\"n\": 14, \"lon\": [0-9.]+, \"lat\": 0\\}\\]\\}" ephemeris --jd 2451545 --data ${work}/data --json)
if(EXISTS ${work}/data/lb.dat)
  message(FATAL_ERROR "lb.dat written into the data folder")
endif()
# --lbdat keeps it where asked.
run(0 "" ephemeris --jd 2451545 --data ${work}/data --lbdat ${work}/out --json)
file(STRINGS ${work}/out/lb.dat lb)
list(LENGTH lb n)
if(NOT n EQUAL 11)
  message(FATAL_ERROR "lb.dat has ${n} lines")
endif()
run(1 "" ephemeris --jd 2451545 --data ${work}/data --lbdat ${work}/nosuchfolder --json)

# A missing, then a short theory file: one line naming it, exit 1.
file(REMOVE ${work}/data/5r.tin)
run(1 "" ephemeris --jd 2451545 --data ${work}/data --json)
if(NOT last_err MATCHES "5r\\.tin")
  message(FATAL_ERROR "error does not name the file: ${last_err}")
endif()
file(WRITE ${work}/data/5r.tin "short")
run(1 "" ephemeris --jd 2451545 --data ${work}/data --json)
if(NOT last_err MATCHES "5r\\.tin")
  message(FATAL_ERROR "error does not name the file: ${last_err}")
endif()
run(2 "" ephemeris --data ${work}/data --json)
run(2 "" ephemeris --jd nan --data ${work}/data --json)
