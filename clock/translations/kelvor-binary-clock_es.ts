<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation>Uso: kelvor-binary-clock [--terminal [--zoom N]] [--xdg-settings | --settings ARCHIVO]
Muestra la hora en binario o hexadecimal en un panel de matriz de puntos; haga clic derecho para ver su
menú.
Las opciones se guardan en options.ini, en el directorio desde el que se inicia el reloj, salvo que una
de las opciones siguientes indique otro lugar.

  --terminal          muestra el reloj en este terminal en lugar de una ventana (teclas: n hora
                      numérica, 2 formato de 24 horas, b binario, h hexadecimal, a acerca de, x, q o
                      Escape salir)
  --zoom N            con --terminal: dibuja cada punto N veces a lo ancho y a lo alto (de 1 a 16) en
                      lugar del mayor tamaño que cabe en el terminal
  --xdg-settings      guarda las opciones en $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini, o en
                      ~/.config/kelvor-binary-clock/options.ini (así lo inicia la entrada de escritorio)
  --settings ARCHIVO  guarda las opciones en ARCHIVO
  --help              muestra esta ayuda y sale
  --version           muestra la versión y sale
</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>cannot open a window on the display.</source>
        <translation>no se puede abrir una ventana en la pantalla.</translation>
    </message>
    <message>
        <source>%1 needs a file name (try --help)</source>
        <translation>%1 necesita un nombre de archivo (pruebe --help)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; (try --help)</source>
        <translation>opción desconocida «%1» (pruebe --help)</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos; (try --help)</source>
        <translation>argumento inesperado «%1» (pruebe --help)</translation>
    </message>
    <message>
        <source>no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation>no hay pantalla donde mostrar el reloj (DISPLAY y WAYLAND_DISPLAY no están definidas).</translation>
    </message>
    <message>
        <source>no home folder to keep the settings in (HOME is not set).</source>
        <translation>no hay carpeta personal donde guardar los ajustes (HOME no está definida).</translation>
    </message>
    <message>
        <source>Kelvor Binary Clock</source>
        <translation>Reloj binario Kelvor</translation>
    </message>
    <message>
        <source>%1 needs a number (try --help)</source>
        <translation>%1 necesita un número (pruebe --help)</translation>
    </message>
    <message>
        <source>invalid zoom &apos;%1&apos;: expected a whole number from 1 to %2 (try --help)</source>
        <translation>zoom «%1» no válido: se espera un número entero de 1 a %2 (pruebe --help)</translation>
    </message>
    <message>
        <source>%1 goes with --terminal (try --help)</source>
        <translation>%1 solo va con --terminal (pruebe --help)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>No se puede escribir en %1</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Reloj binario Kelvor v%1</translation>
    </message>
    <message>
        <source>Home Page :</source>
        <translation>Página web :</translation>
    </message>
    <message>
        <source>E-Mail :</source>
        <translation>Correo :</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Ok !</source>
        <translation>¡OK!</translation>
    </message>
</context>
<context>
    <name>TerminalClock</name>
    <message>
        <source>Always On Top has no meaning in a terminal.</source>
        <translation>«Siempre visible» no tiene sentido en un terminal.</translation>
    </message>
    <message>
        <source>Press a key to return to the clock.</source>
        <translation>Pulse una tecla para volver al reloj.</translation>
    </message>
    <message>
        <source>Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4.</source>
        <translation>Terminal demasiado pequeño para el reloj: necesita %1 por %2, este tiene %3 por %4.</translation>
    </message>
    <message>
        <source>Too small: needs %1x%2.</source>
        <translation>Demasiado pequeño: necesita %1x%2.</translation>
    </message>
    <message>
        <source>Too small.</source>
        <translation>Demasiado pequeño.</translation>
    </message>
    <message>
        <source>--terminal needs a terminal for its input and output.</source>
        <translation>--terminal necesita un terminal para su entrada y su salida.</translation>
    </message>
    <message>
        <source>this terminal (TERM=%1) cannot move its cursor; the terminal clock needs one that can.</source>
        <translation>este terminal (TERM=%1) no puede mover su cursor; el reloj de terminal necesita uno que pueda.</translation>
    </message>
</context>
<context>
    <name>Tfrm_main</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Reloj binario Kelvor v%1</translation>
    </message>
    <message>
        <source>Always On &amp;Top</source>
        <translation>Siempre &amp;visible</translation>
    </message>
    <message>
        <source>Show &amp;Numeric Time</source>
        <translation>Mostrar hora &amp;numérica</translation>
    </message>
    <message>
        <source>&amp;24-Hour Format</source>
        <translation>Formato de &amp;24 horas</translation>
    </message>
    <message>
        <source>&amp;Binary Form</source>
        <translation>Forma &amp;binaria</translation>
    </message>
    <message>
        <source>&amp;Hexadecimal Form</source>
        <translation>Forma &amp;hexadecimal</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Acerca de...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others; Always On Top is unavailable.</source>
        <translation>este escritorio no mantiene ninguna ventana por encima de las demás; «Siempre visible» no está disponible.</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others, nor let a program place its window; Always On Top is unavailable and the clock is not centred.</source>
        <translation>este escritorio no mantiene ninguna ventana por encima de las demás ni deja que un programa coloque su ventana; «Siempre visible» no está disponible y el reloj no se centra.</translation>
    </message>
</context>
</TS>
