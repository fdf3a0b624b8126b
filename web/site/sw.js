// The served page's service worker: it keeps the page, its manifest and icons, so that the page
// opens and answers with no network after the first visit. Each build names its own cache (a hash
// of its files, laid in by lay_out_site.cmake), so a new build is a changed worker: the browser
// installs it, it fetches the new files and drops the old cache.
'use strict';
const CACHE = 'durnell-/*@BUILD@*/';
const FILES = ['./', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  // From the server, not from the browser's HTTP cache, which may still hold the last build.
  const fresh = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (names) => names.filter((name) => name.startsWith('durnell-') && name !== CACHE);
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(old(names).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The cache first: its files are this build's. index.html is the page under its other name.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const key = url.pathname === new URL('index.html', self.registration.scope).pathname ? './' : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
