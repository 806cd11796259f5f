'use strict';
// The page's service worker: keeps the page's own files, from this origin only, so that a second
// visit starts without the network. One cache per build (its name is a digest of the files);
// older builds' caches go once this one is ready. Anything else (an input script, another
// origin) goes to the network untouched.
var CACHE = 'pawzolla-@VERSION@';
var FILES = [@FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Revalidated, never taken stale from the HTTP cache: a copy must be this build's, whole.
    // A server that answers conditional requests sends the first visit's files back as "304".
    return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('pawzolla-') === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function ownFile(request) {
  if (request.method !== 'GET') return null;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return null;
  var scope = new URL(self.registration.scope);
  if (url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return FILES.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('fetch', function (event) {
  var name = ownFile(event.request);
  if (!name) return;
  // The page's address carries its options (index.html?args=...): the page itself is one file.
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) { return hit || fetch(event.request); });
  }));
});
