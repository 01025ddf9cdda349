// The page's glue to its service worker (web/service_worker.js, written into
// the built folder by web/write_service_worker.mjs): after the first visit
// the worker keeps every file of the page, and the game starts and plays
// with music without the network.
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // Once the page has loaded: the game's own files come first.
  window.addEventListener('load', () => navigator.serviceWorker.register('service_worker.js')
    .catch((e) => console.warn('zorblix: the page will not work offline:', e)));
}
