// Runs before the game starts: the data folder lives in the browser's IndexedDB,
// read back into memory before the game opens its record.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];

// A scenario script or a recording named in the page's address
// (?script=URL, ?replay=URL) is fetched into the page's files and played as
// --script or --replay plays it; one that cannot be fetched is said in the
// console, and the game then names the missing file.
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var plays = [['script', '--script', '/tmp/woodshop-script.json'], ['replay', '--replay', '/tmp/woodshop-run.wsrec']];
  plays.forEach(function (p) {
    var url = params.get(p[0]);
    if (!url) return;
    Module.arguments = (Module.arguments || []).concat([p[1], p[2]]);
    var text = fetch(url).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    });
    Module.preRun.push(function () {
      addRunDependency('woodshop-' + p[0]);
      text.then(function (t) { FS.writeFile(p[2], t); })
        .catch(function (e) { console.warn('woodshop: the ' + p[0] + ' ' + url + ' could not be fetched: ' + e); })
        .finally(function () { removeRunDependency('woodshop-' + p[0]); });
    });
  });
})();
Module.preRun.push(function () {
  var folder = '/home/web_user/.local/share/woodshop';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('woodshop-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('woodshop: the saved game could not be read from this browser: ' + err);
    performance.mark('woodshop-data-read');
    removeRunDependency('woodshop-data');
  });
});

Module.onRuntimeInitialized = function () { performance.mark('woodshop-main'); };

// Writes the data folder back to IndexedDB; a request during a write waits for it.
Module.woodshopPersist = (function () {
  var writing = false, again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('woodshop: the game could not be saved in this browser: ' + err);
      writing = false;
      if (again) write();
    });
  }
  return function () {
    if (writing) again = true;
    else write();
  };
})();
