// The persistent data folder in a browser (linked in front of pawzolla.js). The game writes its
// files into /data, a folder in the page's memory; before the game starts, the copy kept in the
// browser's storage (IndexedDB) is read into it, and after each complete write
// (PersistentStorage::Flush) the folder is copied back. One copy is one IndexedDB transaction:
// it replaces the stored folder whole or not at all, so a tab closed or put in the background
// mid-copy, a denied or a full store always leave the last complete save.
Module.pzStorage = (function () {
  var dir = '/data';
  var state = 'loading'; // then 'ready', or 'unavailable' (the game runs on without keeping data)
  var busy = false;
  var again = false;
  var saved = 0;
  var lastError = null;
  var loadedFiles = {};

  function describe(err) {
    var name = (err && err.name) || '';
    var text = (err && err.message) || String(err);
    if (name === 'QuotaExceededError' || /quota/i.test(text))
      return "the browser's storage for this page is full";
    if (name === 'SecurityError' || name === 'InvalidStateError' || /not (available|supported)|denied/i.test(text))
      return 'the browser does not let this page keep data (' + (name || text) + ')';
    return text;
  }

  function tell(kind, message) {
    if (kind === 'error') console.error('Pawzolla: ' + message);
    else if (kind === 'warning') console.warn('Pawzolla: ' + message);
    else console.info('Pawzolla: ' + message);
    if (Module.onStorageMessage) Module.onStorageMessage(kind, message);
  }

  function flush() {
    if (state !== 'ready') return;
    if (busy) {
      again = true; // one more copy once this one ends: it will hold every later write
      return;
    }
    busy = true;
    var settled = false;
    // A transaction the browser aborts (as when the quota runs out at commit) may never call
    // back; after this long the copy counts as failed, and the next save tries again.
    var watchdog = setTimeout(function () {
      finish(new Error('the browser did not finish keeping the data'));
    }, 20000);
    var finish = function (err) {
      if (settled) return;
      settled = true;
      clearTimeout(watchdog);
      busy = false;
      if (err) {
        lastError = describe(err);
        tell('error', 'the progress could not be kept: ' + lastError +
             '. The last complete save is still stored; the game tries again at the next save.');
      } else {
        saved++;
        lastError = null;
      }
      if (again) {
        again = false;
        flush();
      }
    };
    try {
      FS.syncfs(false, finish);
    } catch (e) {
      finish(e);
    }
  }

  function onHidden() {
    if (busy)
      tell('info', 'the page went to the background while keeping the save; ' +
           'the stored save is replaced whole or not at all');
    flush();
  }

  function load() {
    try {
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      state = 'unavailable';
      tell('warning', 'progress will not be kept: ' + describe(e));
      return;
    }
    addRunDependency('pawzolla-storage');
    var settled = false;
    var done = function (err) {
      if (settled) return;
      settled = true;
      if (err) {
        state = 'unavailable';
        lastError = describe(err);
        tell('warning', 'progress will not be kept after this page closes: ' + lastError);
      } else {
        state = 'ready';
        try {
          FS.readdir(dir).forEach(function (name) {
            if (name !== '.' && name !== '..' && FS.isFile(FS.stat(dir + '/' + name).mode))
              loadedFiles[name] = FS.readFile(dir + '/' + name);
          });
        } catch (e) {}
      }
      removeRunDependency('pawzolla-storage');
    };
    try {
      FS.syncfs(true, done);
    } catch (e) {
      done(e);
    }
  }

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') onHidden();
    });
    window.addEventListener('pagehide', onHidden);
  }
  Module.preRun = [].concat(Module.preRun || [], [load]);

  return {
    flush: flush,
    // For the page and its tests: where the copy stands.
    status: function () {
      return {state: state, busy: busy || again, saved: saved, lastError: lastError};
    },
    // The files as they were read from the browser's storage, before the game started.
    loaded: function () {
      return loadedFiles;
    },
  };
})();
