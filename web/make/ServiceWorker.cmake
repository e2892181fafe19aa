# cmake -DTEMPLATE=sw.js.in -DSITE=<site folder> -DVERSION=<version> -P ServiceWorker.cmake
# Writes SITE/sw.js: the service worker with the list of the site's files and
# a cache name made of the version and a digest of those files' contents.

file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
# Not kept at once: the worker itself, the module as a script (for pages
# opened from the disk), the large icons, which only installing the page as an
# app fetches (the browser keeps them with the app), and the other languages'
# words in words/, which the worker keeps as the page fetches them.
list(REMOVE_ITEM files sw.js vantreel-wasm.js icon-512.png icon-maskable-512.png)
list(SORT files)
set(digests)
set(quoted)
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND quoted "'${name}'")
endforeach()
# The words too are of this build: another build's name another cache.
file(GLOB words RELATIVE ${SITE} ${SITE}/words/*.json)
list(SORT words)
foreach(name IN LISTS words)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(CACHE_NAME "vantreel-${VERSION}-${digest}")
list(JOIN quoted ", " FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
