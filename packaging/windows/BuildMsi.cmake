# Builds the MSI with wixl so that a rebuild of the same sources gives the same bytes. wixl
# itself stamps each MSI with the current time (created, last saved) and a random package
# code; so it runs with its clock stopped at the build's time stamp (faketime), and the
# package code, which Windows Installer takes as the identity of one MSI file, is then set to
# a name-based UUID of everything the MSI holds (msibuild): the same sources give the same
# code, any change another. The files to pack carry the build's time stamp already.
# wixl leaves the version of the program's file empty; the file table gets the version that the
# program's own version information carries (EXE_VERSION, four parts), as Windows Installer
# reads it from the file, together with that information's languages.
# Usage: cmake -DWIXL= -DMSIBUILD= -DMSIINFO= -DFAKETIME= -DSTAMP="YYYY-MM-DD hh:mm:ss"
#              -DSTAGE=<folder of the .wxs and the files> -DWXS=<name> -DOUTPUT=<msi>
#              -DNAMESPACE=<upgrade code> -DFILES=<file;file...> -DEXE_VERSION=a.b.c.d
#              -P BuildMsi.cmake
set(contents "")
foreach(file IN LISTS FILES WXS)
  file(SHA256 ${STAGE}/${file} hash)
  string(APPEND contents "${hash}")
endforeach()
string(UUID packageCode NAMESPACE ${NAMESPACE} NAME "${contents}" TYPE SHA1 UPPER)

file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f "${STAMP}"
                        ${WIXL} --arch x64 --output ${OUTPUT} ${WXS}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

if(NOT EXE_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "EXE_VERSION must have four parts, not '${EXE_VERSION}'")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f "${STAMP}"
                        ${MSIBUILD} ${OUTPUT} -q
                        "UPDATE File SET Version = '${EXE_VERSION}', Language = '1031,1033' WHERE File = 'optikbank.exe'"
                COMMAND_ERROR_IS_FATAL ANY)

# msibuild sets subject, author, template and package code together: the first three as
# wixl wrote them.
execute_process(COMMAND ${MSIINFO} suminfo ${OUTPUT} OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
foreach(field Subject Author Template)
  string(REGEX MATCH "(^|\n)${field}: ([^\n]*)" line "${summary}")
  set(${field} "${CMAKE_MATCH_2}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f "${STAMP}"
                        ${MSIBUILD} ${OUTPUT} -s "${Subject}" "${Author}" "${Template}" {${packageCode}}
                COMMAND_ERROR_IS_FATAL ANY)
