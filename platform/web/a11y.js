// The page's accessible layer: the canvas stays the picture for the eyes, and beside it the page
// holds what a screen reader, a switch or voice control needs. Nine real buttons, one over each
// control of the panel and in its order, that take no pointer events (the mouse, a finger and
// a pen still go to the picture); focusing one puts the program's focus ring there, pressing
// one presses the control. A polite status says the bench's values after each change. The
// heading, the worksheet and the info card are there as text. Emscripten places this after
// page.js, in front of its own code; the backend calls update() with every frame.
var optikA11y = (function () {
  'use strict';

  var pageW = 800;
  var pageH = 600;
  var quietMs = 500;   // at most one status message in this time while a button repeats

  var layer = null;
  var buttons = [];    // {element, control}
  var status = null;
  var latest = '';
  var lastSaidAt = -Infinity;
  var timer = 0;

  function element(tag, className, text) {
    var made = document.createElement(tag);
    if (className) made.className = className;
    if (text) made.textContent = text;
    return made;
  }

  function text(pointer) {
    return UTF8ToString(pointer);
  }

  function lines(which) {
    return text(Module._optik_screen_text(which)).split('\n').filter(function (line) {
      return line.length > 0;
    });
  }

  function wake() {
    if (optikPage.wake) optikPage.wake();
  }

  // A titled block of visually hidden text.
  function textSection(title, which) {
    var section = element('section', 'optik-hidden');
    var heading = element('h2', '', title);
    heading.id = 'optik-text-' + which;
    section.setAttribute('aria-labelledby', heading.id);
    section.appendChild(heading);
    lines(which).forEach(function (line) {
      section.appendChild(element('p', '', line));
    });
    return section;
  }

  function controlBox(control) {
    var at = Module._optik_control_box(control) >> 2;
    var box = HEAP32.subarray(at, at + 4);
    return {left: box[0], top: box[1], width: box[2] - box[0] + 1, height: box[3] - box[1] + 1};
  }

  // A screen reader's highlight and a magnifier's target of at least targetPx square at 1 x:
  // a run of controls that touch shares its width out anew, narrow ones first; a lone narrow
  // one grows about its middle.
  var targetPx = 24;

  function widen(boxes) {
    var order = boxes.slice().sort(function (a, b) { return a.left - b.left; });
    for (var start = 0; start < order.length;) {
      var end = start + 1;
      while (end < order.length && order[end].left === order[end - 1].left + order[end - 1].width) ++end;
      var run = order.slice(start, end);
      var total = run.reduce(function (sum, box) { return sum + box.width; }, 0);
      var wanted = run.map(function (box) { return Math.max(box.width, targetPx); });
      var excess = wanted.reduce(function (sum, w) { return sum + w; }, 0) - total;
      for (var i = 0; i < run.length && excess > 0; ++i) {
        var spare = Math.min(wanted[i] - targetPx, excess);
        wanted[i] -= spare;
        excess -= spare;
      }
      var left = run[0].left - Math.floor(excess / 2);
      run.forEach(function (box, k) {
        box.left = left;
        box.width = wanted[k];
        left += wanted[k];
      });
      start = end;
    }
    boxes.forEach(function (box) {
      var grow = Math.max(0, targetPx - box.height);
      box.top -= Math.ceil(grow / 2);
      box.height += grow;
    });
  }

  function place(button, box) {
    var style = button.style;
    style.left = (box.left * 100 / pageW) + '%';
    style.top = (box.top * 100 / pageH) + '%';
    style.width = (box.width * 100 / pageW) + '%';
    style.height = (box.height * 100 / pageH) + '%';
  }

  // Enter and Space on a button are the program's own press (a held key repeats like a held
  // button); the browser's click that would follow is kept back.
  function onKeyDown(e, control) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    if (Module._optik_focus() !== control) Module._optik_focus_on(control);
    Module._optik_press_focused(e.key === ' ' ? 1 : 0, e.repeat ? 1 : 0);
    wake();
  }

  // The buttons go over their controls once the panel is drawn (before it, the controls have
  // no place yet).
  var placed = false;

  function placeButtons() {
    var boxes = buttons.map(function (button) { return controlBox(button.control); });
    if (boxes.some(function (box) { return box.width <= 0; })) return;
    widen(boxes);
    buttons.forEach(function (button, k) { place(button.element, boxes[k]); });
    placed = true;
  }

  function addButton(control) {
    var button = element('button', 'optik-control');
    button.type = 'button';
    button.setAttribute('aria-label', text(Module._optik_control_name(control)));
    button.addEventListener('focus', function () {
      Module._optik_focus_on(control);
      wake();
    });
    button.addEventListener('keydown', function (e) { onKeyDown(e, control); });
    button.addEventListener('keyup', function (e) {
      if (e.key === ' ' || e.key === 'Enter') e.preventDefault();
    });
    // A press without a key: a screen reader, a switch, voice control.
    button.addEventListener('click', function () {
      if (document.activeElement !== button) button.focus();
      Module._optik_press(control);
      wake();
    });
    layer.appendChild(button);
    buttons.push({element: button, control: control});
  }

  // The layer covers exactly what the picture covers, wherever the page puts it in the canvas
  // (the canvas fills the viewport; the picture lies in it between bars).
  function follow(canvas) {
    var copy = function () {
      var box = (canvas.dataset.picture || '').split(' ').map(Number);
      if (box.length !== 4) return;
      ['left', 'top', 'width', 'height'].forEach(function (side, k) {
        layer.style[side] = box[k] + 'px';
      });
    };
    new MutationObserver(copy).observe(canvas, {attributes: true, attributeFilter: ['data-picture']});
    copy();
  }

  function build() {
    var canvas = document.querySelector('.optik-picture');
    var fullscreen = document.querySelector('.optik-fullscreen');
    var main = element('main', 'optik-main');
    canvas.parentNode.insertBefore(main, canvas);
    main.appendChild(element('h1', 'optik-hidden', lines(0)[0]));
    main.appendChild(canvas);
    layer = element('div', 'optik-controls');
    for (var position = 0; position < 9; ++position) addButton(Module._optik_tab_control(position));
    layer.addEventListener('focusout', function (e) {
      if (e.relatedTarget && layer.contains(e.relatedTarget)) return;
      Module._optik_focus_on(-1);
      wake();
    });
    main.appendChild(layer);
    if (fullscreen) main.appendChild(fullscreen);
    status = element('div', 'optik-hidden');
    status.id = 'optik-status';
    status.setAttribute('role', 'status');
    main.appendChild(status);
    canvas.setAttribute('aria-describedby', status.id);
    main.appendChild(textSection('Arbeitsblatt', 1));
    main.appendChild(textSection('Info', 2));
    follow(canvas);
  }

  function say() {
    timer = 0;
    lastSaidAt = performance.now();
    status.textContent = latest;
  }

  // The first change at once, then at most one message per quiet time, the latest last.
  function announce(said) {
    if (said === latest) return;
    latest = said;
    if (timer) return;
    var wait = lastSaidAt + quietMs - performance.now();
    if (wait <= 0) say();
    else timer = setTimeout(say, wait);
  }

  var layerPage = {};

  layerPage.update = function () {
    if (!layer) build();
    if (!placed) placeButtons();
    buttons.forEach(function (button) {
      if (Module._optik_acts(button.control)) button.element.removeAttribute('aria-disabled');
      else button.element.setAttribute('aria-disabled', 'true');
    });
    announce(text(Module._optik_status()));
  };

  return layerPage;
})();
