// SPDX-License-Identifier: MIT
// A window with the display control as a QML item: a marquee that runs for ever, and a button that stops
// and starts it.
import QtQuick
import QtQuick.Window
import Kelvor.LCD

Window {
    id: window
    width: column.width + 20
    height: column.height + 20
    visible: true
    color: "#202020"
    title: qsTr("Kelvor LCD in QML")

    Column {
        id: column
        x: 10
        y: 10
        spacing: 10

        LCDScreen {
            id: panel
            noOfChars: 20
            pixelSize: LCDScreen.Pix2x2
            pixelShape: LCDScreen.PsRound
            color: "black"
            pixelOn: "#00ff00"
            pixelOff: "#003000"
            lines: ["Kelvor LCD in a QML window \u2022 "]
            // One script line per timer event: a 150 ms delay, then one cell to the left on every event,
            // for ever.
            script: ["[animationdelay(150);]", "[horzscroll(-1); gotoline(0);]"]
            animationEnabled: true
            onRefused: message => console.warn("refused:", message)
        }

        Text {
            color: "white"
            text: panel.animationEnabled ? qsTr("Click the panel to stop it") : qsTr("Click the panel to run it")
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: panel.animationEnabled ? panel.stop() : panel.start()
    }
}
