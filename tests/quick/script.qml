// SPDX-License-Identifier: MIT
// A script that scrolls twice and ends, with the item's signals kept where the test reads them.
import QtQuick
import QtQuick.Window
import Kelvor.LCD

Window {
    id: window
    width: panel.width
    height: panel.height

    property int ends: 0
    property var executed: []
    property string refusal: ""

    LCDScreen {
        id: panel
        objectName: "panel"
        lines: ["ABC"]
        script: ["[horzscroll(-1);]", "[horzscroll(-1);]"]
        animationDelay: 5
        onLineExecuted: lineNumber => window.executed.push(lineNumber)
        onCodeEnded: window.ends++
        onRefused: message => window.refusal = message
        Component.onCompleted: {
            panel.noOfChars = 0;
            panel.start();
        }
    }
}
