# Run as a script (cmake -P) by the Windows build's distribution target: makes, in DIST_DIR, from
# the program folder PROGRAM_DIR,
#   reelwright-converter-VERSION-setup.exe          the installer (NSIS, from NSI),
#   reelwright-converter-VERSION-windows-x64.zip    the same program folder, to unpack anywhere,
#   reelwright-converter-VERSION-encoder-source.tar the encoder's and sound decoder's source
#                                                   tarballs (SOURCES) with their recipes (RECIPES).
# Both hold the program folder with its executables and libraries stripped (STRIP).
foreach(variable PROGRAM_DIR DIST_DIR VERSION STRIP MAKENSIS NSI ICON SOURCES RECIPES)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "MakeWindowsDistribution.cmake needs ${variable}.")
    endif()
endforeach()

set(name reelwright-converter-${VERSION})
set(folder "Reelwright Converter Software")
set(stage ${DIST_DIR}/stage/${folder})
set(lists ${DIST_DIR}/lists)
file(REMOVE_RECURSE ${DIST_DIR})
file(MAKE_DIRECTORY ${stage} ${lists})
file(COPY ${PROGRAM_DIR}/ DESTINATION ${stage})

file(GLOB_RECURSE binaries ${stage}/*.exe ${stage}/*.com ${stage}/*.dll)
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)

# NSIS reads "$" as the start of a variable and the double quote as the end of the text.
function(nsis_text path out)
    string(REPLACE "$" "$$" path "${path}")
    string(REPLACE "\"" "$\\\"" path "${path}")
    string(REPLACE "/" "\\" path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The uninstaller's list of every file the installer puts down (the whole stage), and then of their
# folders, the deepest first.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
set(uninstall "")
set(folders "")
foreach(file ${files})
    nsis_text("${file}" file_text)
    string(APPEND uninstall "Delete \"$INSTDIR\\${file_text}\"\n")
    get_filename_component(parent "${file}" DIRECTORY)
    while(NOT parent STREQUAL "")
        list(APPEND folders "${parent}")
        get_filename_component(parent "${parent}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder_path ${folders})
    nsis_text("${folder_path}" folder_text)
    string(APPEND uninstall "RMDir \"$INSTDIR\\${folder_text}\"\n")
endforeach()
file(WRITE ${lists}/uninstall.nsh "${uninstall}")

execute_process(
    COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${stage} -DLISTS=${lists} -DICON=${ICON}
            -DOUTFILE=${DIST_DIR}/${name}-setup.exe ${NSI}
    COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${DIST_DIR}/${name}-windows-x64.zip
                        --format=zip "${folder}"
                WORKING_DIRECTORY ${DIST_DIR}/stage COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY ${DIST_DIR}/source/${name}-encoder-source)
file(COPY ${SOURCES} ${RECIPES} DESTINATION ${DIST_DIR}/source/${name}-encoder-source)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${DIST_DIR}/${name}-encoder-source.tar
                        ${name}-encoder-source
                WORKING_DIRECTORY ${DIST_DIR}/source COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${DIST_DIR}/source)
