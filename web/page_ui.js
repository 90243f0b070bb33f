// The page around the game: the panel before each game (the last game's record, the screen and
// the name, kept in "Data.krm" by the launcher's rules), touch controls, full screen, the help
// line for what the player has, and the canvas scaled sharp to the window.
'use strict';

const KromPage = (() => {
  // The settings' three screens, by the index "Data.krm" keeps on its first line.
  const kScreens = [[800, 600], [1024, 768], [1680, 1050]];
  // A scale this close above 1 shows the canvas pixel for pixel: sharp, with a small border.
  const kSnapToOne = 1.15;
  const kChosenKey = 'kromScreenChosen';
  const helpMouse = 'Maus: zielen und schie\u00dfen \u00b7 U: Waffe verbessern (ab Level 2) \u00b7 Esc: Spiel beenden';
  const helpTouch = 'Finger: zielen und schie\u00dfen (halten: Dauerfeuer) \u00b7 U: Waffe verbessern (ab Level 2) \u00b7 Esc: Spiel beenden';

  const $ = id => document.getElementById(id);
  let touch = false;
  let savedName = null;

  // ---- What the player has: mouse and keys, or touch.
  function IsTouchScreen() {
    return (navigator.maxTouchPoints || 0) > 0 || matchMedia('(any-pointer: coarse)').matches;
  }
  function SetTouch(on) {
    touch = on;
    document.body.classList.toggle('touch', on);
    $('touchKeys').hidden = !on;
    $('controls').textContent = on ? helpTouch : helpMouse;
    $('panelHelp').textContent = on ? helpTouch : helpMouse;
    Layout();
  }

  // ---- The canvas in the window: the game's screen as large as the stage allows, pixel for
  // pixel when it nearly fits, each device pixel exact at a whole scale, smoothed otherwise.
  function Layout() {
    const portrait = innerHeight > innerWidth;
    document.body.classList.toggle('portrait', portrait);
    document.body.classList.toggle('landscape', !portrait);
    $('rotate').hidden = !(touch && portrait);
    const canvas = $('canvas');
    const stage = $('stage');
    const ratio = devicePixelRatio || 1;
    let scale = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height) * ratio;
    if (scale >= 1 && scale < kSnapToOne) scale = 1;
    const whole = scale >= 1 && Math.abs(scale - Math.round(scale)) < 1e-6;
    canvas.style.imageRendering = whole && scale > 1 ? 'pixelated' : 'auto';
    canvas.style.width = Math.floor(canvas.width * scale) / ratio + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) / ratio + 'px';
    if (!$('panel').hidden && !ScreenChosen()) ShowScreen(BestScreen());
  }

  // The largest of the three screens that the stage shows without shrinking; else the smallest.
  function BestScreen() {
    const stage = $('stage');
    let best = 0;
    kScreens.forEach(([w, h], index) => { if (w <= stage.clientWidth && h <= stage.clientHeight) best = index; });
    return best;
  }

  // ---- Full screen, where the browser has it; a phone turns to landscape where it may.
  function FullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  async function ToggleFullscreen() {
    try {
      if (FullscreenElement()) {
        await (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        return;
      }
      const root = document.documentElement;
      await (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
      if (touch && screen.orientation && screen.orientation.lock) {
        await screen.orientation.lock('landscape').catch(() => {});
      }
    } catch (error) {
      console.log('KROM: full screen not available: ' + error);
    }
    $('canvas').focus();
  }
  function FullscreenChanged() {
    const on = FullscreenElement() !== null;
    document.body.classList.toggle('fullscreen', on);
    $('fullscreen').textContent = on ? 'Vollbild verlassen' : 'Vollbild';
    Layout();
  }

  // ---- Keys a touch screen lacks: held while the finger is on them.
  function KeyButton(button, key, code, keyCode) {
    const send = type => {
      const event = new KeyboardEvent(type, {key, code, keyCode, which: keyCode, bubbles: true, cancelable: true});
      $('canvas').dispatchEvent(event);
    };
    let down = false;
    const press = event => { event.preventDefault(); if (!down) { down = true; send('keydown'); } };
    const release = event => { event.preventDefault(); if (down) { down = false; send('keyup'); } };
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('pointerleave', release);
  }

  // ---- The panel: the record and the settings, read and written by the game's own code.
  function ScreenChosen() {
    try { return localStorage.getItem(kChosenKey) === '1'; } catch (error) { return false; }
  }
  function ShowScreen(index) {
    $('panelMode').value = String(index);
  }
  function ReadSettings() {
    const [index, ...name] = UTF8ToString(Module._KromPageSettings()).split('\n');
    return {index: Number(index), name: name.join('\n')};
  }

  function ShowPanel() {
    $('record').textContent = UTF8ToString(Module._KromPageRecordText());
    const settings = ReadSettings();
    savedName = settings.index >= 0 ? settings.name : null;
    $('panelName').value = savedName !== null ? savedName : 'Unknown';
    if (ScreenChosen() && settings.index >= 0 && settings.index < kScreens.length) ShowScreen(settings.index);
    else ShowScreen(BestScreen());
    $('panel').hidden = false;
    $('play').focus();
  }

  // Writes "Data.krm" with the panel's screen and name, in the game's folder and the storage.
  async function SaveSettings() {
    const name = $('panelName').value;
    const size = lengthBytesUTF8(name) + 1;
    const memory = _malloc(size);
    stringToUTF8(name, memory, size);
    const bytes = Module._KromPageSettingsFile(Number($('panelMode').value), memory);
    const content = HEAPU8.slice(bytes, bytes + Module._KromPageAnswerSize());
    FS.writeFile('/krom/Data.krm', content);
    savedName = name;
    await Module.kromStoreFile('/krom/Data.krm');
  }

  function Init() {
    SetTouch(IsTouchScreen());
    // A touch where none was expected (a laptop's screen): from then on the page speaks of touch.
    addEventListener('touchstart', () => { if (!touch) SetTouch(true); }, {passive: true, capture: true});
    addEventListener('resize', Layout);
    new MutationObserver(Layout).observe($('canvas'), {attributes: true, attributeFilter: ['width', 'height']});
    const canFullscreen = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    $('fullscreen').hidden = !canFullscreen;
    $('fullscreen').addEventListener('click', ToggleFullscreen);
    document.addEventListener('fullscreenchange', FullscreenChanged);
    document.addEventListener('webkitfullscreenchange', FullscreenChanged);
    KeyButton($('keyU'), 'u', 'KeyU', 85);
    KeyButton($('keyEscape'), 'Escape', 'Escape', 27);
    $('panelMode').addEventListener('change', () => {
      try { localStorage.setItem(kChosenKey, '1'); } catch (error) {}
    });
    Layout();
  }

  return {
    Init, Layout, ShowPanel, SaveSettings,
    // The name the name question offers: the saved one, else the game's own default.
    NameToOffer: defaultText => savedName !== null ? savedName : defaultText,
    KeepName: name => { $('panelName').value = name; return SaveSettings(); },
    HidePanel: () => { $('panel').hidden = true; },
    IsTouch: () => touch,
    ScreenIndex: () => Number($('panelMode').value),
  };
})();
