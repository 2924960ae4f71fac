// Keeps the whole site in one versioned cache so the game starts offline once it has loaded.
// The build writes its version and file list below; a new build is a new cache, and the old one
// is deleted as soon as the new worker takes over.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'quorvel-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
      caches.open(CACHE)
          .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
          .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
      caches.keys()
          .then((names) => Promise.all(names.filter((name) => name.startsWith('quorvel-') && name !== CACHE)
                                           .map((name) => caches.delete(name))))
          .then(() => self.clients.claim()));
});

// The cache answers first; what it lacks comes from the network. The page's own address is
// the same page whatever its parameters (?seed=…, ?autoplay=1).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const wanted = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(
      caches.open(CACHE).then((cache) => cache.match(wanted)).then((cached) => cached || fetch(request)));
});
