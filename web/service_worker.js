// The page's service worker: after the first visit it keeps every file of
// the page (the SoundFont too) in a cache named by the build, and answers
// from there, so that the game starts and plays with music without the
// network. make web writes the build's files and their hash into the
// copy in build/web (web/write_service_worker.mjs); a new build is a new
// worker, which fills its own cache and deletes the old ones.
'use strict';

const Build = '@BUILD@';
const Files = ['@FILES@'];
const CacheName = 'zorblix-' + Build;

self.addEventListener('install', (event) => {
  // The server's files of this build: those the browser has just loaded
  // for the page are taken from its own cache once the server says they are
  // still the same, and are not sent twice.
  event.waitUntil(caches.open(CacheName)
    .then((cache) => cache.addAll(Files.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('zorblix-') && n !== CacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// A file of the page comes from the cache whatever the address's query
// (?play=, ?lang=); the folder's address is its index.html. Anything else
// goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  url.search = '';
  event.respondWith(caches.open(CacheName)
    .then((cache) => cache.match(url.href))
    .then((kept) => kept || fetch(request)));
});
