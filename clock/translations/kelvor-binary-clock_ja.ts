<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Help</name>
    <message>
        <source>Usage: kelvor-binary-clock [--terminal] [--xdg-settings | --settings FILE]
Shows the time of day in binary or hexadecimal on a dot-matrix panel; right-click it for its menu.
The choices are kept in options.ini in the directory the clock is started from, unless an option
below names another place.

  --terminal       show the clock in this terminal instead of a window (keys: n numeric time,
                   2 24-hour form, b binary form, h hexadecimal form, a about, x or q or Escape exit)
  --xdg-settings   keep the choices in $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini, or in
                   ~/.config/kelvor-binary-clock/options.ini (as the desktop entry starts the clock)
  --settings FILE  keep the choices in FILE
  --help           show this help and exit
  --version        show the version and exit
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>cannot open a window on the display.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a file name (try --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; (try --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos; (try --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no home folder to keep the settings in (HOME is not set).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Page :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-Mail :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalClock</name>
    <message>
        <source>Always On Top has no meaning in a terminal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press a key to return to the clock.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too small: needs %1x%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too small.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--terminal needs a terminal for its input and output.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tfrm_main</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always On &amp;Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Numeric Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;24-Hour Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Binary Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hexadecimal Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
