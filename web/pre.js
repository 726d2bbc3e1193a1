// Runs before the game starts: the data folder lives in the browser's IndexedDB,
// read back into memory before the game opens its record.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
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
