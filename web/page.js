// The page around the game: the canvas's place on the screen, the fonts, the phone's keyboard,
// Back, full screen, export and import, and the offline copy. The game's side of each hook is
// in docs/web.md. Loaded before lumivar.js, which finds `Module` set up here.
'use strict';

var Module = (function () {
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var loading = document.getElementById('loading');
  var typing = document.getElementById('typing');
  var fullscreenButton = document.getElementById('fullscreen');

  // The CJK face's subset (every glyph the game ships) is what the first screen waits for; the
  // whole face follows after the first frame, for the glyphs the subset lacks.
  var FONT_PATH = '/fonts/wqy-microhei.ttc';
  var FULL_FONT_PATH = '/fonts/wqy-microhei-full.ttc';
  var IMPORT_LIMIT = 64 << 20;  // larger than any save; a bigger file is not read into memory
  var subsetFont = fetchBytes('fonts/wqy-subset.ttf');

  var M = {
    canvas: canvas,
    preRun: [placeFont],
    setStatus: showStatus,
    onAbort: function (what) { fail('游戏出错了,请刷新页面重试', what); },
    lumivarFirstFrame: firstFrame,
    lumivarTextInput: textInput,
    lumivarOfferFile: offerFile,
    lumivarChooseFile: chooseFile,
    lumivarQuit: quit,
  };

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  }

  function running() { return !!M.lumivarRunning; }

  // ---- The canvas's place -----------------------------------------------------------------
  // 9:16 in whole CSS pixels, as large as the screen (less a notch's safe area) allows. The box
  // goes through CSS variables that the style sheet applies with !important, so SDL's own
  // writes to the canvas's style cannot move it.
  var box = { w: 0, h: 0 };
  function fit() {
    var pad = getComputedStyle(stage);
    var availW = stage.clientWidth - parseFloat(pad.paddingLeft) - parseFloat(pad.paddingRight);
    var availH = stage.clientHeight - parseFloat(pad.paddingTop) - parseFloat(pad.paddingBottom);
    availW = Math.floor(availW);
    availH = Math.floor(availH);
    // The side that limits is filled; the other is rounded so that its two bars are equal, and
    // the canvas sits on whole pixels.
    var w, h;
    if (availH * 9 / 16 <= availW) {
      h = availH;
      w = Math.min(availW, Math.round(h * 9 / 16));
      w -= (availW - w) % 2;
    } else {
      w = availW;
      h = Math.min(availH, Math.round(w * 16 / 9));
      h -= (availH - h) % 2;
    }
    w = Math.max(1, w);
    h = Math.max(1, h);
    var style = document.documentElement.style;
    style.setProperty('--canvas-w', w + 'px');
    style.setProperty('--canvas-h', h + 'px');
    placeFullscreenButton(w, h);
    if (w === box.w && h === box.h) return;
    box.w = w;
    box.h = h;
    if (running()) M._lumivar_resize(w, h);
  }
  window.addEventListener('resize', fit);
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });  // a long press is a drag
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  // ---- Loading ----------------------------------------------------------------------------
  function showStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && +m[2] > 0) document.getElementById('loading-fill').style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
  }

  function fail(words, what) {
    console.error('lumivar:', what);
    loading.classList.remove('done');
    loading.classList.add('failed');
    document.getElementById('loading-words').textContent = words;
  }

  // Before main: the subset is where the game looks for its CJK face. Should it not come (a
  // broken cache), the whole face is tried; failing both, the game still runs on DejaVu.
  // The player quit the game (its own 退出): a page cannot close its tab, so it says the game
  // is over, its progress kept, and a tap starts it again.
  function quit() {
    loading.classList.remove('done');
    loading.classList.add('over');
    document.getElementById('loading-words').textContent = '已退出游戏,进度已保存。\n点击这里重新开始';
    loading.addEventListener('click', function () { location.reload(); });
  }

  function placeFont() {
    M.addRunDependency('lumivar-font');
    subsetFont.catch(function (err) {
      console.warn('lumivar: no font subset, loading the whole font', err);
      return fetchBytes('fonts/wqy-microhei.ttc');
    }).then(function (bytes) {
      writeFile(FONT_PATH, bytes);
    }).catch(function (err) {
      console.warn('lumivar: no CJK font', err);
    }).then(function () {
      M.removeRunDependency('lumivar-font');
    });
  }

  function writeFile(path, bytes) {
    var FS = M.FS;
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(bytes));
  }

  function firstFrame() {
    window.lumivarFirstFrameAt = M.lumivarFirstFrameAt = performance.now();
    loading.classList.add('done');
    if (M.lumivarPreparedUsed) {
      try { localStorage.setItem(PREPARED_TAKEN, M.lumivarPreparedFile); } catch (e) {}
    }
    fetchBytes('fonts/wqy-microhei.ttc').then(function (bytes) {
      writeFile(FULL_FONT_PATH, bytes);
      if (!M.ccall('lumivar_use_font', 'number', ['string'], [FULL_FONT_PATH]))
        console.warn('lumivar: the game kept the font subset');
      M.lumivarFullFont = true;
    }).catch(function (err) {
      console.warn('lumivar: the whole font did not load; the subset stays', err);
    }).then(keepOffline);
  }

  // ---- The phone's keyboard ---------------------------------------------------------------
  // While the game's text field has the focus, a hidden field takes the typing and hands it
  // on. It holds one space, so a phone's Backspace always has something to delete and shows
  // up as an input event; its keys never reach SDL's window listeners, which would type twice.
  var SENTINEL = ' ';
  var letGo = false;  // the game itself ended the typing: no need to tell it
  function textInput(on) {
    if (on) {
      typing.value = SENTINEL;
      typing.focus({ preventScroll: true });
      typing.setSelectionRange(1, 1);
    } else if (document.activeElement === typing) {
      letGo = true;
      typing.blur();
    }
  }
  function type(text) { if (text && running()) M.ccall('lumivar_type', null, ['string'], [text]); }
  function key(code) { if (running()) M._lumivar_key(code); }
  function resetField() {
    setTimeout(function () { typing.value = SENTINEL; typing.setSelectionRange(1, 1); }, 0);
  }
  typing.addEventListener('beforeinput', function (e) {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;  // the IME is still choosing
    if (e.inputType.indexOf('delete') === 0) {
      key(8);
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      key(13);
    } else if (e.inputType.indexOf('insert') === 0) {
      type(e.data != null ? e.data : e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
    } else {
      return;
    }
    e.preventDefault();
  });
  typing.addEventListener('compositionend', function (e) {
    type(e.data);
    resetField();
  });
  typing.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') return;  // SDL's Esc: Back, as everywhere else
    e.stopPropagation();
    if (e.isComposing) return;
    if (e.key === 'Backspace') {
      key(8);
      e.preventDefault();
    } else if (e.key === 'Enter') {
      key(13);
      e.preventDefault();
    }
  });
  typing.addEventListener('keyup', function (e) { if (e.key !== 'Escape') e.stopPropagation(); });
  typing.addEventListener('keypress', function (e) { e.stopPropagation(); });
  // The keyboard put away (or a tap elsewhere): the typing is over, as Enter would end it.
  typing.addEventListener('blur', function () {
    if (!letGo) key(13);
    letGo = false;
  });

  // ---- Back -------------------------------------------------------------------------------
  // One guard entry in the page's history: Back takes the page off it, the game hears Back, and
  // the guard goes back on. It is pushed at the first touch, since a browser skips entries that
  // a page adds before the player has done anything.
  var guarded = false;
  function guard() {
    if (guarded) return;
    history.pushState({ lumivar: 'guard' }, '');
    guarded = true;
  }
  window.addEventListener('popstate', function () {
    guarded = false;
    if (running()) M._lumivar_back();
    guard();
  });

  // ---- The first touch --------------------------------------------------------------------
  function firstTouch() {
    window.removeEventListener('pointerdown', firstTouch, true);
    window.removeEventListener('keydown', firstTouch, true);
    guard();
    // Saves are worth keeping: some browsers ask the player only after a gesture.
    if (navigator.storage && navigator.storage.persisted) {
      navigator.storage.persisted().then(function (kept) {
        return kept || navigator.storage.persist();
      }).then(function (kept) { M.lumivarPersistent = kept; }, function () {});
    }
  }
  window.addEventListener('pointerdown', firstTouch, true);
  window.addEventListener('keydown', firstTouch, true);

  // ---- Full screen ------------------------------------------------------------------------
  // A small button in a bar beside the canvas (the browser's own full screen, not SDL's, so the
  // page keeps its letterbox); gone once the page is full screen or runs as an installed app.
  var root = document.documentElement;
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  function standalone() {
    return matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches ||
           navigator.standalone === true;
  }
  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function placeFullscreenButton(w, h) {
    var show = canFullscreen && !standalone() && !isFullscreen();
    fullscreenButton.hidden = !show;
    if (!show) return;
    var size = 36, gap = 4;  // fits the bars of a 9:18.5 phone
    var barX = (window.innerWidth - w) / 2, barY = (window.innerHeight - h) / 2;
    var s = fullscreenButton.style;
    if (barY >= size + 2 * gap) {            // above the canvas, on the right
      s.top = Math.round((barY - size) / 2) + 'px';
      s.left = Math.round(barX + w - size - gap) + 'px';
    } else if (barX >= size + 2 * gap) {     // beside the canvas, at its top right
      s.top = Math.round(barY + gap) + 'px';
      s.left = Math.round(barX + w + (barX - size) / 2) + 'px';
    } else {                                 // no bar: the canvas's bottom-left corner
      s.top = Math.round(barY + h - size - gap) + 'px';
      s.left = Math.round(barX + gap) + 'px';
    }
  }
  fullscreenButton.addEventListener('click', function () {
    var go = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' })
                                    : Promise.resolve(root.webkitRequestFullscreen());
    Promise.resolve(go).then(function () {
      // Where the browser allows it (a phone, full screen), the screen stays upright.
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  });
  document.addEventListener('fullscreenchange', fit);
  document.addEventListener('webkitfullscreenchange', fit);

  // ---- Export and import ------------------------------------------------------------------
  function stamp() {
    var d = new Date(), two = function (n) { return (n < 10 ? '0' : '') + n; };
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) + two(d.getMinutes());
  }
  // The export the game wrote, as a download; the date in its name keeps one export from
  // replacing another in the player's downloads.
  function offerFile(path, name) {
    var blob = new Blob([M.FS.readFile(path)], { type: 'application/json' });
    var url = URL.createObjectURL(blob);
    var a = document.createElement('a');
    a.href = url;
    a.download = name.replace(/(\.[^.]*)?$/, function (ext) { return '-' + stamp() + ext; });
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    M.lumivarOffered = (M.lumivarOffered || 0) + 1;
  }

  // The player's file, written where the game reads its import; then the game checks it whole.
  function chooseFile(path) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.hidden = true;
    var settled = false;
    function done(ok) {
      if (settled) return;
      settled = true;
      input.remove();
      if (running()) M._lumivar_file_chosen(ok ? 1 : 0);
    }
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file || file.size > IMPORT_LIMIT) return done(false);
      file.arrayBuffer().then(function (bytes) {
        writeFile(path, bytes);
        done(true);
      }, function () { done(false); });
    });
    input.addEventListener('cancel', function () { done(false); });
    document.body.appendChild(input);
    input.click();
  }

  // ---- Offline ----------------------------------------------------------------------------
  // The service worker keeps every file of the build. It is registered only once the game is
  // playing and the whole font is in, so its downloads never compete with the first screen.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (reg) {
      M.lumivarOffline = !!reg.active;
    }).catch(function (err) {
      console.warn('lumivar: no offline copy', err);
    });
  }

  // ---- What the build prepared ------------------------------------------------------------
  // The pictures and texts of the first screen, rasterised at build time for the usual drawing
  // buffers (web/assemble.sh fills the table in: buffer size to file). A first visit hands them
  // to the game's cache folder before main (app/web/pre.js), so its first frame decodes them
  // instead of rasterising; a visit that already did so once skips the download.
  var PREPARED = /*@PREPARED@*/{};
  var PREPARED_TAKEN = 'lumivar-prepared';
  function fetchPrepared() {
    var ratio = window.devicePixelRatio || 1;
    var file = PREPARED[Math.floor(box.w * ratio) + 'x' + Math.floor(box.h * ratio)];
    var taken = null;
    try { taken = localStorage.getItem(PREPARED_TAKEN); } catch (e) {}
    if (!file || taken === file) return;
    M.lumivarPrepared = fetchBytes(file).catch(function (err) {
      console.warn('lumivar: nothing prepared for the first screen; drawing it', err);
      return null;
    });
    M.lumivarPreparedFile = file;
  }

  fit();
  fetchPrepared();
  return M;
})();
