# Writes DIR/SHA256SUMS: one line "<sha256>  <name>" for each of FILES (names relative to DIR,
# sorted), the format `sha256sum -c SHA256SUMS` checks. Only the files named: a folder that
# still holds the outputs of an earlier build (another version's MSI) lists only this build's.
# Usage: cmake -DDIR=<folder> -DFILES=<name;name...> -P Checksums.cmake
get_filename_component(DIR "${DIR}" ABSOLUTE)
if(NOT FILES)
  message(FATAL_ERROR "Checksums.cmake: FILES names no file")
endif()
set(names ${FILES})
list(REMOVE_DUPLICATES names)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  if(NOT EXISTS ${DIR}/${name})
    message(FATAL_ERROR "Checksums.cmake: ${DIR}/${name} does not exist")
  endif()
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${DIR}/SHA256SUMS "${sums}")
