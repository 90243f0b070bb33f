'use strict';
// Keeps the page's files for play without a connection. A release is one cache named after
// the content of all its files: it is filled whole (each file checked against its SHA-256)
// before it takes over, and the caches of earlier releases are then dropped. The build writes
// the release's name and its files into this script, so a new release is a new script.
const release = '@RELEASE@';
const files = '@FILES@';
const cacheName = 'krom-' + release;

async function Digest(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, b => b.toString(16).padStart(2, '0')).join('');
}

// Asked of the host again ('no-cache'), so that a file from an earlier release never gets in.
async function Fill() {
  const kept = {};
  for (const [name, want] of Object.entries(files)) {
    const reply = await fetch(name, {cache: 'no-cache'});
    if (!reply.ok) throw new Error(name + ': ' + reply.status);
    const bytes = await reply.arrayBuffer();
    if (bytes.byteLength !== want.size || await Digest(bytes) !== want.sha256) {
      throw new Error(name + ' is not the file of release ' + release);
    }
    kept[name] = new Response(bytes, {headers: {'Content-Type': reply.headers.get('Content-Type') || ''}});
  }
  const cache = await caches.open(cacheName);
  await Promise.all(Object.entries(kept).map(([name, reply]) => cache.put(name, reply)));
}

self.addEventListener('install', event => event.waitUntil(Fill()));

self.addEventListener('activate', event => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith('krom-') && name !== cacheName) await caches.delete(name);
  }
  await self.clients.claim();
})()));

// The page's own files from the release's cache, everything else from the host.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(files, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(name)) || fetch(request);
  })());
});
