// The page around the program: the canvas that shows the picture, filling the window; the
// fullscreen control; the notice when the program has ended; and the events the program
// polls, forwarded to the backend's exported functions (WebBackend.cpp). Runs before the
// program starts; emscripten places it in front of its own code.
var optikPage = (function () {
  'use strict';

  var controlCss = 40;   // the fullscreen control's side, CSS pixels
  var marginCss = 6;
  var browserKeys = ['F5', 'F11', 'F12'];  // the browser's own, like every Ctrl, Alt, Meta chord

  var page = {waiting: null};
  var canvas = null;       // the viewport, one canvas pixel a device pixel; the picture in it
  var context = null;
  var pageCanvas = null;   // the page 1:1, as last presented
  var pageContext = null;
  var enlarged = null;     // the page at a whole multiple, nearest-neighbour
  var enlargedContext = null;
  var picture = {x: 0, y: 0, width: 0, height: 0, whole: 0, multiple: 1, exact: false};
  var barsStale = true;    // the letterbox needs painting (the canvas was resized)
  var letterbox = '#2e3033';
  var control = null;
  var ending = null;
  var frames = 0;
  var opened = false;
  var ended = false;
  var laidOut = {w: 0, h: 0, ratio: 0};
  var restAfterMs = 3000;  // an overlaid control hides this long after the last sign of a user
  var restTimer = 0;
  // The page's texts in the language the start check chose (start-check.js).
  var language = typeof optikLanguage !== 'undefined' ? optikLanguage
    : {code: 'de', rtl: false, languages: [], text: String, remember: function () {}, mark: function () {},
       afterStart: function () {}};
  var say = language.text;
  var menu = null;         // the language menu: {box, button, list, items}
  var modes = [];          // the toggles of the picture's modes beside it
  // What a printer gets (page.css): the bench above the panel's group captions (which start at
  // page row 300, furniture/Panel.cpp), so without the panel's buttons and the worksheet's
  // pixels; under it the current values; the worksheet as text follows (a11y.js).
  var benchRows = 300;
  var printed = {canvas: null, values: null, restore: false};
  var help = null;         // the help control beside it

  function element(tag, className, text) {
    var made = document.createElement(tag);
    if (className) made.className = className;
    if (text) made.textContent = text;
    return made;
  }

  function ratio() {
    return window.devicePixelRatio || 1;
  }

  function fullscreenEnabled() {
    return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  // A corner control's icon on a 24 x 24 grid: stroked paths, and those given filled.
  function icon(stroked, filled) {
    var ns = 'http://www.w3.org/2000/svg';
    var svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('viewBox', '0 0 24 24');
    svg.setAttribute('aria-hidden', 'true');
    [stroked, filled].forEach(function (d, k) {
      if (!d) return;
      var path = document.createElementNS(ns, 'path');
      path.setAttribute('d', d);
      if (k) path.setAttribute('fill', 'currentColor');
      svg.appendChild(path);
    });
    return svg;
  }

  // The four corners of a frame: "enter fullscreen", or pointing inwards to leave it.
  function controlIcon(leave) {
    return icon(leave ? 'M9 4v5H4M15 4v5h5M9 20v-5H4M15 20v-5h5' : 'M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5');
  }

  function updateControl() {
    var leave = !!fullscreenElement();
    var label = say(leave ? 'page.fullscreenLeave' : 'page.fullscreen');
    control.setAttribute('aria-label', label);
    control.title = label;
    while (control.firstChild) control.removeChild(control.firstChild);
    control.appendChild(controlIcon(leave));
  }

  function toggleFullscreen() {
    var root = document.documentElement;
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      var asked = request.call(root);
      if (asked && asked.catch) asked.catch(function () {});
    }
    // The control keeps the focus (the next Tab goes on from it); every key but Enter and
    // Space on it still reaches the program (onKey).
  }

  // Over the picture the control rests invisible (still focusable and read out) and shows on a
  // sign of a user near it: the pointer moving or a tap over the upper half of the picture or
  // beside it, the keyboard's or a screen reader's focus on it. It rests again a moment after
  // the last sign, unless it has the focus or the pointer is on it. The panel and the bench's
  // lower half stay clear of it, so that work on them never uncovers it.
  // The language menu's button beside it follows the same rules, together with it.
  function cornerControls() {
    return [control].concat(menu ? [menu.button] : [], modes, help ? [help] : []);
  }

  function anyOver() {
    return cornerControls().some(function (shown) {
      return !shown.hidden && shown.classList.contains('optik-over');
    });
  }

  function inUse() {
    if (menu && (menu.box.contains(document.activeElement) || !menu.list.hidden)) return true;
    return cornerControls().some(function (shown) {
      return document.activeElement === shown || shown.matches(':hover');
    });
  }

  function rest(now) {
    clearTimeout(restTimer);
    restTimer = 0;
    if (!now && anyOver() && inUse()) {
      restTimer = setTimeout(rest, restAfterMs);
      return;
    }
    cornerControls().forEach(function (shown) {
      shown.classList.toggle('optik-resting', shown.classList.contains('optik-over'));
    });
  }

  function reveal() {
    if (!anyOver()) return;
    cornerControls().forEach(function (shown) { shown.classList.remove('optik-resting'); });
    clearTimeout(restTimer);
    restTimer = setTimeout(rest, restAfterMs);
  }

  function revealNear(e) {
    if (ended || !anyOver()) return;
    var r = ratio();
    var x = e.clientX * r - picture.x;
    var y = e.clientY * r - picture.y;
    var onPicture = x >= 0 && x < picture.width && y >= 0 && y < picture.height;
    if (!onPicture || y < picture.height / 2) reveal();
  }

  function surface(width, height) {
    var made = document.createElement('canvas');
    made.width = width;
    made.height = height;
    return made;
  }

  // Draws the page into the picture, sharp by the backend's scaling rule (SharpScale.h): at a
  // whole multiple nearest-neighbour; in between enlarged nearest-neighbour to the multiple
  // above, then reduced with the browser's plain linear sampling (low quality: two taps at
  // each pixel's centre; wider filters would reach beyond a pixel's own area); below 1 x smooth.
  function render() {
    if (!frames || picture.width <= 0) return;
    if (barsStale) {
      context.fillStyle = letterbox;
      context.fillRect(0, 0, canvas.width, canvas.height);
      barsStale = false;
    }
    var source = pageCanvas;
    var exact = picture.exact;
    if (!exact && picture.whole >= 1) {
      var w = pageCanvas.width * picture.multiple;
      var h = pageCanvas.height * picture.multiple;
      if (!enlarged || enlarged.width !== w || enlarged.height !== h) {
        enlarged = surface(w, h);
        enlargedContext = enlarged.getContext('2d', {alpha: false});
      }
      enlargedContext.imageSmoothingEnabled = false;
      enlargedContext.drawImage(pageCanvas, 0, 0, w, h);
      source = enlarged;
    }
    context.imageSmoothingEnabled = !exact;
    context.imageSmoothingQuality = 'low';
    context.drawImage(source, picture.x, picture.y, picture.width, picture.height);
  }

  // The largest length up to css CSS pixels that is a whole number of device pixels too, so
  // that the canvas lies on the device's pixels, unscaled (a browser places elements on whole
  // CSS pixels and would resample one that is not). At ratios without such lengths, css.
  function wholeInBoth(css, r) {
    for (var step = 1; step <= 16; step++) {
      if (Math.abs(step * r - Math.round(step * r)) < 1e-6) return Math.floor(css / step) * step;
    }
    return css;
  }

  // Places the canvas and the control for the window as it is now: the canvas covers the
  // viewport from its top left corner, one canvas pixel a device pixel, and the picture in it
  // fills it by the backend's rule, in the letterbox of the page's background.
  function layout() {
    if (!opened) return;
    var r = ratio();
    var cssW = wholeInBoth(window.innerWidth, r);
    var cssH = wholeInBoth(window.innerHeight, r);
    var viewW = Math.max(1, Math.round(cssW * r));
    var viewH = Math.max(1, Math.round(cssH * r));
    // The corner's place is asked for whenever the page runs: the language menu takes it
    // where the browser offers no fullscreen.
    var side = !ended ? Math.round(controlCss * r) : 0;
    var at = Module._optik_layout(viewW, viewH, side, Math.round(marginCss * r), fullscreenElement() ? 1 : 0) >> 2;
    var v = HEAP32.subarray(at, at + 11);
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    if (canvas.width !== viewW || canvas.height !== viewH) {
      canvas.width = viewW;
      canvas.height = viewH;
    }
    picture = {x: v[0], y: v[1], width: v[2], height: v[3], whole: v[4], multiple: Math.max(1, v[8]),
               exact: !!v[9]};
    page.picture = picture;
    // Where the picture lies on the page, in CSS pixels, for the layer over its controls.
    canvas.dataset.picture = [v[0] / r, v[1] / r, v[2] / r, v[3] / r].join(' ');
    barsStale = true;
    var offered = fullscreenEnabled();
    control.hidden = !v[5] || !offered;
    control.style.left = v[6] / r + 'px';
    control.style.top = v[7] / r + 'px';
    control.style.width = control.style.height = side / r + 'px';
    control.classList.toggle('optik-over', !control.hidden && !!v[10]);
    // The language menu and the modes' toggles follow the fullscreen control in a row
    // leftwards, or downwards in the room right of the picture; without fullscreen the first
    // of them takes its place.
    var m = Math.round(marginCss * r);
    var besideRight = v[6] >= v[0] + v[2];
    var slot = offered ? 1 : 0;
    var nextCorner = function (shown) {
      shown.hidden = !v[5];
      placeCorner(shown, v, besideRight ? v[6] : v[6] - slot * (side + m),
                  besideRight ? v[7] + slot * (side + m) : v[7], side, r);
      slot += 1;
    };
    if (menu) {
      nextCorner(menu.button);
      if (menu.button.hidden) closeMenu(false);
      else placeList();
    }
    modes.forEach(nextCorner);
    if (help) nextCorner(help);
    if (!anyOver() || !restTimer) rest(true);
    laidOut = {w: window.innerWidth, h: window.innerHeight, ratio: r};
    render();
  }

  // The language menu's button at (x, y), side device pixels square; over the picture it
  // rests like the fullscreen control.
  function placeCorner(shown, v, x, y, side, r) {
    shown.style.left = x / r + 'px';
    shown.style.top = y / r + 'px';
    shown.style.width = shown.style.height = side / r + 'px';
    var over = !shown.hidden && x < v[0] + v[2] && x + side > v[0] && y < v[1] + v[3] && y + side > v[1];
    shown.classList.toggle('optik-over', over);
  }

  // Zoom and moving to another screen change the ratio, often without a resize event.
  function watchRatio() {
    var query = window.matchMedia('(resolution: ' + ratio() + 'dppx)');
    var changed = function () {
      layout();
      watchRatio();
    };
    if (query.addEventListener) query.addEventListener('change', changed, {once: true});
  }

  // True when it laid out (and so drew) anew.
  function layoutIfStale() {
    if (laidOut.w === window.innerWidth && laidOut.h === window.innerHeight && laidOut.ratio === ratio())
      return false;
    layout();
    return true;
  }

  // The program waits for a key or a press (WebBackend::takeEvents); this ends the wait.
  function wake() {
    var resume = page.waiting;
    if (!resume) return;
    page.waiting = null;
    resume();
  }

  // The program reads the pointer only while the page has the focus and is visible. A press
  // on the page gives it the focus, so it counts: the first tap into a page embedded in a
  // learning platform acts at once.
  function reportActive(pressed) {
    if (!opened || ended) return;
    var visible = document.visibilityState !== 'hidden';
    if (pressed === true && visible && !document.hasFocus()) window.focus();
    var active = visible && (pressed === true || document.hasFocus());
    Module._optik_active(active ? 1 : 0);
  }

  var codeName = 0;

  function onKey(e) {
    if (!opened || ended || e.isComposing || e.defaultPrevented) return;
    // Tab moves the page's focus, through the panel's buttons (a11y.js) and out of the page.
    if (e.key === 'Tab') return;
    // Space and Enter on a focused button press it; every other key is the program's.
    if (e.target && e.target.tagName === 'BUTTON' && (e.key === ' ' || e.key === 'Enter')) return;
    var altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.altKey || e.metaKey) && !altGraph) return;
    if (browserKeys.indexOf(e.code) >= 0) return;
    var characters = Array.from(e.key || '');
    var used;
    if (characters.length === 1) {
      used = Module._optik_key_text(characters[0].codePointAt(0), e.repeat ? 1 : 0);
    } else {
      used = keyOfCode(e.code || '', e.getModifierState && e.getModifierState('NumLock'), e.repeat);
    }
    if (!used) return;
    e.preventDefault();
    wake();
  }

  // A key that types no text, by its UI Events code name; true when the program takes it.
  function keyOfCode(name, numLock, repeat) {
    if (!codeName) codeName = Module._optik_key_code_name();
    var code = name.slice(0, 31);
    for (var i = 0; i < code.length; i++) HEAPU8[codeName + i] = code.charCodeAt(i) & 0x7F;
    HEAPU8[codeName + code.length] = 0;
    return Module._optik_key_code(numLock ? 1 : 0, repeat ? 1 : 0);
  }

  var pointerKinds = {mouse: 0, touch: 1, pen: 2};

  function onPointer(e) {
    if (!opened || ended) return;
    if (!e.isPrimary) { onMoreTouch(e); return; }
    var press = e.type === 'pointerdown';
    if (press) reportActive(true);
    var buttons = e.type === 'pointercancel' ? 0 : e.buttons;
    var r = ratio();
    // Where the pointer is, in device pixels; the backend presses the page pixel under the
    // centre of the device pixel there (pagePointOf).
    Module._optik_pointer(pointerKinds[e.pointerType] || 0, buttons, e.clientX * r, e.clientY * r);
    if (press) wake();
  }

  // A finger beside the first: two fingers press nothing and drag nothing.
  function onMoreTouch(e) {
    if (e.pointerType !== 'touch') return;
    var down = e.type === 'pointerdown';
    if (!down && e.type !== 'pointerup' && e.type !== 'pointercancel') return;
    Module._optik_other_contact(down ? 1 : 0);
    if (down) wake();
  }

  function onPointerOut(e) {
    if (!opened || ended || e.relatedTarget || !e.isPrimary) return;
    Module._optik_pointer_left();
  }

  function registerOfflineSite() {
    var installable = document.querySelector('link[rel="manifest"]');
    if (!installable || !('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    // A frame sandboxed without allow-same-origin has no worker: reading it throws there.
    try {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    } catch (e) {}
  }

  // A corner control beside the fullscreen control: hidden until laid out, resting until the
  // pointer or the focus comes near, named, with its icon; press acts while the program runs.
  function cornerButton(className, name, shownIcon, press) {
    var button = element('button', className);
    button.type = 'button';
    button.hidden = true;
    button.classList.add('optik-resting');
    button.setAttribute('aria-label', name);
    button.title = name;
    button.appendChild(shownIcon);
    button.addEventListener('click', function () {
      if (opened && !ended) press();
    });
    button.addEventListener('focus', reveal);
    button.addEventListener('blur', function () { reveal(); });
    document.body.appendChild(button);
    return button;
  }

  // --- the help control ----------------------------------------------------------------------

  // A question mark in a circle.
  function helpIcon() {
    return icon('M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 1-1 1.7v.5M12 17v.5');
  }

  // Shows the program's help card, as F1 does; the card's text is said as the program tells it.
  function buildHelp() {
    help = cornerButton('optik-help', say('page.help'), helpIcon(), function () {
      if (keyOfCode('F1', false, false)) wake();
    });
    help.setAttribute('aria-keyshortcuts', 'F1');
  }

  // --- the language menu ---------------------------------------------------------------------

  // A globe: the menu of the page's languages.
  function menuIcon() {
    return icon('M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18M3 12h18M12 3c-3 3-3 15 0 18M12 3c3 3 3 15 0 18');
  }

  // The menu's name in the page's language and in English, so that a pupil who cannot read
  // the page's language finds it: "Sprache / Language".
  function menuName() {
    var own = say('page.language');
    var english = language.code === 'en' ? own : 'Language';
    return own === english ? own : own + ' / ' + english;
  }

  // Each language in itself, with its own lang and dir; the page's own is marked current.
  // Choosing one remembers it and starts the page anew in it (?lang= in the address).
  function buildMenu() {
    if (!language.languages.length) return;
    var box = element('div', 'optik-language');
    var button = element('button', 'optik-language-button');
    button.type = 'button';
    button.hidden = true;
    button.setAttribute('aria-label', menuName());
    button.title = menuName();
    button.setAttribute('aria-expanded', 'false');
    button.setAttribute('aria-controls', 'optik-languages');
    button.appendChild(menuIcon());
    var list = element('ul', 'optik-languages');
    list.id = 'optik-languages';
    list.hidden = true;
    list.setAttribute('aria-label', menuName());
    var items = language.languages.map(function (one) {
      var item = element('li');
      var choice = element('button', 'optik-language-choice', one.name);
      choice.type = 'button';
      choice.setAttribute('lang', one.code);
      choice.setAttribute('dir', one.rtl ? 'rtl' : 'ltr');
      if (one.code === language.code) choice.setAttribute('aria-current', 'true');
      choice.addEventListener('click', function () { choose(one.code); });
      item.appendChild(choice);
      list.appendChild(item);
      return choice;
    });
    menu = {box: box, button: button, list: list, items: items};
    button.addEventListener('click', function () {
      if (list.hidden) openMenu(false);
      else closeMenu(true);
    });
    button.addEventListener('focus', reveal);
    button.addEventListener('blur', function () { reveal(); });
    box.addEventListener('keydown', onMenuKey);
    // The menu's own presses are not the picture's.
    ['pointerdown', 'pointerup', 'pointermove', 'pointercancel'].forEach(function (type) {
      list.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    // Focus or a press anywhere else closes it.
    box.addEventListener('focusout', function (e) {
      if (!e.relatedTarget || !box.contains(e.relatedTarget)) closeMenu(false);
    });
    window.addEventListener('pointerdown', function (e) {
      if (!box.contains(e.target)) closeMenu(false);
    }, true);
    box.appendChild(button);
    box.appendChild(list);
    document.body.appendChild(box);
  }

  // The list opens under its button, at its right edge (or its left, in the picture's left
  // half), within the viewport.
  function placeList() {
    if (!menu || menu.list.hidden) return;
    var at = menu.button.getBoundingClientRect();
    var list = menu.list;
    list.style.top = Math.round(at.bottom + 4) + 'px';
    var width = list.offsetWidth;
    list.style.left = Math.max(marginCss, Math.min(at.right - width, window.innerWidth - width - marginCss)) + 'px';
  }

  function openMenu(byKey) {
    menu.list.hidden = false;
    menu.button.setAttribute('aria-expanded', 'true');
    reveal();
    placeList();
    var current = menu.items.filter(function (item) { return item.hasAttribute('aria-current'); })[0];
    if (byKey || document.activeElement === menu.button) (current || menu.items[0]).focus();
  }

  function closeMenu(focusButton) {
    if (!menu || menu.list.hidden) return;
    menu.list.hidden = true;
    menu.button.setAttribute('aria-expanded', 'false');
    if (focusButton) menu.button.focus();
  }

  // Up and Down (Home, End) move through the languages, round; Escape closes and gives the
  // focus back to the button. None of them reaches the program.
  function onMenuKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    var at = menu.items.indexOf(document.activeElement);
    var to = -1;
    if (e.key === 'Escape') {
      if (menu.list.hidden) return;
      e.preventDefault();
      closeMenu(true);
      return;
    }
    if (at < 0) {
      if (e.target === menu.button && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) {
        e.preventDefault();
        openMenu(true);
      }
      return;
    }
    var n = menu.items.length;
    if (e.key === 'ArrowDown') to = (at + 1) % n;
    else if (e.key === 'ArrowUp') to = (at + n - 1) % n;
    else if (e.key === 'Home') to = 0;
    else if (e.key === 'End') to = n - 1;
    if (to < 0) return;
    e.preventDefault();
    menu.items[to].focus();
  }

  function choose(code) {
    language.remember(code);
    if (code === language.code) {
      closeMenu(true);
      return;
    }
    var search = location.search.replace(/^\?/, '').split('&').filter(function (part) {
      return part && !/^lang=/.test(part);
    });
    search.push('lang=' + encodeURIComponent(code));
    location.replace(location.pathname + '?' + search.join('&') + location.hash);
  }

  // --- the toggles of the picture's modes ----------------------------------------------------

  // A circle half filled: the picture's contrast.
  function contrastIcon() {
    return icon('M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18', 'M12 3v18a9 9 0 0 0 0-18z');
  }

  // A magnifying glass: a lens in its ring, on a handle.
  function magnifierIcon() {
    return icon('M10 3a7 7 0 1 0 0 14a7 7 0 1 0 0-14M15 15l6 6');
  }

  // One row per mode, in the program's order of them (platform/common/ModeChoices.h): the
  // toggle's class, the name of its text, its icon.
  var modeToggles = [
    {className: 'optik-contrast', text: 'page.contrast', icon: contrastIcon},
    {className: 'optik-magnifier', text: 'control.magnifier', icon: magnifierIcon},
  ];

  // Each toggle types its mode's key, as the keyboard does; it shows the mode of the frame last
  // presented (showModes), however the mode changed. None is remembered: a new page starts as
  // its address and the system ask.
  function buildModes() {
    modes = modeToggles.map(function (row, index) {
      var toggle = cornerButton(row.className, say(row.text), row.icon(), function () {
        if (Module._optik_toggle_mode(index)) wake();
      });
      toggle.classList.add('optik-mode');
      toggle.setAttribute('aria-pressed', 'false');
      return toggle;
    });
  }

  function build() {
    canvas = element('canvas', 'optik-picture');
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', say('page.picture'));
    control = element('button', 'optik-fullscreen');
    control.type = 'button';
    control.hidden = true;
    control.classList.add('optik-resting');
    control.addEventListener('click', toggleFullscreen);
    control.addEventListener('focus', reveal);
    control.addEventListener('blur', function () { reveal(); });
    updateControl();
    document.body.appendChild(canvas);
    document.body.appendChild(control);
    buildMenu();
    buildModes();
    buildHelp();
  }

  function listen() {
    window.addEventListener('keydown', onKey);
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
      window.addEventListener(type, onPointer);
    });
    window.addEventListener('pointerout', onPointerOut);
    window.addEventListener('pointermove', revealNear);
    window.addEventListener('pointerdown', revealNear);
    window.addEventListener('focus', reportActive);
    window.addEventListener('blur', reportActive);
    document.addEventListener('visibilitychange', reportActive);
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', function () {
      updateControl();
      layout();
    });
    document.addEventListener('webkitfullscreenchange', function () {
      updateControl();
      layout();
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('beforeprint', beforePrint);
    window.addEventListener('afterprint', afterPrint);
    watchRatio();
  }

  // --- called by the backend ----------------------------------------------------------------

  // The print is always in the contrast mode: drawn now, as the browser lays the print out
  // right after this event; afterwards the mode as it was. After the end the last picture.
  function beforePrint() {
    if (!opened || !frames) return;
    printed.restore = !ended && !Module._optik_contrast();
    if (printed.restore) Module._optik_frame_in(1);
    var w = pageCanvas.width;
    printed.canvas.getContext('2d', {alpha: false}).drawImage(pageCanvas, 0, 0, w, benchRows, 0, 0, w, benchRows);
    printed.values.textContent = UTF8ToString(Module._optik_status());
  }

  function afterPrint() {
    if (!printed.restore) return;
    printed.restore = false;
    if (!ended) Module._optik_frame_in(0);
  }

  page.open = function (width, height, title) {
    if (!canvas) build();
    context = canvas.getContext('2d', {alpha: false});
    pageCanvas = surface(width, height);
    pageContext = pageCanvas.getContext('2d', {alpha: false});
    if (!context || !pageContext) return false;
    page.pageCanvas = pageCanvas;
    // Printed 1:1, sharp and without the bars.
    printed.canvas = surface(width, Math.min(benchRows, height));
    printed.canvas.className = 'optik-print';
    printed.canvas.setAttribute('aria-hidden', 'true');
    printed.values = element('p', 'optik-print-values');
    printed.values.setAttribute('aria-hidden', 'true');
    canvas.parentNode.insertBefore(printed.values, canvas.nextSibling);
    canvas.parentNode.insertBefore(printed.canvas, printed.values);
    if (title) document.title = title;
    if (!opened) listen();
    opened = true;
    layout();
    reportActive();
    return true;
  };

  // The modes of the frame being presented (bit i: modeToggles[i]), shown by the toggles.
  page.showModes = function (chosen) {
    modes.forEach(function (toggle, index) {
      var on = (chosen >> index) & 1 ? 'true' : 'false';
      if (toggle.getAttribute('aria-pressed') !== on) toggle.setAttribute('aria-pressed', on);
    });
  };

  // The start of a present, so that its cost (conversion and upload) can be measured.
  page.presenting = function () {
    page.presentStart = performance.now();
  };

  // Puts rows top .. top + rows - 1 of the picture at rgba (width x height, RGBA) on the canvas.
  page.show = function (rgba, width, height, top, rows) {
    var converted = performance.now();
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + top * width * 4, rows * width * 4);
    pageContext.putImageData(new ImageData(pixels, width, rows), 0, top);
    var uploaded = performance.now();
    page.lastUploadMs = uploaded - converted;
    frames += 1;
    if (!layoutIfStale()) render();
    page.lastScaleMs = performance.now() - uploaded;
    page.lastPresentMs = performance.now() - page.presentStart;
    canvas.dataset.frames = String(frames);
    if (frames === 1) {
      if (performance.mark) performance.mark('optik-first-frame');
      canvas.style.visibility = 'visible';
      var loading = document.getElementById('optik-start');
      if (loading && !loading.classList.contains('optik-failed')) loading.parentNode.removeChild(loading);
      registerOfflineSite();
      language.afterStart();
    }
  };

  // The last picture stays, dimmed, under the notice; its button starts the program again
  // from the start position by loading the page anew, which works offline too (the file
  // is on the disk, the installed site in the service worker's cache).
  page.showGrab = function (grab) {
    if (canvas) canvas.style.cursor = grab ? 'grab' : '';
  };

  page.showEnding = function (code) {
    ended = true;
    page.waiting = null;
    control.hidden = true;
    modes.forEach(function (toggle) { toggle.hidden = true; });
    if (menu) {
      closeMenu(false);
      menu.button.hidden = true;
    }
    ending = element('div', 'optik-ending');
    ending.setAttribute('role', 'dialog');
    ending.setAttribute('aria-modal', 'true');
    ending.setAttribute('aria-labelledby', 'optik-ending-title');
    var box = element('div', 'optik-notice');
    var title = element('h2', 'optik-notice-title', say('page.ended'));
    title.id = 'optik-ending-title';
    box.appendChild(title);
    var again = element('button', 'optik-again', say('page.restart'));
    again.type = 'button';
    again.addEventListener('click', function () { location.reload(); });
    // The notice keeps the focus: the page behind it is out of reach until it starts again.
    ending.addEventListener('keydown', function (e) {
      if (e.key !== 'Tab') return;
      e.preventDefault();
      again.focus();
    });
    var main = document.querySelector('main');
    if (main) main.inert = true;
    box.appendChild(again);
    ending.appendChild(box);
    ending.dataset.code = String(code);
    document.body.appendChild(ending);
    again.focus();
  };

  page.wake = wake;

  // --- a start that fails ------------------------------------------------------------------

  // What went wrong, told by the runtime's reason for giving up, and what a teacher can do.
  // The first row whose pattern matches the reason applies.
  var failures = [
    {pattern: /^sandboxed frame/, cause: 'sandboxed', text: 'failure.sandboxed'},
    // The page's own checks of the program's bytes (their reasons quote a digest, whose hex
    // digits could read as anything below).
    {pattern: /^wasm: |^the wasm does not unpack/, cause: 'damaged', text: 'failure.damaged'},
    {pattern: /no native wasm|WebAssembly is not defined/i, cause: 'no-webassembly', text: 'failure.noWasm'},
    {pattern: /wasm-unsafe-eval|Content.Security.Policy|CSP|blocked/i, cause: 'policy', text: 'failure.policy'},
    {pattern: /fetch|failed to load|\b404\b/i, cause: 'unreachable', text: 'failure.unreachable'},
    {pattern: /CompileError|LinkError|magic|section|wasm/i, cause: 'damaged', text: 'failure.damaged'},
    {pattern: /[^]*/, cause: 'other', text: 'failure.other'},
  ];
  var refusedByPolicy = false;

  // Replaces the loading message with the reason and a way to try again. Once only: later
  // reasons are consequences of the first.
  function showFailure(reason) {
    if (ended || frames) return;
    ended = true;
    var said = String(reason && reason.message || reason || '');
    var failure = failures.filter(function (row) {
      return row.pattern.test(said) || (row.cause === 'policy' && refusedByPolicy);
    })[0];
    var box = document.getElementById('optik-start');
    if (!box) {
      box = element('div', 'optik-start');
      box.id = 'optik-start';
      document.body.appendChild(box);
    }
    while (box.firstChild) box.removeChild(box.firstChild);
    box.classList.add('optik-failed');
    box.setAttribute('role', 'alert');
    box.dataset.cause = failure.cause;
    var notice = element('div', 'optik-notice');
    notice.appendChild(element('h1', 'optik-notice-title', say('failure.title')));
    notice.appendChild(element('p', 'optik-failure-text', say(failure.text) || say('failure.other')));
    var again = element('button', 'optik-again', say('failure.reload'));
    again.type = 'button';
    again.addEventListener('click', function () { location.reload(); });
    notice.appendChild(again);
    box.appendChild(notice);
  }

  document.addEventListener('securitypolicyviolation', function (e) {
    if (/wasm|script/.test(e.violatedDirective || '') && /wasm|eval/.test(e.blockedURI || '')) refusedByPolicy = true;
  });
  page.fail = showFailure;

  // A program packed by pack-wasm.mjs (base64 of its raw DEFLATE, with optikInflate beside it):
  // unpacked by the browser's own decoder where it has one for raw DEFLATE, else by optikInflate.
  page.unpack = function (packed) {
    var fallback = function () { return optikInflate(packed); };
    var unpacked;
    try {
      var stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
      unpacked = new Response(stream).arrayBuffer().catch(fallback);
    } catch (e) {
      unpacked = Promise.resolve().then(fallback);  // no DecompressionStream, or no raw DEFLATE in it
    }
    // A file cut off or changed does not unpack: the program is damaged.
    return unpacked.catch(function (e) { throw new Error('the wasm does not unpack: ' + e.message); });
  };
  // The bytes of a program carried as base64 (optikPackedWasm).
  page.bytesOf = function (base64) {
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  };

  return page;
})();

// The runtime gives up (no WebAssembly, its file missing, damaged or refused): say so.
Module['onAbort'] = optikPage.fail;

// The self-contained page carries its program packed (optikPackedWasm, before this script); the
// site's page loads its own (site-program.js).
if (typeof optikPackedWasm === 'string') {
  Module['instantiateWasm'] = function (imports, receive) {
    optikPage.unpack(optikPage.bytesOf(optikPackedWasm))
      .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
      .then(function (result) { receive(result.instance, result.module); }, optikPage.fail);
    return {};
  };
}
// The program starts in the page's language, and in the contrast mode where the system asks for
// more contrast or forces its own colours.
Module['arguments'] = ['--lang', typeof optikLanguage !== 'undefined' ? optikLanguage.code : 'de'];
if (window.matchMedia && (matchMedia('(prefers-contrast: more)').matches ||
                          matchMedia('(forced-colors: active)').matches))
  Module['arguments'].push('--contrast');
