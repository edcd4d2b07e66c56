<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Usage : kelvor-binary-clock [--terminal [--zoom N]] [--xdg-settings | --settings FICHIER]
Affiche l&apos;heure en binaire ou en hexadécimal sur un afficheur à matrice de points ; un clic droit ouvre
son menu.
Les choix sont gardés dans options.ini, dans le dossier d&apos;où l&apos;horloge est lancée, sauf si une option
ci-dessous désigne un autre endroit.

  --terminal          affiche l&apos;horloge dans ce terminal plutôt que dans une fenêtre (touches : n heure
                      numérique, 2 format 24 heures, b binaire, h hexadécimal, a à propos, x, q ou Échap
                      quitter)
  --zoom N            avec --terminal : dessine chaque point N fois en largeur et en hauteur (1 à 16)
                      au lieu de la plus grande taille qui tient dans le terminal
  --xdg-settings      garde les choix dans $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini, ou dans
                      ~/.config/kelvor-binary-clock/options.ini (ainsi la lance l&apos;entrée de bureau)
  --settings FICHIER  garde les choix dans FICHIER
  --help              affiche cette aide et quitte
  --version           affiche la version et quitte
</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>cannot open a window on the display.</source>
        <translation>impossible d&apos;ouvrir une fenêtre sur l&apos;écran.</translation>
    </message>
    <message>
        <source>%1 needs a file name (try --help)</source>
        <translation>%1 demande un nom de fichier (voir --help)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; (try --help)</source>
        <translation>option inconnue « %1 » (voir --help)</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos; (try --help)</source>
        <translation>argument inattendu « %1 » (voir --help)</translation>
    </message>
    <message>
        <source>no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation>aucun écran où afficher l&apos;horloge (DISPLAY et WAYLAND_DISPLAY ne sont pas définies).</translation>
    </message>
    <message>
        <source>no home folder to keep the settings in (HOME is not set).</source>
        <translation>aucun dossier personnel où garder les réglages (HOME n&apos;est pas défini).</translation>
    </message>
    <message>
        <source>Kelvor Binary Clock</source>
        <translation>Kelvor Binary Clock</translation>
    </message>
    <message>
        <source>%1 needs a number (try --help)</source>
        <translation>%1 demande un nombre (voir --help)</translation>
    </message>
    <message>
        <source>invalid zoom &apos;%1&apos;: expected a whole number from 1 to %2 (try --help)</source>
        <translation>zoom « %1 » invalide : un nombre entier de 1 à %2 est attendu (voir --help)</translation>
    </message>
    <message>
        <source>%1 goes with --terminal (try --help)</source>
        <translation>%1 ne va qu&apos;avec --terminal (voir --help)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Kelvor Binary Clock v%1</translation>
    </message>
    <message>
        <source>Home Page :</source>
        <translation>Site web :</translation>
    </message>
    <message>
        <source>E-Mail :</source>
        <translation>E-mail :</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Ok !</source>
        <translation>OK !</translation>
    </message>
</context>
<context>
    <name>TerminalClock</name>
    <message>
        <source>Always On Top has no meaning in a terminal.</source>
        <translation>« Toujours au premier plan » n&apos;a pas de sens dans un terminal.</translation>
    </message>
    <message>
        <source>Press a key to return to the clock.</source>
        <translation>Appuyez sur une touche pour revenir à l&apos;horloge.</translation>
    </message>
    <message>
        <source>Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4.</source>
        <translation>Terminal trop petit pour l&apos;horloge : il faut %1 sur %2, celui-ci fait %3 sur %4.</translation>
    </message>
    <message>
        <source>Too small: needs %1x%2.</source>
        <translation>Trop petit : il faut %1x%2.</translation>
    </message>
    <message>
        <source>Too small.</source>
        <translation>Trop petit.</translation>
    </message>
    <message>
        <source>--terminal needs a terminal for its input and output.</source>
        <translation>--terminal a besoin d&apos;un terminal pour son entrée et sa sortie.</translation>
    </message>
    <message>
        <source>this terminal (TERM=%1) cannot move its cursor; the terminal clock needs one that can.</source>
        <translation>ce terminal (TERM=%1) ne peut pas déplacer son curseur ; l&apos;horloge en terminal en demande un qui le peut.</translation>
    </message>
</context>
<context>
    <name>Tfrm_main</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Kelvor Binary Clock v%1</translation>
    </message>
    <message>
        <source>Always On &amp;Top</source>
        <translation>Toujours au &amp;premier plan</translation>
    </message>
    <message>
        <source>Show &amp;Numeric Time</source>
        <translation>Afficher l&apos;heure &amp;numérique</translation>
    </message>
    <message>
        <source>&amp;24-Hour Format</source>
        <translation>Format &amp;24 heures</translation>
    </message>
    <message>
        <source>&amp;Binary Form</source>
        <translation>Forme &amp;binaire</translation>
    </message>
    <message>
        <source>&amp;Hexadecimal Form</source>
        <translation>Forme &amp;hexadécimale</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À pr&amp;opos...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others; Always On Top is unavailable.</source>
        <translation>ce bureau ne garde aucune fenêtre au-dessus des autres ; « Toujours au premier plan » n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others, nor let a program place its window; Always On Top is unavailable and the clock is not centred.</source>
        <translation>ce bureau ne garde aucune fenêtre au-dessus des autres et ne laisse aucun programme placer sa fenêtre ; « Toujours au premier plan » n&apos;est pas disponible et l&apos;horloge n&apos;est pas centrée.</translation>
    </message>
</context>
</TS>
