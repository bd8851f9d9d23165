// The page around the web build: the command line from the URL, saves kept in IndexedDB, sound
// that starts on the first touch and stops in a hidden tab, and what the game asks of the page
// (engine/platform/web_page.cpp, web_storage.cpp).
'use strict';

(function () {
  const message = document.getElementById('message');
  function show(text, onTap) {
    message.textContent = text;
    message.hidden = false;
    message.onclick = onTap || null;
  }

  // URL parameters are the command line's options (?level=4&seed=7&state-every=10&autoplay=1).
  // Only these: the others name files and folders, which a link must not choose.
  const VALUE_OPTIONS = ['level', 'seed', 'state-every', 'frames', 'seconds', 'log-level', 'dpi', 'safe-area'];
  const FLAG_OPTIONS = ['autoplay', 'frame-stats'];
  const args = ['--content', '/content', '--data-dir', '/data/gripdunk'];  // /data: the saves' mount below
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (FLAG_OPTIONS.includes(key)) {
      if (!['0', 'false', 'no', 'off'].includes(value.toLowerCase())) args.push('--' + key);
    } else if (VALUE_OPTIONS.includes(key)) {
      args.push('--' + key, value);
    } else {
      console.warn('gripdunk: URL parameter "' + key + '" is not an option of the page; ignored');
    }
  }

  // Saves: /data lives in IndexedDB. It is read in before the game starts; the game asks for a
  // write-back after each finished save.
  const SAVES = '/data';
  let storageOk = true;
  // Until the saves are read in, a write-back would replace them with the empty folder.
  let loaded = false;
  let syncing = false;
  let again = false;
  function flushSaves() {
    if (!storageOk || !loaded) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        storageOk = false;
        console.warn('gripdunk: saves cannot be kept in this browser\'s storage (' + err + '); this visit plays without keeping them');
        return;
      }
      if (again) {
        again = false;
        flushSaves();
      }
    });
  }

  // One transaction with the file and its folders, committed at once: the page may be closed
  // the moment the save is made, before a whole write-back gets round to it.
  function storeNow(file) {
    const db = storageOk && loaded && IDBFS.dbs[SAVES];
    if (!db || !file.startsWith(SAVES + '/')) return;
    try {
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      const parts = file.split('/');
      for (let i = SAVES.split('/').length + 1; i <= parts.length; i++) {
        const at = parts.slice(0, i).join('/');
        IDBFS.loadLocalEntry(at, function (err, entry) {
          if (!err) store.put(entry, at);
        });
      }
      if (transaction.commit) transaction.commit();
    } catch (e) {
      console.warn('gripdunk: ' + file + ' could not be stored at once (' + e + ')');
    }
  }

  function fileWritten(file) {
    storeNow(file);
    flushSaves();
  }

  function mountSaves() {
    FS.mkdir(SAVES);
    try {
      FS.mount(IDBFS, {}, SAVES);
    } catch (e) {
      storageOk = false;
      console.warn('gripdunk: the browser\'s storage is unavailable (' + e + '); starting fresh, without saving');
      return;
    }
    // One tab at a time keeps the saves: a second tab plays without saving, as a second copy of
    // the desktop game does. The lock is held for the page's life.
    if (navigator.locks) {
      addRunDependency('saves-lock');
      navigator.locks.request('gripdunk-saves', { ifAvailable: true }, function (lock) {
        Module.gripdunkSavesHeldElsewhere = !lock;
        removeRunDependency('saves-lock');
        return lock ? new Promise(function () {}) : undefined;
      });
    } else {
      console.warn('gripdunk: this page cannot tell other tabs of the game apart (no Web Locks outside https); two tabs would overwrite each other\'s saves');
    }
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) {
        storageOk = false;
        console.warn('gripdunk: saves could not be read from the browser\'s storage (' + err + '); starting fresh, without saving');
      }
      loaded = true;
      removeRunDependency('saves');
    });
  }

  // Sound: browsers start audio only from a user's gesture, and a hidden tab is silent.
  let soundUnlocked = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeSound() {
    const ctx = audioContext();
    if (!ctx || document.hidden) return;
    soundUnlocked = true;
    if (ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['touchend', 'mouseup', 'keydown', 'pointerup']) document.addEventListener(type, resumeSound, true);
  document.addEventListener('visibilitychange', function () {
    const ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
      flushSaves();
    } else if (ctx && soundUnlocked) {
      ctx.resume();
    }
  });
  window.addEventListener('pagehide', flushSaves);

  const safeArea = document.getElementById('safe-area');
  const SIDES = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'];

  const canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    show('The graphics were lost. Tap to reload.', function () { location.reload(); });
  });
  window.addEventListener('error', function (e) {
    show('The game stopped: ' + (e.message || e.error) + '. Tap to reload.', function () { location.reload(); });
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountSaves],
    // State and event lines (--state-every) and log lines go to the console.
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    monitorRunDependencies: function (left) {
      if (left > 0) show('Loading…');
    },
    onRuntimeInitialized: function () {
      message.hidden = true;
    },
    // main returned without starting its frames: a bad option or bad content (the console says which).
    onExit: function (code) {
      if (code !== 0) show('The game could not start (exit code ' + code + '; the console says why).');
    },
    onAbort: function (what) {
      show('The game stopped (' + what + '). Tap to reload.', function () { location.reload(); });
    },
    gripdunkFileWritten: fileWritten,
    // Left, top, right, bottom inset in CSS pixels.
    gripdunkSafeAreaInset: function (side) {
      return parseFloat(getComputedStyle(safeArea)[SIDES[side]]) || 0;
    },
    gripdunkEnded: function (code) {
      flushSaves();
      show(code === 0 ? 'The run is over. Tap to play again.' : 'The game stopped (exit code ' + code + '). Tap to reload.',
           function () { location.reload(); });
    },
  };
})();
