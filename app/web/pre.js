// The browser host's side in the page, run before the game's main (linked with --pre-js).
// The saves folder (SDL's preference path, under /libsdl) is kept in IndexedDB through
// Emscripten's IDBFS: loaded whole before main runs, then written back by lumivarPersist, one
// transaction for each frame's changes, with the bytes read at once, so a transaction holds whole
// actions only and never a temporary file. The page's own code (web/) may set the hooks listed
// in docs/web.md on Module before this script loads.
var LUMIVAR_SAVES = '/libsdl';
var LUMIVAR_CACHE = '/cache';  // the host's cache folder (app/web/web_main.cpp)

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
// A mounted folder's files, read from its IndexedDB database (IDBFS's layout) in two requests,
// every key and every entry, where IDBFS's own loading asks for each file in turn: a start waits
// for this, and on a slow phone each of those round trips costs it. The reading starts as soon as
// this script has run (Module.preInit), while the game's code is still being compiled; the files
// are placed once the folder is mounted, before main.
function lumivarRead(path) {
  return new Promise(function (resolve, reject) {
    var idbfs = FS.filesystems.IDBFS;
    idbfs.getDB(path, function (err, db) {
      if (err) return reject(err);
      var tx, keys, entries;
      try {
        tx = db.transaction([idbfs.DB_STORE_NAME], 'readonly');
        var store = tx.objectStore(idbfs.DB_STORE_NAME);
        keys = store.getAllKeys();
        entries = store.getAll();
      } catch (e) {
        return reject(e);
      }
      tx.oncomplete = function () { resolve({ keys: keys.result, entries: entries.result }); };
      tx.onabort = tx.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        reject(tx.error || 'aborted');
      };
    });
  });
}

function lumivarPlace(read, done) {
  read.then(function (got) {
    // In key order, so a folder comes before what it holds.
    var failed = null;
    got.keys.forEach(function (key, i) {
      FS.filesystems.IDBFS.storeLocalEntry(key, got.entries[i], function (e) { failed = failed || e; });
    });
    done(failed);
  }, done);
}

var lumivarReads = {};
Module['preInit'] = Module['preInit'] || [];
if (typeof Module['preInit'] === 'function') Module['preInit'] = [Module['preInit']];
Module['preInit'].push(function () {
  lumivarReads[LUMIVAR_SAVES] = lumivarRead(LUMIVAR_SAVES);
  lumivarReads[LUMIVAR_CACHE] = lumivarRead(LUMIVAR_CACHE);
});

// What the build prepared (app/web/prepare_main.cpp), which the page may hand over as
// Module.lumivarPrepared, a promise of its bytes: pictures and texts of the first screen, each a
// file of the cache folder as the game keeps it. A file the folder already holds is left as it
// is. Where the prepared files start a drawing code's folder, what other drawing codes kept is
// removed, as the game itself does when it starts one (engine/render_picture_store.h).
function lumivarUnpackPrepared(buffer) {
  var bytes = new Uint8Array(buffer), view = new DataView(buffer), at = 8;
  if (bytes.length < 8 || new TextDecoder().decode(bytes.subarray(0, 8)) !== 'LVKEPT01')
    throw new Error('not a file of prepared pictures');
  var hex16 = /^[0-9a-f]{16}$/, started = {};
  while (at + 4 <= bytes.length) {
    var n = view.getUint32(at, true);
    var name = new TextDecoder().decode(bytes.subarray(at + 4, at + 4 + n));
    at += 4 + n;
    if (at + 4 > bytes.length) break;
    var size = view.getUint32(at, true);
    at += 4;
    if (at + size > bytes.length) break;
    var parts = name.split('/');
    // Only what the game's own store names: its folder, a drawing code's folder in it, a
    // picture's file.
    if (parts.length === 3 && /^[a-z]+$/.test(parts[0]) && hex16.test(parts[1]) &&
        /^[0-9a-f]{16}\.px$/.test(parts[2])) {
      var root = LUMIVAR_CACHE + '/' + parts[0], dir = root + '/' + parts[1];
      if (!started[dir] && !FS.analyzePath(dir).exists) {
        if (!FS.analyzePath(root).exists) FS.mkdir(root);
        FS.readdir(root).forEach(function (other) {
          if (!hex16.test(other)) return;
          var old = root + '/' + other;
          FS.readdir(old).forEach(function (f) { if (f !== '.' && f !== '..') FS.unlink(old + '/' + f); });
          FS.rmdir(old);
        });
        FS.mkdir(dir);
      }
      started[dir] = true;
      var path = dir + '/' + parts[2];
      if (!FS.analyzePath(path).exists) FS.writeFile(path, bytes.subarray(at, at + size));
    }
    at += size;
  }
  Module['lumivarPreparedUsed'] = true;
}

Module['preRun'].push(function () {
  var idbfs = FS.filesystems.IDBFS;
  FS.mkdir(LUMIVAR_SAVES);
  FS.mount(idbfs, {}, LUMIVAR_SAVES);
  addRunDependency('lumivar-saves');
  lumivarPlace(lumivarReads[LUMIVAR_SAVES], function (err) {
    if (err) console.warn('lumivar: the saves could not be read from IndexedDB; playing without them', err);
    Module['lumivarSavesLoaded'] = !err;
    removeRunDependency('lumivar-saves');
  });
  // The kept pictures: a folder of their own (an IndexedDB database of its own), loaded apart
  // from the saves, so a damaged copy only costs the pictures' rasterising again.
  FS.mkdir(LUMIVAR_CACHE);
  FS.mount(idbfs, {}, LUMIVAR_CACHE);
  addRunDependency('lumivar-cache');
  lumivarPlace(lumivarReads[LUMIVAR_CACHE], function (err) {
    if (err) console.warn('lumivar: the kept pictures could not be read; drawing them again', err);
    if (!Module['lumivarPrepared']) return removeRunDependency('lumivar-cache');
    Module['lumivarPrepared'].then(function (bytes) {
      if (bytes) lumivarUnpackPrepared(bytes);
    }).catch(function (e) {
      console.warn('lumivar: what the build prepared was not taken; drawing it', e);
    }).then(function () {
      removeRunDependency('lumivar-cache');
    });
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

// What changed in the kept pictures goes to IndexedDB; one write at a time, and a call during
// one writes again after it. Losing a write costs only a picture's rasterising.
(function () {
  var busy = false, again = false;
  Module['lumivarKeepPictures'] = function keep() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.filesystems.IDBFS.syncfs(FS.lookupPath(LUMIVAR_CACHE).node.mount, false, function (err) {
      if (err) console.warn('lumivar: the kept pictures were not written', err);
      busy = false;
      if (again) {
        again = false;
        keep();
      }
    });
  };
})();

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
// A page being left hears both pagehide and visibilitychange: the game is told once.
(function () {
  var told = false;
  var tell = function (hidden) {
    if (hidden === told || !Module['lumivarRunning'] || !Module['_lumivar_hidden']) return;
    told = hidden;
    Module['_lumivar_hidden'](hidden ? 1 : 0);
  };
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () { tell(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { tell(true); });
  }
})();
