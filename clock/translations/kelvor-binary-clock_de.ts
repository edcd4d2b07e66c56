<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Help</name>
    <message>
        <source>Usage: kelvor-binary-clock [--terminal [--zoom N]] [--xdg-settings | --settings FILE]
Shows the time of day in binary or hexadecimal on a dot-matrix panel; right-click it for its menu.
The choices are kept in options.ini in the directory the clock is started from, unless an option
below names another place.

  --terminal       show the clock in this terminal instead of a window (keys: n numeric time,
                   2 24-hour form, b binary form, h hexadecimal form, a about, x or q or Escape exit)
  --zoom N         with --terminal: draw every dot N times across and down (1 to 16) instead of
                   the largest size that fits the terminal
  --xdg-settings   keep the choices in $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini, or in
                   ~/.config/kelvor-binary-clock/options.ini (as the desktop entry starts the clock)
  --settings FILE  keep the choices in FILE
  --help           show this help and exit
  --version        show the version and exit
</source>
        <translation>Aufruf: kelvor-binary-clock [--terminal [--zoom N]] [--xdg-settings | --settings DATEI]
Zeigt die Uhrzeit binär oder hexadezimal auf einer Punktmatrix-Anzeige; ein Rechtsklick öffnet ihr Menü.
Die Einstellungen liegen in options.ini in dem Verzeichnis, in dem die Uhr gestartet wird, wenn keine
der Optionen unten einen anderen Ort nennt.

  --terminal        zeigt die Uhr in diesem Terminal statt in einem Fenster (Tasten: n Uhrzeit in
                    Ziffern, 2 24-Stunden-Format, b binär, h hexadezimal, a Info, x, q oder Escape Ende)
  --zoom N          mit --terminal: zeichnet jeden Punkt N-mal in Breite und Höhe (1 bis 16) statt
                    in der größten Größe, die ins Terminal passt
  --xdg-settings    legt die Einstellungen in $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini ab, sonst
                    in ~/.config/kelvor-binary-clock/options.ini (so startet der Desktop-Eintrag die Uhr)
  --settings DATEI  legt die Einstellungen in DATEI ab
  --help            zeigt diese Hilfe und endet
  --version         zeigt die Version und endet
</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>cannot open a window on the display.</source>
        <translation>kann auf dem Bildschirm kein Fenster öffnen.</translation>
    </message>
    <message>
        <source>%1 needs a file name (try --help)</source>
        <translation>%1 braucht einen Dateinamen (siehe --help)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; (try --help)</source>
        <translation>unbekannte Option „%1“ (siehe --help)</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos; (try --help)</source>
        <translation>unerwartetes Argument „%1“ (siehe --help)</translation>
    </message>
    <message>
        <source>no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation>kein Bildschirm, auf dem die Uhr erscheinen kann (DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt).</translation>
    </message>
    <message>
        <source>no home folder to keep the settings in (HOME is not set).</source>
        <translation>kein Home-Verzeichnis für die Einstellungen (HOME ist nicht gesetzt).</translation>
    </message>
    <message>
        <source>Kelvor Binary Clock</source>
        <translation>Kelvor Binäruhr</translation>
    </message>
    <message>
        <source>%1 needs a number (try --help)</source>
        <translation>%1 braucht eine Zahl (siehe --help)</translation>
    </message>
    <message>
        <source>invalid zoom &apos;%1&apos;: expected a whole number from 1 to %2 (try --help)</source>
        <translation>ungültiger Zoom „%1“: erwartet wird eine ganze Zahl von 1 bis %2 (siehe --help)</translation>
    </message>
    <message>
        <source>%1 goes with --terminal (try --help)</source>
        <translation>%1 gilt nur mit --terminal (siehe --help)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Kelvor Binäruhr v%1</translation>
    </message>
    <message>
        <source>Home Page :</source>
        <translation>Webseite :</translation>
    </message>
    <message>
        <source>E-Mail :</source>
        <translation>E-Mail :</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Ok !</source>
        <translation>OK!</translation>
    </message>
</context>
<context>
    <name>TerminalClock</name>
    <message>
        <source>Always On Top has no meaning in a terminal.</source>
        <translation>„Immer im Vordergrund“ hat in einem Terminal keine Bedeutung.</translation>
    </message>
    <message>
        <source>Press a key to return to the clock.</source>
        <translation>Eine Taste drücken, um zur Uhr zurückzukehren.</translation>
    </message>
    <message>
        <source>Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4.</source>
        <translation>Terminal zu klein für die Uhr: sie braucht %1 mal %2, dieses hat %3 mal %4.</translation>
    </message>
    <message>
        <source>Too small: needs %1x%2.</source>
        <translation>Zu klein: braucht %1x%2.</translation>
    </message>
    <message>
        <source>Too small.</source>
        <translation>Zu klein.</translation>
    </message>
    <message>
        <source>--terminal needs a terminal for its input and output.</source>
        <translation>--terminal braucht ein Terminal für Ein- und Ausgabe.</translation>
    </message>
    <message>
        <source>this terminal (TERM=%1) cannot move its cursor; the terminal clock needs one that can.</source>
        <translation>dieses Terminal (TERM=%1) kann seinen Cursor nicht bewegen; die Terminal-Uhr braucht eines, das es kann.</translation>
    </message>
</context>
<context>
    <name>Tfrm_main</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Kelvor Binäruhr v%1</translation>
    </message>
    <message>
        <source>Always On &amp;Top</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Show &amp;Numeric Time</source>
        <translation>&amp;Numerische Uhrzeit anzeigen</translation>
    </message>
    <message>
        <source>&amp;24-Hour Format</source>
        <translation>&amp;24-Stunden-Format</translation>
    </message>
    <message>
        <source>&amp;Binary Form</source>
        <translation>&amp;Binärdarstellung</translation>
    </message>
    <message>
        <source>&amp;Hexadecimal Form</source>
        <translation>&amp;Hexadezimaldarstellung</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others; Always On Top is unavailable.</source>
        <translation>dieser Desktop hält kein Fenster über den anderen; „Immer im Vordergrund“ ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others, nor let a program place its window; Always On Top is unavailable and the clock is not centred.</source>
        <translation>dieser Desktop hält kein Fenster über den anderen und lässt kein Programm sein Fenster platzieren; „Immer im Vordergrund“ ist nicht verfügbar, und die Uhr wird nicht zentriert.</translation>
    </message>
</context>
</TS>
