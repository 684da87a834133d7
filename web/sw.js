// Keeps the game's files so it plays offline once loaded. The list and the version are
// written in by tools/web.sh; a new build is a new cache, and the old ones are dropped.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'chainroll-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('chainroll-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache, then the network; anything else (a connectivity
// check asks with no-store) always goes to the network.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || req.cache === 'no-store') return;
  const url = new URL(req.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.match(req, {ignoreSearch: true}).then((hit) => hit || fetch(req)));
});
