# Links the floor: empty_main.cpp with exactly the shared libraries the game binary loads (its
# DT_NEEDED entries, read with readelf), each kept although unused.
# cmake -DVELMORA=<binary> -DCXX=<compiler> -DSOURCE=<empty_main.cpp> -DOUTPUT=<floor> -P link_floor.cmake
execute_process(COMMAND readelf -d --wide ${VELMORA} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf -d ${VELMORA} failed")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" entries "${dynamic}")
set(libraries "")
foreach(entry ${entries})
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "-l:\\1" library "${entry}")
    list(APPEND libraries ${library})
endforeach()
execute_process(COMMAND ${CXX} -O2 -o ${OUTPUT} ${SOURCE} -Wl,--no-as-needed ${libraries} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "linking the floor failed")
endif()
