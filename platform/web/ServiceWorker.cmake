# Writes the site's service worker from its template: the list of the site's files to keep
# offline, and a cache name made from their contents, so that each build with other contents
# replaces the installed copy. Usage: cmake -DSITE=<dir> -DTEMPLATE=<sw.js.in> -P ServiceWorker.cmake
set(names index.html optikbank.js optikbank.wasm optikbank.css manifest.webmanifest optikbank.svg
          icon-180.png icon-192.png icon-512.png)
set(contents "")
set(OPTIK_SITE_FILES "'./'")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${hash}")
  string(APPEND OPTIK_SITE_FILES ", '${name}'")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING "${digest}" 0 16 OPTIK_SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
