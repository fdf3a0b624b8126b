# Lays out the served folder OUT beside its page (index.html, written before): the web app
# manifest and the service worker from SOURCE, the icons from ICONS. The worker's cache is named
# by a hash of the folder's files, so that every build that changes one is a new worker.
cmake_policy(VERSION 3.25)
configure_file(${SOURCE}/manifest.webmanifest ${OUT}/manifest.webmanifest COPYONLY)
configure_file(${ICONS}/durnell-192.png ${OUT}/icon-192.png COPYONLY)
configure_file(${ICONS}/durnell-512.png ${OUT}/icon-512.png COPYONLY)
set(hashes "")
foreach(f index.html manifest.webmanifest icon-192.png icon-512.png)
  file(SHA256 ${OUT}/${f} hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "/*@BUILD@*/" "${build}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
