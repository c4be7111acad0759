import QtQuick
import Lectern.Movie

// One category of the strip's row: its name, and the line under the one reached last. A button,
// so that the name's text takes no clicks of its own.
MovieButton {
    height: 16
    TextField {
        objectName: "txt"
        height: 16
        fontFamily: "Arial"
        fontSize: 11
        bold: true
        letterSpacing: 0.4
        color: "#ffffff"
    }
    RectangleShape {
        objectName: "line"
        y: 15
        height: 2
        radius: 1
        fillColor: "#4fb3f4"
    }
}
