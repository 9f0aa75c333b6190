# zori towns / db: output and exit codes, in a fresh working folder.
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(0 "\"found\": true, \"index\": [0-9]+, \"longitude\": 37.61556, \"latitude\": 55.75222" towns find "  МОСКВА " --data ${DATA})
run(0 "\"found\": false" towns find москва --data ${DATA})
run(1 "" towns find МОСКВА)  # no town file in the working folder
run(2 "" towns lookup МОСКВА --data ${DATA})
run(1 "" db list)  # no database here: an error, and none is created
if(EXISTS ${WORK}/names.dta)
  message(FATAL_ERROR "zori db list created a database")
endif()
run(0 "\"entries\": 1" db init)
run(0 "\"entries\": 1" db init --horary --town ТУЛА)
run(0 "\"item\": \"name    0\", \"entry\": 1, \"name\": \"name\", \"file\": 1, \"record\": 1" db list)
run(0 "\"item\": \"horar    0\"" db list --horary)
run(0 "\"sex\": \"М\", .*\"birth_zone\": \"\\+0300\", \"birth_place\": \"МОСКВА\".*\"info\": \"информация\"" db show 1)
run(0 "\"sex\": \"0\", .*\"birth_place\": \"ТУЛА\"" db show 1 --horary)
run(1 "" db show 2)
run(2 "" db show 0)
run(2 "" db show x)

# A stored chart cast from the working folder: its places come from the town file there.
file(GLOB _shipped ${DATA}/*)
file(COPY ${_shipped} DESTINATION ${WORK})
run(0 "\"name\": \"name\", \"houseSystem\": 1, .*\"objects\": \\[\\{\"n\": 0, \"lon\": " chart --entry 1)
run(0 "\"houseSystem\": 0, " chart --entry 1 --system 0)
run(0 "\"name\": \"horar\"" chart --entry 1 --horary)
run(2 "" chart --entry 2)
file(WRITE ${WORK}/geo.dta "")  # the chart's town is gone: a clear error, nothing printed
run(1 "" chart --entry 1)
file(REMOVE_RECURSE ${WORK})
