# Writes DIR/SHA256SUMS: one line "<sha256>  <name>" for each file below DIR (names relative to
# DIR, sorted, the list itself left out), the format `sha256sum -c SHA256SUMS` checks.
# Usage: cmake -DDIR=<folder> -P Checksums.cmake
get_filename_component(DIR "${DIR}" ABSOLUTE)
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM names SHA256SUMS)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${DIR}/SHA256SUMS "${sums}")
