<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
        <translation>使い方: kelvor-binary-clock [--terminal [--zoom N]] [--xdg-settings | --settings ファイル]
ドットマトリクス表示に時刻を2進数または16進数で表示します。右クリックでメニューを開きます。
設定は、下のオプションで別の場所を指定しない限り、時計を起動したディレクトリの options.ini
に保存されます。

  --terminal           ウィンドウではなくこの端末に時計を表示します (キー: n 数字の時刻、
                       2 24時間表示、b 2進数表示、h 16進数表示、a バージョン情報、
                       x・q・Escape 終了)
  --zoom N             --terminal と併用: 各ドットを縦横 N 倍で描きます (1～16)。指定しなければ
                       端末に収まる最大の大きさで描きます
  --xdg-settings       設定を $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini に保存します
                       (未設定なら ~/.config/kelvor-binary-clock/options.ini。デスクトップ
                       項目はこの形で時計を起動します)
  --settings ファイル  設定をファイルに保存します
  --help               このヘルプを表示して終了します
  --version            バージョンを表示して終了します
</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>cannot open a window on the display.</source>
        <translation>ディスプレイにウィンドウを開けません。</translation>
    </message>
    <message>
        <source>%1 needs a file name (try --help)</source>
        <translation>%1 にはファイル名が必要です (--help を参照)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; (try --help)</source>
        <translation>不明なオプション「%1」です (--help を参照)</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos; (try --help)</source>
        <translation>予期しない引数「%1」です (--help を参照)</translation>
    </message>
    <message>
        <source>no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set).</source>
        <translation>時計を表示するディスプレイがありません (DISPLAY も WAYLAND_DISPLAY も設定されていません)。</translation>
    </message>
    <message>
        <source>no home folder to keep the settings in (HOME is not set).</source>
        <translation>設定を保存するホームフォルダがありません (HOME が設定されていません)。</translation>
    </message>
    <message>
        <source>Kelvor Binary Clock</source>
        <translation>Kelvor バイナリ時計</translation>
    </message>
    <message>
        <source>%1 needs a number (try --help)</source>
        <translation>%1 には数値が必要です (--help を参照)</translation>
    </message>
    <message>
        <source>invalid zoom &apos;%1&apos;: expected a whole number from 1 to %2 (try --help)</source>
        <translation>ズーム「%1」は無効です: 1～%2 の整数を指定してください (--help を参照)</translation>
    </message>
    <message>
        <source>%1 goes with --terminal (try --help)</source>
        <translation>%1 は --terminal と一緒に指定します (--help を参照)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>%1 に書き込めません</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Kelvor バイナリ時計 v%1</translation>
    </message>
    <message>
        <source>Home Page :</source>
        <translation>ホームページ :</translation>
    </message>
    <message>
        <source>E-Mail :</source>
        <translation>メール :</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Ok !</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TerminalClock</name>
    <message>
        <source>Always On Top has no meaning in a terminal.</source>
        <translation>「常に手前に表示」は端末では使えません。</translation>
    </message>
    <message>
        <source>Press a key to return to the clock.</source>
        <translation>何かキーを押すと時計に戻ります。</translation>
    </message>
    <message>
        <source>Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4.</source>
        <translation>端末が小さすぎます: 時計には %1×%2 必要ですが、この端末は %3×%4 です。</translation>
    </message>
    <message>
        <source>Too small: needs %1x%2.</source>
        <translation>小さすぎます: %1x%2 必要です。</translation>
    </message>
    <message>
        <source>Too small.</source>
        <translation>小さすぎます。</translation>
    </message>
    <message>
        <source>--terminal needs a terminal for its input and output.</source>
        <translation>--terminal には入出力用の端末が必要です。</translation>
    </message>
    <message>
        <source>this terminal (TERM=%1) cannot move its cursor; the terminal clock needs one that can.</source>
        <translation>この端末 (TERM=%1) はカーソルを動かせません。端末の時計にはカーソルを動かせる端末が必要です。</translation>
    </message>
</context>
<context>
    <name>Tfrm_main</name>
    <message>
        <source>Kelvor Binary Clock v%1</source>
        <translation>Kelvor バイナリ時計 v%1</translation>
    </message>
    <message>
        <source>Always On &amp;Top</source>
        <translation>常に手前に表示(&amp;T)</translation>
    </message>
    <message>
        <source>Show &amp;Numeric Time</source>
        <translation>数字で時刻を表示(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;24-Hour Format</source>
        <translation>24時間表示(&amp;2)</translation>
    </message>
    <message>
        <source>&amp;Binary Form</source>
        <translation>2進数表示(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Hexadecimal Form</source>
        <translation>16進数表示(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>バージョン情報(&amp;A)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others; Always On Top is unavailable.</source>
        <translation>このデスクトップはウィンドウを常に手前に保てません。「常に手前に表示」は使えません。</translation>
    </message>
    <message>
        <source>this desktop does not keep a window on top of the others, nor let a program place its window; Always On Top is unavailable and the clock is not centred.</source>
        <translation>このデスクトップはウィンドウを常に手前に保てず、プログラムがウィンドウの位置を決めることもできません。「常に手前に表示」は使えず、時計は画面の中央に置かれません。</translation>
    </message>
</context>
</TS>
