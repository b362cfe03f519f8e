# GHDL analyses each boundary-scan description of the plug-in's library folder as VHDL, after the
# standard's STD_1149_1_2001 package. A description says "use STD_1149_1_2001.all;" inside its entity;
# the copy given to GHDL starts with a use of that package in the work library, on the first line, so
# GHDL's line numbers are those of the file.
#   cmake -DLIBRARY=<folder of .bsd files> -DPACKAGE=<STD_1149_1_2001.vhd> -DSCRATCH=<folder> -DCOUNT=16
#         -P ghdl_check.cmake
find_program(GHDL ghdl)
if(NOT GHDL)
    message(FATAL_ERROR "ghdl is not installed; scripts/bootstrap.sh installs it")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(analyse file result output)
    execute_process(COMMAND ${GHDL} -a --workdir=${SCRATCH} ${file}
                    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${result} ${status} PARENT_SCOPE)
    set(${output} "${text}" PARENT_SCOPE)
endfunction()

analyse(${PACKAGE} status text)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "GHDL refuses the package ${PACKAGE}:\n${text}")
endif()

file(GLOB descriptions ${LIBRARY}/*.bsd)
list(LENGTH descriptions found)
if(NOT found EQUAL COUNT)
    message(FATAL_ERROR "${found} descriptions in ${LIBRARY}, expected ${COUNT}")
endif()

set(failures "")
foreach(description IN LISTS descriptions)
    get_filename_component(name ${description} NAME_WE)
    file(READ ${description} content)
    file(WRITE ${SCRATCH}/${name}.vhd "use work.STD_1149_1_2001; ${content}")
    analyse(${SCRATCH}/${name}.vhd status text)
    if(NOT status EQUAL 0)
        string(APPEND failures "${description}:\n${text}\n")
    else()
        message(STATUS "GHDL accepts ${name}")
    endif()
endforeach()

# The check can fail: a description with a misspelt attribute is refused.
list(GET descriptions 0 first)
file(READ ${first} content)
string(REPLACE "attribute BOUNDARY_LENGTH of" "attribute BOUNDARY_LENGHT of" damaged "${content}")
if(damaged STREQUAL content)
    message(FATAL_ERROR "${first} has no BOUNDARY_LENGTH attribute")
endif()
file(WRITE ${SCRATCH}/damaged.vhd "use work.STD_1149_1_2001; ${damaged}")
analyse(${SCRATCH}/damaged.vhd status text)
if(status EQUAL 0)
    string(APPEND failures "GHDL accepts a description with an undeclared attribute\n")
endif()

file(REMOVE_RECURSE ${SCRATCH})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
