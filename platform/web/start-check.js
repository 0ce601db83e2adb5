// The page's language and the check that says so when the program's script does not run. The
// build puts the texts' table (tools/pageTexts.py: optikLanguages, optikTextKeys, optikTexts)
// in front of this, and leaves out the comment lines. Runs before the program's script, right
// after the loading message.

// The language a remembered or asked code names, by the rule the desktop and Windows programs
// read their remembered file with (platform/common/LanguageMemory.cpp) and against the same
// table of cases (tests/support/language-file-cases.txt): at most 64 bytes in UTF-8; one code in
// any case, a region, encoding or variant after it ("tr_TR", "FA_ir", "ar-SA"), white space
// around it and a byte-order mark before it. None for anything else.
function optikLanguageOf(text) {
  'use strict';
  text = String(text === null || text === undefined ? '' : text);
  if (new TextEncoder().encode(text).length > 64) return null;
  var word = text.replace(/^\uFEFF/, '').replace(/^[ \t\r\n\v\f]+|[ \t\r\n\v\f]+$/g, '');
  if (/[ \t\r\n\v\f]/.test(word)) return null;
  var part = word.toLowerCase().split(/[-_.@]/)[0];
  for (var i = 0; i < optikLanguages.length; i++) {
    if (optikLanguages[i].code === part) return optikLanguages[i];
  }
  return null;
}

// The language: ?lang=xx, for this visit only; else the one remembered from a choice in the
// language menu, else German. On a shared class device the next pupil's plain address must not
// inherit the last pupil's ?lang=. Storage may be refused (a page from the disk, a private
// window): the page then forgets, and ?lang= still chooses.
var optikLanguage = (function () {
  'use strict';

  var storageKey = 'optikbank.language';

  function remembered() {
    try {
      return localStorage.getItem(storageKey);
    } catch (e) {
      return null;
    }
  }

  function remember(code) {
    try {
      localStorage.setItem(storageKey, code);
    } catch (e) {}
  }

  // The code is letters, so its escapes, right or wrong, are no language.
  var asked = /[?&]lang=([^&#]*)/.exec(location.search);
  var chosen = optikLanguageOf(asked ? asked[1] : remembered()) || optikLanguages[0];

  var language = {code: chosen.code, rtl: chosen.rtl, languages: optikLanguages, remember: remember};
  // The page's text in the language; German where a catalogue lacks it.
  language.text = function (key) {
    var at = optikTextKeys.indexOf(key);
    if (at < 0) return '';
    return optikTexts[chosen.code][at] || optikTexts.de[at];
  };
  // The page's lang and dir: its text sections and notices follow them; the picture never
  // mirrors (it is placed by its own coordinates).
  language.mark = function (element) {
    element.setAttribute('lang', chosen.code);
    if (chosen.rtl) element.setAttribute('dir', 'rtl');
  };

  // The links that wait for the first frame (the site's manifest and icon) get their addresses.
  language.afterStart = function () {
    var links = document.querySelectorAll('link[data-after-start]');
    for (var i = 0; i < links.length; i++) links[i].setAttribute('href', links[i].getAttribute('data-after-start'));
  };

  language.mark(document.documentElement);
  var description = document.querySelector('meta[name=description]');
  if (description) description.setAttribute('content', language.text('page.description'));
  // The site offers a manifest in each language; an installed copy starts in its language. Its
  // address waits for the first frame (data-after-start).
  var manifest = document.querySelector('link[rel=manifest]');
  if (manifest && chosen.code !== 'de') manifest.setAttribute('data-after-start', 'manifest-' + chosen.code + '.webmanifest');
  // The German loading message is the page's own, from its first byte.
  var loading = document.querySelector('#optik-start p');
  if (loading && chosen.code !== 'de') loading.textContent = language.text('page.loading');
  return language;
})();

// Each page says in static text why it cannot start when none of its scripts may run (a server's
// policy forbids them); this runs, so that word goes: hidden from its first byte, then removed.
document.documentElement.classList.add('optik-runs');
document.addEventListener('DOMContentLoaded', function () {
  var note = document.getElementById('optik-no-code');
  if (note) note.parentNode.removeChild(note);
});

addEventListener('load', function () {
  // The program's script did not run (missing, cut off or damaged): say so instead of loading.
  if (typeof optikPage !== 'undefined') return;
  // No frame is coming: the links that wait for the first one get their addresses now.
  optikLanguage.afterStart();
  var box = document.getElementById('optik-start');
  var site = document.querySelector('link[rel=manifest]');
  var notice = document.createElement('div');
  var title = document.createElement('h1');
  var text = document.createElement('p');
  notice.className = 'optik-notice';
  title.className = 'optik-notice-title';
  title.textContent = optikLanguage.text('failure.title');
  text.textContent = optikLanguage.text(site ? 'failure.noScript' : 'failure.pageDamaged');
  notice.appendChild(title);
  notice.appendChild(text);
  box.textContent = '';
  box.className = 'optik-start optik-failed';
  box.setAttribute('role', 'alert');
  box.setAttribute('data-cause', 'script');
  box.appendChild(notice);
});
