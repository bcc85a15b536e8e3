// Offline calculator: every file of the site is kept at install; the page
// is then served from that copy at once while the copy is refreshed from
// the network in the background.

const CACHE = "calcul-pension-v2";
const FICHIERS = [
  "./",
  "index.html",
  "style.css",
  "fenetre.css",
  "une-colonne.css",
  "impression.css",
  "app.js",
  "commun.js",
  "detail.js",
  "etsi.js",
  "explications.js",
  "fenetre.js",
  "liens.js",
  "saisie.js",
  "calcul-pension.js",
  "calcul-pension.wasm",
  "manifest.webmanifest",
  "icone.svg",
  "icone-192.png",
  "icone-512.png",
  "image-retraite.png",
];

self.addEventListener("install", (e) => {
  e.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FICHIERS.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (e) => {
  e.waitUntil(
    caches
      .keys()
      .then((noms) => Promise.all(noms.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (e) => {
  const requete = e.request;
  if (requete.method !== "GET" || new URL(requete.url).origin !== self.location.origin) return;
  e.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const garde = await cache.match(requete, { ignoreSearch: true });
      const rafraichi = fetch(requete)
        .then((reponse) => {
          if (reponse.ok && reponse.type === "basic") return cache.put(requete, reponse.clone()).then(() => reponse);
          return reponse;
        });
      if (garde) {
        e.waitUntil(rafraichi.catch(() => {}));
        return garde;
      }
      return rafraichi;
    }),
  );
});
