// The page's accessible layer: the canvas stays the picture for the eyes, and beside it the page
// holds what a screen reader, a switch or voice control needs. Nine real buttons, one over each
// control of the panel and in its order, that take no pointer events (the mouse, a finger and
// a pen still go to the picture); focusing one puts the program's focus ring there, pressing
// one presses the control. A polite status speaks once the values settle after a press or a
// hold, naming what changed; it reads the info card when "Info" is pressed and says why when
// a press is refused at a limit. The heading, the worksheet, the info card, the help card and the
// scene in words (the picture's description) are there as text. Emscripten places this after
// page.js, in front of its own code; the backend calls update() with every frame.
var optikA11y = (function () {
  'use strict';

  var pageW = 800;
  var pageH = 600;
  // The values count as settled when they have not changed for this long: longer than a
  // held button's pass (150 ms) and a keyboard's usual delay before it repeats (500 ms).
  var settleMs = 700;

  var say = typeof optikLanguage !== 'undefined' ? optikLanguage.text : String;
  var noticeSerial = 0;  // the program's notices said so far (optik_notice_serial)

  var layer = null;
  var buttons = [];    // {element, control}
  var status = null;
  var said = '';       // the values as last said (or as at the start)
  var saidScene = 0;   // the scene's facts as last said (optik_scene_facts)
  var scene = null;    // the scene in words: the picture's description
  var startValues = '';
  var latest = '';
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
    // A card whose first line is its title (the help card) is read with the title once.
    lines(which).forEach(function (line, k) {
      if (k === 0 && line === title) return;
      section.appendChild(element('p', '', line));
    });
    return section;
  }

  // On paper each task's item ("a) ...", with the lines that go on from it) is followed by room
  // to write: its last line is marked. A line with a colon that is no item is a task's heading.
  function markAnswerRoom(section) {
    var last = null;
    Array.prototype.forEach.call(section.querySelectorAll('p'), function (line) {
      var item = /^[a-z]\)/.test(line.textContent);
      if ((item || line.textContent.indexOf(':') >= 0) && last) last.classList.add('optik-room');
      last = item || (last && !/:/.test(line.textContent)) ? line : null;
    });
    if (last) last.classList.add('optik-room');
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
  // Escape takes the page's focus off the buttons, as it takes the program's ring off them:
  // no button acts without a visible focus.
  function onKeyDown(e, control) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      e.target.blur();  // the focusout below tells the program
      return;
    }
    if (e.key !== 'Enter' && e.key !== ' ') return;
    e.preventDefault();
    if (!e.repeat) started();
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
      started();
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
    var main = element('main', 'optik-main');
    canvas.parentNode.insertBefore(main, canvas);
    main.appendChild(element('h1', 'optik-hidden', lines(0)[0]));
    // The picture and its controls are one application: a screen reader hands it every key
    // (the letters are the program's commands) without being asked to switch modes.
    var application = element('div', 'optik-application');
    application.setAttribute('role', 'application');
    application.setAttribute('aria-label', canvas.getAttribute('aria-label') || '');
    main.appendChild(application);
    application.appendChild(canvas);
    ['.optik-print', '.optik-print-values'].forEach(function (selector) {
      var printed = document.querySelector(selector);
      if (printed) main.appendChild(printed);
    });
    layer = element('div', 'optik-controls');
    for (var position = 0; position < 9; ++position) addButton(Module._optik_tab_control(position));
    layer.addEventListener('focusout', function (e) {
      if (e.relatedTarget && layer.contains(e.relatedTarget)) return;
      Module._optik_focus_on(-1);
      wake();
    });
    application.appendChild(layer);
    // The page's own controls, in the row they stand in: Tab reaches them after "Ende".
    ['.optik-fullscreen', '.optik-language', '.optik-mode', '.optik-help'].forEach(function (selector) {
      Array.prototype.forEach.call(document.querySelectorAll(selector), function (control) {
        main.appendChild(control);
      });
    });
    status = element('div', 'optik-hidden');
    status.id = 'optik-status';
    status.setAttribute('role', 'status');
    main.appendChild(status);
    scene = element('p', 'optik-hidden');
    scene.id = 'optik-scene';
    canvas.setAttribute('aria-describedby', scene.id);
    var described = element('section', 'optik-hidden');
    var sceneTitle = element('h2', '', text(Module._optik_screen_text_name(3)));
    sceneTitle.id = 'optik-text-3';
    described.setAttribute('aria-labelledby', sceneTitle.id);
    described.appendChild(sceneTitle);
    described.appendChild(scene);
    main.appendChild(described);
    var worksheet = textSection(say('page.worksheet'), 1);
    worksheet.classList.add('optik-print-text');
    markAnswerRoom(worksheet);
    main.appendChild(worksheet);
    main.appendChild(textSection(say('control.info'), 2));
    main.appendChild(textSection(text(Module._optik_screen_text_name(4)), 4));
    follow(canvas);
    ['keydown', 'pointerdown'].forEach(function (type) {
      window.addEventListener(type, started, {capture: true, once: true});
    });
  }

  function sayNow(message) {
    status.textContent = message;
  }

  // The values that differ from those last said, in their order ("Bildgröße B 17 mm"); all
  // five back at the start position; before them what changed in the scene since.
  function settle() {
    timer = 0;
    var separator = text(Module._optik_value_separator());
    var now = latest.split(separator);
    var before = said.split(separator);
    var changed = now.filter(function (part, k) { return part !== before[k]; });
    said = latest;
    if (!changed.length) return;
    var facts = Module._optik_scene_facts();
    var news = text(Module._optik_scene_news(saidScene, facts));
    saidScene = facts;
    sayNow((news ? news + ' ' : '') + (latest === startValues ? latest : changed.join(separator)));
  }

  // Until the user first acts, the status follows the program's start whole and at once (its
  // first frames compose the values); after that one message once they stop changing.
  var starting = true;

  function started() {
    starting = false;
  }

  function announce(values) {
    if (starting) {
      if (values !== said) sayNow(values);
      said = latest = startValues = values;
      saidScene = Module._optik_scene_facts();
      return;
    }
    if (values === latest) return;
    latest = values;
    clearTimeout(timer);
    timer = setTimeout(settle, settleMs);
  }

  // The three values a screen reader sets directly, after the nine buttons: sliders named as
  // the values' sentence names them, their values in millimetres with the limits as they stand
  // and the text as it is said. Arrow keys move one step, Page Up and Page Down ten, Home and
  // End to a limit; the program puts every wish onto the bench's steps and limits.
  var ranges = [];    // {element, range, shown}
  var rangeCount = 3;
  var rangeSteps = {ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1, PageUp: 10, PageDown: -10};

  function rangeNow(range) {
    var at = Module._optik_range(range) >> 3;
    var numbers = HEAPF64.subarray(at, at + 4);
    return {value: numbers[0], min: numbers[1], max: numbers[2], step: numbers[3]};
  }

  function setRange(range, millimetres) {
    started();
    Module._optik_set_range(range, millimetres);
    wake();
  }

  function onRangeKey(e, range) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    var now = rangeNow(range);
    var wanted = null;
    if (e.key in rangeSteps) wanted = now.value + rangeSteps[e.key] * now.step;
    else if (e.key === 'Home') wanted = now.min;
    else if (e.key === 'End') wanted = now.max;
    if (wanted === null) return;
    e.preventDefault();
    setRange(range, Math.min(now.max, Math.max(now.min, wanted)));
  }

  function showRange(slider) {
    var now = rangeNow(slider.range);
    var shown = [now.value, now.min, now.max, text(Module._optik_range_text(slider.range))].join(' ');
    if (shown === slider.shown) return;
    slider.shown = shown;
    var element = slider.element;
    element.setAttribute('aria-valuenow', String(now.value));
    element.setAttribute('aria-valuemin', String(now.min));
    element.setAttribute('aria-valuemax', String(now.max));
    element.setAttribute('aria-valuetext', text(Module._optik_range_text(slider.range)));
  }

  function rangeGroup() {
    var group = element('div', 'optik-hidden optik-ranges');
    for (var range = 0; range < rangeCount; ++range) {
      var slider = element('div', 'optik-range');
      slider.setAttribute('role', 'slider');
      slider.setAttribute('tabindex', '0');
      slider.setAttribute('aria-orientation', 'horizontal');
      slider.setAttribute('aria-label', text(Module._optik_range_name(range)));
      slider.addEventListener('keydown', (function (which) {
        return function (e) { onRangeKey(e, which); };
      })(range));
      group.appendChild(slider);
      ranges.push({element: slider, range: range, shown: ''});
    }
    return group;
  }

  // After the buttons and the page's own controls that follow them (fullscreen, language,
  // contrast, help), before the status.
  function addRanges() {
    status.parentNode.insertBefore(rangeGroup(), status);
  }

  function showRanges() {
    if (!ranges.length) addRanges();
    ranges.forEach(showRange);
  }

  var layerPage = {};

  // What the program tells at once (the card as it opens, why a press changed nothing), each
  // one, the same again too (the region's text is put anew). Also asked when the program waits.
  layerPage.tell = function () {
    if (!status) return;
    var serial = Module._optik_notice_serial();
    if (serial === noticeSerial) return;
    noticeSerial = serial;
    sayNow(text(Module._optik_notice()));
  };

  layerPage.update = function () {
    if (!layer) build();
    if (!placed) placeButtons();
    buttons.forEach(function (button) {
      if (Module._optik_acts(button.control)) button.element.removeAttribute('aria-disabled');
      else button.element.setAttribute('aria-disabled', 'true');
    });
    layerPage.tell();
    var described = lines(3).join(' ');
    if (scene.textContent !== described) scene.textContent = described;
    announce(text(Module._optik_status()));
    showRanges();
  };

  return layerPage;
})();
