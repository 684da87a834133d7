// Runs before the game's own code (linked with --pre-js): where the game's files live in the
// browser, what it is told on its command line, and when its sound may start.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  const inPage = typeof window !== 'undefined' && typeof document !== 'undefined';
  // The preference store's folder (~/.local/share/chainroll under emscripten's home).
  const prefsFolder = '/home/web_user/.local/share/chainroll';

  if (inPage) {
    Module.canvas = document.getElementById('canvas');
    // A few of the desktop's options, from the page address (?seed=7&autoplay=1): a shared
    // seed plays the same game everywhere. Anything else in the address is ignored.
    const query = new URLSearchParams(location.search);
    const args = [];
    if (/^[0-9]{1,19}$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
    if (query.get('autoplay') === '1') args.push('--autoplay');
    if (query.get('headless') === '1') args.push('--headless');
    if (/^[0-9]{1,6}$/.test(query.get('runs') || '')) args.push('--runs', query.get('runs'));
    Module.arguments = args;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (typeof indexedDB === 'undefined') return;  // under node: a plain in-memory folder
    let path = '';
    for (const part of prefsFolder.split('/').filter(Boolean)) {
      path += '/' + part;
      try { FS.mkdir(path); } catch (e) { /* exists */ }
    }
    FS.mount(IDBFS, {}, prefsFolder);
    // The stored preferences are read back before the game starts.
    addRunDependency('stored-preferences');
    FS.syncfs(true, function (err) {
      if (err) {
        // Played, but never saved over: a store that could not be read must not be replaced
        // by this session's fresh one (that would put the player back at level 1).
        storageUnreadable = true;
        console.warn('chainroll: the stored preferences could not be read; this session will not be kept:', err);
      }
      removeRunDependency('stored-preferences');
    });
  });

  // Saves the preference folder to the browser's storage (asked for by the game after a frame
  // that replaced the preference file). One save at a time; a save asked for during another
  // runs once it ends, so the last write always reaches the storage. The storage replaces
  // its copy in one transaction: a tab closed mid-save keeps the old store or the new one.
  let saving = false, again = false, storageUnreadable = false;
  Module.chainrollSaveStorage = function () {
    if (typeof indexedDB === 'undefined' || storageUnreadable) return;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('chainroll: the preferences could not be stored:', err);
      else Module.chainrollSaves = (Module.chainrollSaves || 0) + 1;
      if (again) { again = false; Module.chainrollSaveStorage(); }
    });
  };

  if (inPage) {
    // Browsers start sound only after a touch, a click or a key: resume the game's audio then
    // (unless the page is hidden, which keeps it silent).
    const resume = function () {
      if (document.hidden || typeof AL === 'undefined' || !AL.contexts) return;
      for (const ctx of Object.values(AL.contexts)) {
        if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume();
      }
    };
    for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, resume, {capture: true});
    Module.print = function (text) { console.log(text); };
    Module.printErr = function (text) { console.error(text); };
  }
})();
