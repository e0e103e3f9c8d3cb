// The offline copy of the game: every file of one build, kept in one cache named for the build's
// content, served from there first. A new build's worker fetches the whole new set, takes over at
// once and deletes every older set. web/assemble.sh fills in the version and the file list.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'lumivar-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: the set must be this build's files, not older copies.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // A query (a launcher's, say) names the same file; an address the build lacks opens the page.
    // (caches.match with a name, as caches.open would make the cache anew once it is deleted.)
    const kept = await caches.match(req, { cacheName: CACHE, ignoreSearch: true, ignoreVary: true }) ||
                 (req.mode === 'navigate' ? await caches.match('./', { cacheName: CACHE, ignoreVary: true }) : undefined);
    return kept || fetch(req);
  })());
});
