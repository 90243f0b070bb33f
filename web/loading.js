'use strict';
// The page's loading: the bytes arrive under a bar with their count, then the game's pictures
// and sounds come from the browser's storage or are drawn anew (the first start of a release),
// then the cover to click. Also offers the page for play without a connection (service_worker.js).
// The build writes the release's name and the files' sizes in here (web/write_release.py).
(() => {
  const release = '@RELEASE@';
  const sizes = '@SIZES@';
  const start = document.getElementById('start');
  const mediaFolder = '/krom/files';
  const releaseFile = mediaFolder + '/.release';

  // Bytes and a bar in the cover from the start.
  start.innerHTML = '<div>Laden&hellip;<small id="loadText"></small>' +
    '<div id="loadBar" style="width: 240px; height: 6px; margin: 10px auto 0; background: #333">' +
    '<div style="width: 0; height: 100%; background: #ccc"></div></div></div>';
  const text = document.getElementById('loadText');
  const bar = document.getElementById('loadBar').firstChild;
  const total = sizes['KROM.wasm'] + sizes['KROM.data'];
  const arrived = {'KROM.wasm': 0, 'KROM.data': 0};
  function MB(bytes) { return (bytes / 1e6).toFixed(1); }
  function ShowProgress() {
    const done = Math.min(arrived['KROM.wasm'] + arrived['KROM.data'], total);
    text.textContent = MB(done) + ' / ' + MB(total) + ' MB';
    bar.style.width = (100 * done / total).toFixed(1) + '%';
  }
  function ShowStep(words) {
    start.innerHTML = words;
  }
  ShowProgress();
  Module.kromProgressShown = performance.now();  // for the benchmark: when the bar showed

  // The program is compiled while it arrives, its bytes counted on the way.
  Module.instantiateWasm = (imports, receive) => {
    (async () => {
      const reply = await fetch('KROM.wasm', {credentials: 'same-origin'});
      if (!reply.ok) throw new Error('KROM.wasm: ' + reply.status);
      const counted = reply.body.pipeThrough(new TransformStream({
        transform(chunk, controller) {
          arrived['KROM.wasm'] += chunk.byteLength;
          ShowProgress();
          controller.enqueue(chunk);
        },
      }));
      const wasm = new Response(counted, {headers: {'Content-Type': 'application/wasm'}});
      const result = await WebAssembly.instantiateStreaming(wasm, imports);
      receive(result.instance, result.module);
    })().catch(error => {
      ShowStep('Laden fehlgeschlagen<small>' + String(error).replace(/[<&]/g, '') + '</small>');
      console.error('KROM: ' + error);
    });
    return {};
  };

  // The data file's loader tells its progress as "Downloading data... (done/total)".
  Module.setStatus = status => {
    const counts = /\((\d+)\/(\d+)\)/.exec(status);
    if (counts) {
      arrived['KROM.data'] = Number(counts[1]);
      ShowProgress();
    }
  };

  // The pictures and sounds live in the browser's storage (IndexedDB), mounted where the game
  // reads them before the page's storage is read in.
  Module.preInit = [].concat(Module.preInit || [], () => {
    for (const folder of ['/krom', mediaFolder]) {
      try { FS.mkdir(folder); } catch (error) { /* there already */ }
    }
    FS.mount(IDBFS, {}, mediaFolder);
  });

  function ReadRelease() {
    try { return FS.readFile(releaseFile, {encoding: 'utf8'}); } catch (error) { return null; }
  }

  function LoadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = url;
      script.onload = resolve;
      script.onerror = () => reject(new Error(url + ' fehlt'));
      document.body.appendChild(script);
    });
  }

  // The media generator (mediagen.js), the desktop's own, draws everything into its memory;
  // the files then move into the game's folder.
  async function DrawMedia() {
    await LoadScript('mediagen.js');
    const log = [];
    const generator = await KromMediaGenerator({
      noInitialRun: true, print: line => log.push(line), printErr: line => log.push(line),
    });
    if (generator.callMain(['/drawn']) !== 0) throw new Error(log.join(' ') || 'mediagen');
    for (const name of generator.FS.readdir('/drawn/files')) {
      if (name !== '.' && name !== '..') {
        FS.writeFile(mediaFolder + '/' + name, generator.FS.readFile('/drawn/files/' + name));
      }
    }
  }

  // Draws the pictures and sounds unless the storage holds this release's, and keeps them.
  async function PrepareMedia() {
    if (ReadRelease() === release) return;
    ShowStep('Bilder werden gezeichnet&hellip;');
    await new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
    for (const name of FS.readdir(mediaFolder)) {
      if (name !== '.' && name !== '..') FS.unlink(mediaFolder + '/' + name);
    }
    const begun = performance.now();
    await DrawMedia();
    Module.kromDrawnIn = performance.now() - begun;  // for the benchmark
    FS.writeFile(releaseFile, release);
    await new Promise(resolve => FS.syncfs(false, error => {
      if (error) console.warn('KROM: the pictures could not be stored: ' + error);
      resolve();
    }));
  }

  const ready = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    PrepareMedia().then(() => {
      if (ready) ready();
      Module.kromReadyAt = performance.now();  // for the benchmark: the cover to click shows
    }, error => {
      ShowStep('Laden fehlgeschlagen<small>' + String(error).replace(/[<&]/g, '') + '</small>');
      console.error('KROM: ' + error);
    });
  };

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service_worker.js').catch(error => {
        console.warn('KROM: no play without a connection: ' + error);
      });
    });
  }
})();
