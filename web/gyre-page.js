// The page around the game: where its files are kept (IndexedDB, through emscripten's file
// system at /data), a replay to watch from the address (?replay=URL), sound once the player
// has touched a key, and what shows while it loads and once it ends.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  const dataDir = '/data';
  const params = new URLSearchParams(window.location.search);
  // The address can ask for what the command line can: ?replay=URL watches a replay (the
  // boards' Watch links), ?input=URL plays an input script, ?attack=NAME practises one
  // attack, ?seed=N fixes the seed. Files are fetched before the game starts.
  const fetched = [];
  const args = ['--data-dir', dataDir];
  if (params.get('replay')) {
    fetched.push({ url: params.get('replay'), file: '/tmp/watched.gyre-replay', flag: '--replay' });
  } else {
    if (params.get('input'))
      fetched.push({ url: params.get('input'), file: '/tmp/input.txt', flag: '--input' });
    if (params.get('attack')) args.push('--only-attack', params.get('attack'));
    if (params.get('seed')) args.push('--seed', params.get('seed'));
  }

  function say(text) {
    notice.textContent = text;
    notice.classList.toggle('hidden', !text);
  }

  // What the game writes under /data is stored in IndexedDB. The game writes each file whole
  // to a temporary name and renames it; a store takes every change since the last in one
  // transaction, so IndexedDB holds the files as they were before it or after it, never half.
  const storage = {
    busy: false,
    again: false,
    seen: '',
    // A mark of every file under /data: its path, size and time. A change to any changes it.
    mark() {
      const parts = [];
      const walk = (dir) => {
        for (const name of Module.FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = dir + '/' + name;
          const st = Module.FS.stat(path);
          if (Module.FS.isDir(st.mode)) walk(path);
          else parts.push(path + ':' + st.size + ':' + st.mtime.getTime());
        }
      };
      walk(dataDir);
      return parts.join('|');
    },
    // Whether everything under /data as it stands is in IndexedDB.
    stored() {
      try { return !this.busy && this.mark() === this.seen; } catch (e) { return false; }
    },
    store(force) {
      if (!Module.FS) return;
      if (this.busy) { this.again = true; return; }
      let now;
      try { now = this.mark(); } catch (e) { return; }
      if (!force && now === this.seen) return;
      this.busy = true;
      Module.FS.syncfs(false, (err) => {
        this.busy = false;
        if (!err) this.seen = now;
        // Said once: a browser that refuses storage refuses every time.
        else if (!this.refused) {
          this.refused = true;
          console.warn('gyre: the browser keeps nothing of this page (settings, runs):', err);
        }
        if (this.again) { this.again = false; this.store(false); }
      });
    },
  };

  // Browsers let a page make sound only after the player has done something on it.
  function wakeSound() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'touchstart'])
    window.addEventListener(type, wakeSound, { capture: true });
  window.addEventListener('gamepadconnected', wakeSound);

  window.Module = {
    canvas,
    arguments: args,
    noInitialRun: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading Gyre…'); },
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      Module.addRunDependency('gyre-storage');
      FS.syncfs(true, (err) => {
        if (err) console.warn('gyre: cannot read the stored settings and runs:', err);
        try { storage.seen = storage.mark(); } catch (e) { /* nothing stored yet */ }
        Module.removeRunDependency('gyre-storage');
      });
      for (const f of fetched) {
        Module.addRunDependency('gyre-fetch-' + f.file);
        fetch(f.url)
          .then((r) => {
            if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
            return r.arrayBuffer();
          })
          .then((bytes) => {
            FS.writeFile(f.file, new Uint8Array(bytes));
            Module.arguments.push(f.flag, f.file);
          })
          .catch((e) => console.warn('gyre: cannot fetch ' + f.url + ': ' + e.message))
          .finally(() => Module.removeRunDependency('gyre-fetch-' + f.file));
      }
    }],
    onRuntimeInitialized() {
      say('');
      canvas.focus();
      setInterval(() => storage.store(false), 250);
    },
    // The game quit (Backspace, or Quit in its menu), a replay asked for is over, or the
    // game could not go on.
    gyreEnded(failure) {
      storage.store(true);
      const watched = Module.gyreState && Module.gyreState.watched;
      const line = document.createElement('div');
      if (failure) line.textContent = 'Gyre stopped: ' + failure;
      else if (watched)
        line.textContent = watched.asRecorded
          ? `The replay played out as recorded: ${watched.score} seconds.`
          : `The replay did not play out as recorded (${watched.score} seconds here).`;
      else line.textContent = 'Gyre has ended.';
      const again = document.createElement('button');
      again.textContent = watched ? 'Play Gyre' : 'Play again';
      // Back to the page's own address: a replay watched is not watched again.
      again.onclick = () => window.location.assign(window.location.pathname);
      notice.replaceChildren(line, again);
      notice.classList.remove('hidden');
    },
    // The page's state, for the tests and anyone curious: how far the game has come.
    gyreState: { frames: 0 },
  };

  window.gyreStorage = storage;
  window.addEventListener('pagehide', () => storage.store(true));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storage.store(true);
  });
  window.addEventListener('error', (e) => say('Gyre cannot run here: ' + e.message));
})();
