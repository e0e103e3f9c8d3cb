// The browser host's side in the page, run before the game's main (linked with --pre-js).
// The saves folder (SDL's preference path, under /libsdl) is kept in IndexedDB through
// Emscripten's IDBFS: loaded whole before main runs, then written back by lumivarPersist, one
// transaction for each frame's changes, with the bytes read at once, so a transaction holds whole
// actions only and never a temporary file. The page's own code (web/) may set the hooks listed
// in docs/web.md on Module before this script loads.
var LUMIVAR_SAVES = '/libsdl';

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  var idbfs = FS.filesystems.IDBFS;
  FS.mkdir(LUMIVAR_SAVES);
  FS.mount(idbfs, {}, LUMIVAR_SAVES);
  addRunDependency('lumivar-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('lumivar: the saves could not be read from IndexedDB; playing without them', err);
    Module['lumivarSavesLoaded'] = !err;
    removeRunDependency('lumivar-saves');
  });
  // Saves the player would lose are worth asking the browser to keep.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) { Module['lumivarPersistent'] = granted; },
                                     function () {});
  }
});

// Writes in flight: a test (or a page) waits for none before it reloads.
Module['lumivarSavesBusy'] = 0;
Module['lumivarSavesFailed'] = 0;

Module['lumivarPersist'] = function (paths) {
  var idbfs = FS.filesystems.IDBFS;
  var puts = {}, removes = [];
  paths.forEach(function (raw) {
    var path = raw.replace(/\/+/g, '/');
    if (path.indexOf(LUMIVAR_SAVES + '/') !== 0) return;
    var node = null;
    try { node = FS.stat(path); } catch (e) {}
    if (node && FS.isFile(node.mode)) {
      // The folders above it, so a load recreates them before the file.
      for (var dir = path.slice(0, path.lastIndexOf('/')); dir.length > LUMIVAR_SAVES.length;
           dir = dir.slice(0, dir.lastIndexOf('/'))) {
        var d = FS.stat(dir);
        puts[dir] = { timestamp: d.mtime, mode: d.mode };
      }
      puts[path] = { timestamp: node.mtime, mode: node.mode, contents: FS.readFile(path) };
    } else if (!node) {
      removes.push(path);
    }
  });
  if (!Object.keys(puts).length && !removes.length) return;
  Module['lumivarSavesBusy']++;
  var finished = false;
  var done = function (err) {
    if (finished) return;
    finished = true;
    Module['lumivarSavesBusy']--;
    if (err) {
      Module['lumivarSavesFailed']++;
      console.warn('lumivar: a save did not reach IndexedDB', err);
    }
  };
  idbfs.getDB(LUMIVAR_SAVES, function (err, db) {
    if (err) return done(err);
    var tx;
    try {
      tx = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return done(e);
    }
    var store = tx.objectStore(idbfs.DB_STORE_NAME);
    Object.keys(puts).sort().forEach(function (p) { store.put(puts[p], p); });
    removes.forEach(function (p) { store['delete'](p); });
    tx.oncomplete = function () { done(null); };
    tx.onabort = tx.onerror = function (e) { e.preventDefault(); done(tx.error || 'aborted'); };
  });
};

// Input wakes the game from its idle pace before SDL's own handlers queue the event.
(function () {
  if (typeof window === 'undefined') return;
  var wake = function () {
    if (Module['lumivarRunning'] && Module['_lumivar_wake']) Module['_lumivar_wake']();
  };
  ['pointerdown', 'touchstart', 'mousedown', 'keydown', 'wheel'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });
})();

// The page hidden or left: the game keeps what it must, as a phone's app does going to the
// background; shown again, it comes back to the foreground.
(function () {
  var tell = function (hidden) {
    if (Module['lumivarRunning'] && Module['_lumivar_hidden']) Module['_lumivar_hidden'](hidden ? 1 : 0);
  };
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () { tell(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { tell(true); });
  }
})();
