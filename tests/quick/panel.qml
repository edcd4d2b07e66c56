// SPDX-License-Identifier: MIT
// The settings of tests/designer/panel.ui on the QML item.
import QtQuick
import QtQuick.Window
import Kelvor.LCD

Window {
    width: panel.width
    height: panel.height
    color: "white"

    LCDScreen {
        id: panel
        objectName: "panel"
        animationDelay: 500
        borderColor: "#ff0000"
        borderStyle: LCDScreen.BsSingle
        color: "black"
        dotMatrixBorders: LCDScreen.MbLeft | LCDScreen.MbTop
        lines: ["Kelvor", "ÉtÉ €"]
        noOfLines: 2
        noOfChars: 12
        pixelOff: "#003000"
        pixelOn: "#00ff00"
        pixelShape: LCDScreen.PsRound
        pixelSize: LCDScreen.Pix2x2
    }
}
