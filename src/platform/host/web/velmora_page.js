// The page's side of the web host, run before the program (emcc --pre-js): the preferences
// folder on the browser's IndexedDB (read before main, written after each store write and when
// the page hides), the browser's back as the game's back key, links in a new tab, the loading
// bar until the first frame. The C++ side is src/platform/host/web_backend.cpp.

// The page's query is the command line: velmora.html?scene=MainMenu&ads=fill=0 runs as
// `velmora --scene=MainMenu --ads=fill=0` (the parser refuses what it does not know, on the console).
Module.arguments = [];
new URLSearchParams(location.search).forEach(function (value, key) {
  Module.arguments.push(value === '' ? '--' + key : '--' + key + '=' + value);
});

// SDL_GetPrefPath gives /libsdl/<org>/<app>/ in the browser: that folder lives on IndexedDB.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('velmora-prefs');
  FS.syncfs(true, function (err) {
    if (err) console.warn('velmora: the saved preferences cannot be read (' + err + '); starting afresh');
    removeRunDependency('velmora-prefs');
  });
});

// The textures the first scene does not show come in a second package (scripts/build-web), so
// that the first frame waits only for the program and what it draws. It is fetched once those are
// in, not to share the link with them; the game's clock waits after the first frame until it is
// there (web_backend.cpp), so no later scene finds it missing. A run that starts in another scene
// waits for it before main instead. A failed fetch is tried again.
(function () {
  var installed = false;
  Module.velmoraAssetsReady = function () { return installed; };
  function install(buffer) {
    var bytes = new Uint8Array(buffer);
    var headerLength = new DataView(buffer).getUint32(0, true);
    var files = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + headerLength)));
    var offset = 4 + headerLength;
    files.forEach(function (file) {
      var path = file[0], size = file[1];
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(offset, offset + size));
      offset += size;
    });
    if (offset !== bytes.length) throw new Error('the package is ' + bytes.length + ' bytes, its list says ' + offset);
    installed = true;
    performance.mark('velmora-rest-installed');
  }
  function fetchRest(done) {
    fetch('velmora-rest.data').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      install(buffer);
      if (done) done();
    }).catch(function (err) {
      console.warn('velmora: the rest of the assets did not load (' + err + '); trying again');
      setTimeout(function () { fetchRest(done); }, 2000);
    });
  }
  var startsElsewhere = Module.arguments.some(function (arg) {
    return arg.indexOf('--scene=') === 0 && arg !== '--scene=Splash';
  });
  if (startsElsewhere) {
    Module.preRun.push(function () {
      addRunDependency('velmora-rest');
      fetchRest(function () { removeRunDependency('velmora-rest'); });
    });
  }
  Module.onRuntimeInitialized = function () {
    performance.mark('velmora-runtime-ready');
    if (!startsElsewhere) fetchRest(null);
  };
})();

// Copies of the store to IndexedDB, one at a time; a write during a copy asks for another, so
// the last write is always followed by a copy that includes it. velmoraPrefsPending() is false
// once everything written has been saved (what a reload keeps).
(function () {
  var copying = false, again = false;
  Module.velmoraPrefsSaves = 0;
  function copy() {
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('velmora: preferences not saved to the browser\'s storage: ' + err);
      else Module.velmoraPrefsSaves++;
      if (again) {
        again = false;
        copy();
      }
    });
  }
  Module.velmoraSavePrefs = function () {
    if (copying) again = true;
    else copy();
  };
  Module.velmoraPrefsPending = function () { return copying || again; };
})();

Module.velmoraOpenUrl = function (url) {
  // A new tab, without handing it this page (the game keeps running here).
  window.open(url, '_blank', 'noopener,noreferrer');
};

Module.velmoraFirstFrame = function () {
  var loading = document.getElementById('loading');
  if (loading) loading.style.display = 'none';
  Module.velmoraFirstFrameAt = performance.now();
  performance.mark('velmora-first-frame');
  console.log('velmora: first frame after ' + Math.round(Module.velmoraFirstFrameAt) + ' ms');
};

Module.velmoraRunEnded = function (status) {
  Module.velmoraEnded = true;
  Module.velmoraSavePrefs();
  var ended = document.getElementById('ended');
  if (ended) ended.style.display = 'flex';
  console.log('velmora: the game ended (status ' + status + ')');
};

// The page hidden (another tab, the phone's home button, the screen off) is the application
// going to the background: the game pauses at once, before the browser stops the frames, and
// the store is saved.
document.addEventListener('visibilitychange', function () {
  var hidden = document.visibilityState === 'hidden';
  if (Module._velmora_web_visibility) Module._velmora_web_visibility(hidden ? 1 : 0);
  if (hidden && Module.velmoraSavePrefs) Module.velmoraSavePrefs();
});
window.addEventListener('pagehide', function () { Module.velmoraSavePrefs(); });

// The browser's back (a phone's back key or gesture) as the game's back key: one history entry of
// our own, pushed at the first touch (browsers skip entries pushed without one), is popped by
// back and pushed again. Where the browser gives no such entry, back leaves the page as usual.
(function () {
  var trapped = false;
  function trap() {
    if (trapped || Module.velmoraEnded) return;
    trapped = true;
    history.pushState({ velmoraBack: true }, '');
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
    window.addEventListener(type, trap, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!trapped || Module.velmoraEnded) return;
    trapped = false;
    if (Module._velmora_web_back) Module._velmora_web_back();
    trap();
  });
})();

// The loading bar follows the data package's download (the file packager's status lines).
Module.setStatus = function (text) {
  var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  var bar = document.getElementById('loading-bar');
  if (bar && m) bar.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + '%';
  var label = document.getElementById('loading-label');
  if (label && text) label.textContent = m ? 'Loading…' : text.replace(/\.\.\.$/, '…');
};
Module.canvas = document.getElementById('canvas');

// The automation interface's selectors, for tests that touch the page (web_automation.cpp):
// Module.velmoraQuery('point', '/Canvas/Play'), ('value', 'FlapController.count'), ('state'),
// ('pref', 'Level_Number'). Each returns an object; {error} when nothing matches.
Module.velmoraQuery = function (what, arg) {
  var text = arg === undefined ? Module.ccall('velmora_web_' + what, 'string', [], [])
                               : Module.ccall('velmora_web_' + what, 'string', ['string'], [arg]);
  return JSON.parse(text);
};
