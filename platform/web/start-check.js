addEventListener('load', function () {
  // The program's script did not run (missing, cut off or damaged): say so instead of loading.
  if (typeof optikPage !== 'undefined') return;
  var box = document.getElementById('optik-start');
  var site = document.querySelector('link[rel=manifest]');
  var notice = document.createElement('div');
  var title = document.createElement('h1');
  var text = document.createElement('p');
  notice.className = 'optik-notice';
  title.className = 'optik-notice-title';
  title.textContent = 'optikbank kann nicht starten';
  text.textContent = site
    ? 'Die Programmdatei optikbank.js fehlt auf dem Server oder ist beschädigt. Bitte den ganzen Ordner site/ noch einmal auf den Server kopieren oder die Datei optikbank.html verwenden.'
    : 'Die Datei optikbank.html ist unvollständig oder beschädigt. Bitte sie noch einmal kopieren oder neu herunterladen.';
  notice.appendChild(title);
  notice.appendChild(text);
  box.textContent = '';
  box.className = 'optik-start optik-failed';
  box.setAttribute('role', 'alert');
  box.setAttribute('data-cause', 'script');
  box.appendChild(notice);
});
