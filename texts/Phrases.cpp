/*
 * Holds the German wording of the phrases, with their budgets for the picture and notes for the
 * translators, and finds a phrase's text in a given language. Both lookups first ask translation,
 * which gives the catalogue's entry or none; none leads to the German source row. shownText then
 * gives text for drawing that stays in static storage, spokenText a UTF-8 string of the caller's
 * own. The phrase's value is the shared key: it indexes phraseSources, the catalogues and the
 * table of decoded texts. The overloads without a language read currentLanguage at each call, so
 * the choice has to come first.
 */
#include "texts/Phrases.h"

#include <optional>

#include "surface/CodePage437.h"
#include "texts/Catalogue.h"

// Code page 437 in the German texts: 0x84 ä, 0x94 ö, 0x81 ü, 0x9A Ü, 0xE1 ß. A hex escape is
// closed by ending the literal where a letter a..f follows. The cell budgets are what the
// picture leaves each text: the worksheet's rows from column 7 to the page's edge, the card's
// inside less two cells each side, the buttons' faces, the captions' free stretch.
const std::array<PhraseSource, phraseCount> phraseSources{{
    // clang-format off
    {"panel.heading", "Abbildung mit Linsen",
        40, 1, "The heading at the top of the picture."},
    {"panel.object", "Gegenstand",
        24, 1, "Caption over the four buttons that move and resize the object (a tree)."},
    {"panel.focal", "Brennweite",
        24, 1, "Caption over the two buttons that change the lens's focal length."},
    {"panel.end", "Ende",
        6, 1, "Button that ends the program."},
    {"panel.start", "Startposition",
        14, 1, "Button that puts the object back to where it stood at start."},
    {"worksheet.task1", "Aufgabe 1:\n"
        "a) Mache dich mit den m\x94glichen Einstellungen vertraut.\n"
        "b) Welche Bedeutung haben die Angaben G, B, g und b?\n"
        "c) Wie hei\xE1" "en die drei Strahlen, die du in der Startposition links von der Linse siehst?\n"
        "d) Gib genau an, wie man den weiteren Verlauf dieser Strahlen konstruiert.\n"
        "e) Warum wird einer der Strahlen bei manchen Einstellungen gestrichelt dargestellt?",
        94, 6, "Worksheet, task 1: one line per screen row. G object height, B image height, g object distance, b image distance (the symbols stay as they are)."},
    {"worksheet.task2", "Aufgabe 2: Bringe den Gegenstand zun\x84" "chst in die Startposition.\n"
        "a) Beschreibe, von welchen Faktoren die Bildgr\x94\xE1" "e abh\x84ngt?\n"
        "b) Unter welchen Bedingungen ist das Bild genau so gro\xE1 wie der Gegenstand?\n"
        "c) Suche eine Formel, mit der man den Abbildungsma\xE1stab A = B/G aus den Gr\x94\xE1" "en b und g \n"
        "   berechnen kann. \x9A" "berpr\x81" "fe deine Formel mit drei Beispielen. \n"
        "d) \x9A" "berpr\x81" "fe die sogenannte Linsengleichung  1/f = 1/b + 1/g  an mindestens drei Beispielen.",
        94, 6, "Worksheet, task 2: one line per screen row; a line that goes on starts with three blanks. A = B/G is the magnification; 1/f = 1/b + 1/g the thin lens equation."},
    {"worksheet.symbols", "G und g geh\x94ren zum Gegenstand, B und b zum Bild; f Brennweite, F, F' Brennpunkte",
        94, 1, "Shown in the last row under the worksheet in every language but German: which symbols belong to the object and which to the image, with the German words they stand for. Task 1 b) asks what G, B, g and b mean, so say nothing of distances or sizes. Keep the symbols g, b, G, B, f, F, F' as they are."},
    {"card.title", "Abbildung mit Sammellinsen",
        43, 1, "Title of the info card."},
    {"card.text", "Die Simulation zeigt, auf welche Weise eine\n"
        "Ideale Linse das Bild eines Genstandes\n"
        "erzeugt.",
        43, 3, "Info card: what the simulation shows."},
    {"card.questions", " - Welche Strahlen spielen eine Rolle\n"
        " - Wie kann man das Bild konstruieren?\n"
        " - Welche Gesetze gelten?",
        43, 3, "Info card: three questions, one per line."},
    {"help.title", "Hilfe: Tasten und Maus",
        84, 1, "Title of the help card, shown on F1 or ?."},
    {"help.keys", "r, l: den Gegenstand nach rechts, nach links schieben\n"
        "g, k: den Gegenstand gr\x94\xE1" "er, kleiner machen\n"
        "c, m: den Kontrast, die Lupe an und aus\n"
        "Tab, Umschalt+Tab: den Rahmen zur n\x84" "chsten, zur vorigen Schaltfl\x84" "che\n"
        "Enter, Leertaste: die Schaltfl\x84" "che im Rahmen dr\x81" "cken\n"
        "Escape: den Rahmen ausblenden, das Vollbild verlassen\n"
        "F11: Vollbild an und aus (im Browser der Knopf Vollbild)\n"
        "F1, ?: diese Hilfe; eine Taste oder ein Klick schlie\xE1t sie\n"
        "Ziehen mit Maus, Finger oder Stift: den Gegenstand am Stamm entlang der Achse,\n"
        "seine Spitze nach oben oder unten, F oder F' f\x81r die Brennweite\n"
        "e, Ende: das Programm beenden",
        84, 13, "Help card: every key and what it does, how to drag, how to leave; one line per screen row. Keep the key names r, l, g, k, c, m, e, Tab, F1, F11, ? and the symbols F, F' as they are; name the buttons Vollbild and Ende as they are captioned in the language."},
    {"bench.noImageDistance", "b: kein Bild",
        20, 1, "Label of the image distance b when the object stands exactly in the focal point F: the rays leave the lens parallel and no image forms. Keep the symbol b."},
    {"bench.noImageHeight", "B: kein Bild",
        20, 1, "Label of the image height B when no image forms (the object in F). Keep the symbol B."},
    {"control.objectLeft", "Gegenstand nach links",
        0, 1, "Screen-reader name of the button that moves the object left, away from the lens."},
    {"control.objectRight", "Gegenstand nach rechts",
        0, 1, "Moves the object right, towards the lens."},
    {"control.sizeDown", "Gegenstand kleiner",
        0, 1, "Makes the object smaller."},
    {"control.sizeUp", "Gegenstand gr\x94\xE1" "er",
        0, 1, "Makes the object larger."},
    {"control.focalDown", "Brennweite kleiner",
        0, 1, "Shortens the focal length."},
    {"control.focalUp", "Brennweite gr\x94\xE1" "er",
        0, 1, "Lengthens the focal length."},
    {"control.end", "Ende",
        0, 1, "Ends the program.", "panel.end"},
    {"control.info", "Info",
        0, 1, "Shows the info card; also the name of the card's text section."},
    {"control.start", "Startposition",
        0, 1, "Puts the object back to its start position.", "panel.start"},
    {"control.magnifier", "Lupe",
        0, 1, "The magnifier mode, in which the object may stand inside the focal length and the lens shows an upright, enlarged, virtual image: the name of the page's toggle and of the Windows window menu's item. Use the school term for a magnifying glass."},
    {"value.objectDistance", "Gegenstandsweite g",
        0, 1, "Spoken before a value in mm: object distance, with its symbol g."},
    {"value.imageDistance", "Bildweite b",
        0, 1, "Image distance, with its symbol b."},
    {"value.objectHeight", "Gegenstandsgr\x94\xE1" "e G",
        0, 1, "Object height, with its symbol G."},
    {"value.imageHeight", "Bildgr\x94\xE1" "e B",
        0, 1, "Image height, with its symbol B."},
    {"value.focalLength", "Brennweite f",
        0, 1, "Focal length, with its symbol f."},
    {"value.noImage", "kein Bild",
        0, 1, "Spoken after the names of the image distance b and the image height B when the object stands in the focal point F and no image forms."},
    {"page.picture", "Optische Bank mit Sammellinse",
        0, 1, "Screen-reader name of the picture: an optical bench with a converging lens."},
    {"page.worksheet", "Arbeitsblatt",
        0, 1, "Name of the worksheet's text section."},
    {"scene.name", "Bildbeschreibung",
        0, 1, "Name of the text that describes in words what the picture shows."},
    {"scene.places", "Die Linse steht {lens} mm vom linken Rand der optischen Bank. Der Gegenstand, {G} mm hoch, steht {g} mm links von ihr, der Brennpunkt F {f} mm links und der Brennpunkt F' {f} mm rechts von ihr. Das Bild steht {b} mm rechts von der Linse.",
        0, 1, "The picture in words: where everything stands. Keep each name in braces as it is; the program puts a number of millimetres there: {lens} the lens from the bench's left end, {G} the object's height, {g} object distance, {f} focal length, {b} image distance. F and F' are the focal points."},
    {"scene.imageSmaller", "Das Bild ist reell, umgekehrt und um {d} mm kleiner als der Gegenstand: B {B} mm.",
        0, 1, "The image compared with the object; {d} the difference, {B} the image height, in millimetres."},
    {"scene.imageSame", "Das Bild ist reell, umgekehrt und genau so gro\xE1 wie der Gegenstand: B {B} mm.",
        0, 1, "The image exactly as large as the object; {B} the image height in millimetres."},
    {"scene.imageLarger", "Das Bild ist reell, umgekehrt und um {d} mm gr\x94\xE1" "er als der Gegenstand: B {B} mm.",
        0, 1, "The image compared with the object; {d} the difference, {B} the image height, in millimetres."},
    {"scene.rays", "Drei Strahlen gehen von der Spitze des Gegenstands aus. Der Mittelpunktstrahl geht durch die Mitte der Linse und l\x84uft geradeaus weiter. Der Brennpunktstrahl geht durch F und l\x84uft hinter der Linse parallel zur optischen Achse, {h} mm unter ihr. Der dritte Strahl trifft die Linse {t} mm \x81" "ber der Achse und wird zur Spitze des Bildes hin gebrochen. Alle drei treffen sich in der Spitze des Bildes.",
        0, 1, "The three rays from the object's tip: the central ray, the focal ray (through F, then parallel to the axis) and a third ray. {h} and {t} are millimetres below and above the axis."},
    {"scene.focalInside", "Der Brennpunktstrahl trifft die Linse innerhalb ihres Randes, der {rim} mm unter der Achse liegt: Er ist durchgehend gezeichnet.",
        0, 1, "The focal ray meets the lens itself, so it is drawn as a solid line; {rim} the lens's half height in millimetres."},
    {"scene.focalOutside", "Der Brennpunktstrahl trifft die Linsenebene au\xE1" "erhalb der Linse, unter ihrem Rand, der {rim} mm unter der Achse liegt: Hinter der Linse ist er deshalb strichpunktiert gezeichnet. So zeigt er, wie eine gr\x94\xE1" "ere Linse ihn brechen w\x81rde.",
        0, 1, "The focal ray passes below the lens's rim, so its part behind the lens is drawn dash-dotted; {rim} the lens's half height in millimetres."},
    {"scene.nowSmaller", "Das Bild ist jetzt kleiner als der Gegenstand.",
        0, 1, "Said when a change makes the image smaller than the object."},
    {"scene.nowSame", "Das Bild ist jetzt genau so gro\xE1 wie der Gegenstand.",
        0, 1, ""},
    {"scene.nowLarger", "Das Bild ist jetzt gr\x94\xE1" "er als der Gegenstand.",
        0, 1, ""},
    {"scene.nowDashed", "Der Brennpunktstrahl ist jetzt hinter der Linse strichpunktiert: Er trifft die Linsenebene au\xE1" "erhalb der Linse.",
        0, 1, "Said when the focal ray's part behind the lens turns dash-dotted."},
    {"scene.nowSolid", "Der Brennpunktstrahl ist jetzt wieder durchgehend: Er trifft die Linse.",
        0, 1, "Said when it turns solid again."},
    {"scene.placesNone", "Die Linse steht {lens} mm vom linken Rand der optischen Bank. Der Gegenstand, {G} mm hoch, steht {g} mm links von ihr, genau im Brennpunkt F; der Brennpunkt F' steht {f} mm rechts von ihr. Es entsteht kein Bild.",
        0, 1, "The picture in words when the object stands exactly in the focal point F, so that no image forms. Keep each name in braces; {lens} the lens from the bench's left end, {G} the object's height, {g} object distance, {f} focal length, in millimetres."},
    {"scene.raysNone", "Drei Strahlen gehen von der Spitze des Gegenstands aus. Der Mittelpunktstrahl geht durch die Mitte der Linse und l\x84uft geradeaus weiter. Der Strahl durch F l\x84uft parallel zur Linsenebene und trifft die Linse nicht. Der dritte Strahl trifft die Linse {t} mm \x81" "ber der Achse und l\x84uft hinter ihr parallel zum Mittelpunktstrahl weiter: Die Strahlen treffen sich nicht.",
        0, 1, "The rays when the object stands in F: behind the lens they run parallel and never meet. {t} millimetres above the axis."},
    {"scene.placesVirtual", "Die Linse steht {lens} mm vom linken Rand der optischen Bank. Der Gegenstand, {G} mm hoch, steht {g} mm links von ihr, innerhalb der Brennweite: Der Brennpunkt F steht {f} mm links und der Brennpunkt F' {f} mm rechts von ihr. Das Bild steht {b} mm links von der Linse, auf der Seite des Gegenstands.",
        0, 1, "The picture in words when the object stands inside the focal length (the magnifying glass). Keep each name in braces; {b} is the image distance in millimetres, counted to the left of the lens."},
    {"scene.imageVirtual", "Das Bild ist virtuell, aufrecht und um {d} mm gr\x94\xE1" "er als der Gegenstand: B {B} mm. Es ist heller gezeichnet; kein Schirm f\x84ngt es auf, man sieht es durch die Linse wie durch eine Lupe.",
        0, 1, "The virtual image: upright, enlarged, drawn in lighter colours; it is seen through the lens, as through a magnifying glass. {d} the difference, {B} the image height, in millimetres."},
    {"scene.raysVirtual", "Drei Strahlen gehen von der Spitze des Gegenstands aus. Der Mittelpunktstrahl geht durch die Mitte der Linse und l\x84uft geradeaus weiter. Der Brennpunktstrahl kommt aus der Richtung von F und l\x84uft hinter der Linse parallel zur optischen Achse, {h} mm \x81" "ber ihr. Der dritte Strahl trifft die Linse {t} mm \x81" "ber der Achse. Hinter der Linse laufen die drei Strahlen auseinander; ihre Verl\x84ngerungen nach r\x81" "ckw\x84rts sind gestrichelt gezeichnet und treffen sich in der Spitze des Bildes.",
        0, 1, "The rays for a virtual image: they spread out behind the lens, and their dashed backward extensions meet in the image's tip. {h} and {t} millimetres above the axis."},
    {"scene.focalInsideAbove", "Der Brennpunktstrahl trifft die Linse innerhalb ihres Randes, der {rim} mm \x81" "ber der Achse liegt: Er ist durchgehend gezeichnet.",
        0, 1, "As scene.focalInside, for the focal ray meeting the lens above the axis; {rim} the lens's half height in millimetres."},
    {"scene.focalOutsideAbove", "Der Brennpunktstrahl trifft die Linsenebene au\xE1" "erhalb der Linse, \x81" "ber ihrem Rand, der {rim} mm \x81" "ber der Achse liegt: Hinter der Linse ist er deshalb strichpunktiert gezeichnet. So zeigt er, wie eine gr\x94\xE1" "ere Linse ihn brechen w\x81rde.",
        0, 1, "As scene.focalOutside, for the focal ray passing above the lens's rim."},
    {"scene.nowNone", "Der Gegenstand steht jetzt im Brennpunkt F: Es entsteht kein Bild.",
        0, 1, "Said when the object comes to stand exactly in the focal point."},
    {"scene.nowVirtual", "Der Gegenstand steht jetzt innerhalb der Brennweite: Das Bild ist virtuell, aufrecht und vergr\x94\xE1" "ert.",
        0, 1, "Said when the object moves inside the focal length."},
    {"scene.nowReal", "Das Bild ist jetzt wieder reell und umgekehrt.",
        0, 1, "Said when the object leaves the focal length again and the image is real."},
    {"refused.objectLeft", "Der Gegenstand kann nicht weiter nach links.",
        0, 1, "Said when a button is pressed at its limit."},
    {"refused.objectRight", "Der Gegenstand kann nicht n\x84her an die Linse.",
        0, 1, ""},
    {"refused.sizeDown", "Der Gegenstand kann nicht kleiner werden.",
        0, 1, ""},
    {"refused.sizeUp", "Der Gegenstand kann nicht gr\x94\xE1" "er werden.",
        0, 1, ""},
    {"refused.start", "Der Gegenstand steht schon in der Startposition.",
        0, 1, ""},
    {"refused.focalDown", "Die Brennweite kann nicht kleiner werden.",
        0, 1, ""},
    {"refused.focalUp", "Die Brennweite kann nicht gr\x94\xE1" "er werden.",
        0, 1, ""},
    {"refused.keyRight", "Die Taste r schiebt den Gegenstand nur n\x84her an die Linse, solange die Gegenstandsweite gr\x94\xE1" "er als die dreifache Brennweite ist.",
        0, 1, "Said when the key r is pressed but does nothing: it moves the object towards the lens only while the object distance is more than three times the focal length."},
    {"page.fullscreen", "Vollbild",
        0, 1, "Browser page: the control that fills the screen."},
    {"page.fullscreenLeave", "Vollbild beenden",
        0, 1, ""},
    {"page.language", "Sprache",
        0, 1, "The language menu's name."},
    {"page.contrast", "Kontrast",
        0, 1, "The page's toggle beside the language menu: the contrast mode (thick, dark rays and labels) on and off."},
    {"page.help", "Hilfe (F1)",
        0, 1, "Browser page: the control beside the language menu that shows the help card with the keys, as the key F1 does."},
    {"page.ended", "Programm beendet",
        0, 1, "Shown in the browser after Ende."},
    {"page.restart", "Neu starten",
        0, 1, ""},
    {"failure.title", "optikbank kann nicht starten",
        0, 1, "Browser page: the program cannot start. optikbank is the program's name."},
    {"failure.reload", "Neu laden",
        0, 1, ""},
    {"failure.noWasm", "Dieser Browser f\x81hrt kein WebAssembly aus: es fehlt ihm, oder eine Einstellung (z. B. eine Richtlinie der Schule) hat es abgeschaltet. Bitte einen aktuellen Browser verwenden oder die IT-Betreuung bitten, WebAssembly f\x81r diese Seite zu erlauben.",
        0, 1, ""},
    {"failure.policy", "Eine Sicherheitsrichtlinie (des Browsers, der Schule oder der Lernplattform) verbietet dieser Seite, das Programm (WebAssembly) auszuf\x81hren. Bitte die IT-Betreuung bitten, WebAssembly f\x81r diese Seite zu erlauben, oder die Datei optikbank.html direkt \x94" "ffnen.",
        0, 1, ""},
    {"failure.unreachable", "Die Programmdatei optikbank.wasm fehlt auf dem Server oder ist nicht erreichbar. Bitte den ganzen Ordner site/ noch einmal auf den Server kopieren oder die Datei optikbank.html verwenden.",
        0, 1, ""},
    {"failure.damaged", "Die Programmdatei ist besch\x84" "digt (unvollst\x84ndig kopiert oder ver\x84ndert). Bitte die Dateien von optikbank noch einmal kopieren oder neu herunterladen.",
        0, 1, ""},
    {"failure.other", "Beim Start ist ein Fehler aufgetreten. Bitte die Seite neu laden; hilft das nicht, die Dateien von optikbank noch einmal kopieren.",
        0, 1, ""},
    {"failure.noScript", "Die Programmdatei optikbank.js fehlt auf dem Server oder ist besch\x84" "digt. Bitte den ganzen Ordner site/ noch einmal auf den Server kopieren oder die Datei optikbank.html verwenden.",
        0, 1, ""},
    {"failure.pageDamaged", "Die Datei optikbank.html ist unvollst\x84ndig oder besch\x84" "digt. Bitte sie noch einmal kopieren oder neu herunterladen.",
        0, 1, ""},
    {"failure.sandboxed", "Diese Seite l\x84uft in einem abgeschirmten Rahmen (iframe mit sandbox, ohne allow-same-origin) und kann ihre Programmdatei nicht laden. Bitte den ganzen Ordner site/ noch einmal auf den Server kopieren, die Seite mit sandbox=\"allow-scripts allow-same-origin\" einbetten oder die Datei optikbank.html verwenden.",
        0, 1, "Browser page in a frame of a learning platform that may load only scripts. iframe, sandbox, allow-same-origin and allow-scripts are names of HTML and stay as they are."},
    {"page.description", "Bildentstehung an einer Sammellinse: eine Simulation f\x81r den Physikunterricht",
        0, 1, "The page's and the desktop entry's description."},
    {"page.loading", "optikbank wird geladen ...",
        0, 1, "Browser page: shown until the program's first picture. optikbank is the program's name; the page writes the three dots as one character (U+2026)."},
    {"desktop.name", "Optikbank",
        0, 1, "Desktop menus and software centres: the program's name as a menu shows it."},
    {"desktop.genericName", "Simulation einer Sammellinse",
        0, 1, "Desktop menus: what kind of program it is."},
    {"desktop.comment", "Bildentstehung an einer Sammellinse: Gegenstand verschieben, Bild beobachten",
        0, 1, "Desktop menus: a tooltip."},
    {"desktop.keywords", "Optik;Linse;Sammellinse;Bild;Brennweite;Physik;",
        0, 1, "Desktop search words, each ended by a semicolon; keep the semicolons."},
    {"appstream.summary", "Bildentstehung an einer Sammellinse beobachten",
        0, 1, "Software centres: one short line."},
    {"appstream.about", "Eine Simulation zur Bildentstehung an einer d\x81nnen Sammellinse f\x81r den Physikunterricht. Eine optische Bank zeigt die Linse, einen kleinen Baum als Gegenstand und das reelle, umgekehrte Bild, das die Linse erzeugt, konstruiert mit drei ausgezeichneten Strahlen. Ma\xE1linien geben Gegenstandsweite, Bildweite, Brennweite, Gegenstandsgr\x94\xE1" "e und Bildgr\x94\xE1" "e in Millimetern an.",
        0, 1, "Software centres: the first paragraph of the description."},
    {"appstream.use", "Die Sch\x81lerinnen und Sch\x81ler verschieben den Gegenstand, \x84ndern seine Gr\x94\xE1" "e und die Brennweite mit den Kn\x94pfen des Bedienfelds oder mit einzelnen Tasten und lesen ab, wie sich das Bild \x84ndert. Unter dem Bedienfeld stehen zwei Arbeitsauftr\x84ge. Das Programm braucht kein Netzwerk und merkt sich nur die gew\x84hlte Sprache.",
        0, 1, "Software centres: the second paragraph of the description."},
    // clang-format on
}};

// Gives a reference into the constant table, so nothing is copied and the row can be held for the
// rest of the run. The row has what the catalogues lack: the German text, which both lookups fall
// back on, and the cell budget, by which shownText tells picture texts from the others.
const PhraseSource& phraseSource(Phrase phrase)
{
    // The phrase's value is the row number; nothing compares it with the key written in the row,
    // and operator[] promises no range check. A row put in at another place than its phrase's
    // therefore shifts the rows behind it, and those phrases would give a neighbour's text. A row
    // left out still compiles, as an aggregate may have fewer initialisers than elements, and
    // leaves the last element with default values.
    return phraseSources[static_cast<std::size_t>(phrase)];
}

namespace {

// The catalogue's entry, or none where the language is German or the entry is untranslated:
// an untranslated text shows in German, as gettext does.
std::optional<Translation> translation(Phrase phrase, Language language)
{
    // This test has to come before the lookup. The catalogues have no German row, and German is
    // value 0, so 0 - 1 in std::size_t would wrap round to the type's greatest value and index far
    // outside the table. The none returned here sends both callers to the German source.
    if (language == Language::de) return std::nullopt;
    // The row is the language's value less one because German is left out: en, value 1, reads row
    // 0; tr, value 2, row 1; fa, value 7, row 6, the last of seven. Within the row the phrase's
    // value picks the entry, the same number that phraseSource uses. A new language thus needs its
    // enum value, its row in languages and its catalogue at matching places, with languageCount
    // raised to suit.
    const CatalogueEntry& entry =
        catalogues[static_cast<std::size_t>(language) - 1][static_cast<std::size_t>(phrase)];
    // Only the spoken length decides whether an entry counts as translated; a shown form without a
    // spoken one is passed over as well. So shownText and spokenText fall back to German together
    // for the same phrase and language. The fallback goes phrase by phrase: with tr chosen, one
    // empty entry gives German for that text while translated ones stay Turkish, and
    // currentLanguage still answers tr.
    if (entry.spokenLength == 0) return std::nullopt;
    // The two views made here point into the catalogue's text arrays, which last as long as the
    // program, so they may outlive the optional that carries them. Their lengths bound them: a
    // text starts at an offset in one long array, and no closing zero should be counted on after
    // it. The shown view may still be empty, which for a picture text means that it stands as it
    // is spoken; shownText deals with that.
    return translationOf(entry);
}

}  // namespace

// Fills at most one of the result's two parts: the first with German code page 437 bytes, the
// second with the code points of a translation. Drawing code has to be ready for both, since even
// with another language chosen an untranslated phrase comes back in the first part. The cases are
// tried in order: German source, ready-made shown form or no budget in the picture, and last the
// spoken form turned into code points. The result owns no decoded text; that stays in the static
// table below.
ShownText shownText(Phrase phrase, Language language)
{
    // Kept in a local because the steps below may need both of its forms, the shown one to return
    // and the spoken one to decode. None stands for German and for a missing translation alike.
    // Once the next line is passed, the language is therefore not German and the spoken form has
    // at least one byte; the indexing and the decoding further down rely on this.
    const auto entry = translation(phrase, language);
    // The German text goes out as it stands in the table: panel.end in German gives "Ende" in the
    // first part and no code points in the second. The bytes are code page 437, not UTF-8, so ä is
    // the single byte 0x84 and must be read as such. The cell budget is not looked at on this
    // path, so a German phrase with 0 cells gives its text too.
    if (!entry) return {phraseSource(phrase).german, {}};
    // Two cases share this return. A shown form made at build time is taken as it is, because its
    // code points already stand in screen order; decoding the spoken form instead would give
    // reading order, which differs for right-to-left text such as ar and fa. A phrase with 0
    // cells, such as page.loading, is not decoded at all: if its translation has no shown form,
    // both parts come back empty, and its wording has to be fetched with spokenText.
    if (!entry->shown.empty() || phraseSource(phrase).cells == 0) return {{}, entry->shown};
    // Decoded once per text and kept for the run: callers hold views of it.
    static std::array<std::array<std::u16string, phraseCount>, languageCount - 1> decoded;
    // The same subtraction as in translation, and within range for the same reason: German has
    // returned by now. It must stay a reference, as the assignment below has to fill the table and
    // not a copy that ends with the call. With a string for each pair of language and phrase,
    // decoding a text in pl leaves views of the same phrase in tr untouched.
    std::u16string& codePoints =
        decoded[static_cast<std::size_t>(language) - 1][static_cast<std::size_t>(phrase)];
    // An empty string marks a text not decoded yet. That holds as long as a spoken form, which has
    // at least one byte here, decodes to at least one code point; otherwise the work would merely
    // be done again at each call. The string is filled before the first view of it leaves the
    // function, and later calls leave it alone. Assigning to it again or clearing it would
    // invalidate views already handed out, even if the new text were the same.
    if (codePoints.empty()) codePoints = codePointsOf(entry->spoken);
    // What goes out refers to the string in the static table, not to a local one. The table is an
    // array of fixed size, so its strings never move. In a container that moves its elements as it
    // grows, views could dangle, above all those of short texts, whose characters common libraries
    // keep inside the string object itself.
    return {{}, codePoints};
}

// Gives UTF-8 in reading order, as a string the caller owns, so unlike shownText it leaves no
// lifetime to watch but makes a new string at each call. It looks at neither the shown form nor
// the cell budget and so has wording for phrases with 0 cells too, such as control.sizeUp. Names
// in braces come out unchanged: scene.imageSame still contains {B}, and putting the number there
// is the caller's part.
std::string spokenText(Phrase phrase, Language language)
{
    // The optional lives only as long as this if statement; the string copies the bytes its view
    // points to. A catalogue's spoken form is UTF-8 already and must not take the German path
    // below: read as code page 437, the two bytes of ü, 0xC3 and 0xBC, would count as two separate
    // characters.
    if (const auto entry = translation(phrase, language)) return std::string(entry->spoken);
    // Reached for German and for untranslated phrases. The source bytes cannot go out as they are:
    // in control.sizeUp the word größer is six bytes, with 0x94 for ö and 0xE1 for ß, while UTF-8
    // needs two bytes for each of these letters and so eight in all. Left unconverted, 0x94 would
    // be a continuation byte without a lead byte, and the string would not be valid UTF-8.
    return utf8FromCp437(phraseSource(phrase).german);
}

// Asks for the chosen language afresh at each call and remembers nothing of it. A text fetched
// before chooseLanguage stays in the earlier language, German if nothing had been chosen, so a
// caller that keeps results would have to fetch them again after a change.
ShownText shownText(Phrase phrase) { return shownText(phrase, currentLanguage()); }

// Passing the language on selects the overload with two parameters, so this does not call itself.
// Both short forms read the same choice, which keeps the drawn and the spoken wording of a phrase
// in one language. Where a text is wanted in a certain language whatever the choice, the
// two-parameter form gives it and leaves the choice as it is.
std::string spokenText(Phrase phrase) { return spokenText(phrase, currentLanguage()); }
