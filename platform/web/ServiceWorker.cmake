# Writes the site's service worker from its template: the site's files to keep offline with
# each one's SHA-256 (the worker keeps only files that are this build's own), and a cache name
# made from their contents, so that each build with other contents replaces the installed copy.
# Usage: cmake -DSITE=<dir> -DTEMPLATE=<sw.js.in> -DDIGEST=<sha256.js> -P ServiceWorker.cmake
# MANIFESTS: the manifests' names, one a language. DIGEST: the digest the page checks its program
# with, which the worker checks the files with too. The packed copy of the program
# (optikbank-program.js) is only for sandboxed frames, which have no worker: it is not kept.
set(names index.html optikbank.js optikbank.wasm optikbank.css start-check.js ${MANIFESTS}
          optikbank.svg icon-180.png icon-192.png icon-512.png)
set(contents "")
set(OPTIK_SITE_FILES "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${hash}")
  if(OPTIK_SITE_FILES)
    string(APPEND OPTIK_SITE_FILES ",")
  endif()
  string(APPEND OPTIK_SITE_FILES "\n  '${name}': '${hash}'")
endforeach()
string(APPEND OPTIK_SITE_FILES "\n")
string(SHA256 digest "${contents}")
string(SUBSTRING "${digest}" 0 16 OPTIK_SITE_VERSION)
file(READ ${DIGEST} OPTIK_SITE_DIGEST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
